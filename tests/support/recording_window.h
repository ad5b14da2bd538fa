/*
 * Takes the place of the window services so that code which shows boxes runs on without waiting
 * for anyone. Each kind of request has its own list or counter, so order is known within a kind
 * but not between kinds. Boxes turns the recorded message boxes into lines that a test can compare
 * at once.
 */
#pragma once
// Records every request; every box answers 0.
#include <QString>
#include <QStringList>
#include <vector>

#include "foundation/window_services.h"

class RecordingWindow : public WindowServices {
public:
    struct Box {
        QString prompt;
        long buttons;
        QString title;
        MsgBoxOptions options;
    };
    long MyMsgBox(const QString& prompt, long buttons, const QString& title,
                  const MsgBoxOptions& options = {}) override {
        boxes.push_back({prompt, buttons, title, options});
        return 0;
    }
    void PlainMessage(const QString& text, const QString& title) override {
        // Title first: text "Saved" with title "Game" becomes "Game: Saved".
        plainMessages.push_back(title + QStringLiteral(": ") + text);
    }
    void DoEvents() override { ++eventPumps; }
    void SetHelpLine(const QString& text) override { helpLines.push_back(text); }
    void ClearMessage(const QString& title) override { clearedMessages.push_back(title); }
    void LanguageChanged() override { ++languageChanges; }

    std::vector<Box> boxes;
    QStringList plainMessages;
    QStringList helpLines;
    QStringList clearedMessages;
    int eventPumps = 0;
    int languageChanges = 0;
};

// The boxes shown, each as title|buttons|prompt.
inline QStringList Boxes(const RecordingWindow& w) {
    QStringList out;
    // The options are left out, so a test that cares about them reads w.boxes. A box "Sure?" with
    // buttons 4 and title "Quit" gives "Quit|4|Sure?".
    for (const RecordingWindow::Box& b : w.boxes)
        out << b.title + QLatin1Char('|') + QString::number(b.buttons) + QLatin1Char('|') + b.prompt;
    return out;
}

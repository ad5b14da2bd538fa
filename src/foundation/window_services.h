#pragma once
// What code without a window asks of the main window: a message box, a help
// line, letting pending events run, and the like. The main window implements
// it; tests install their own and read what was asked.
#include <QString>
#include <QStringList>

// The options of the program's own message box, in the order the callers pass
// them after prompt, buttons and title.
struct MsgBoxOptions {
    long yesop = 0;  // action code of the first button (3: nothing)
    long noop = 0;   // action code of the second button
    long maxtimes = 0;  // how often a box with this title is ever shown (0: no limit)
    bool Critical = false;
    QString ShowURL;      // the link's text
    QString NavigateURL;  // the link's target; empty shows no link
    int yoff = 0;         // the link's top, twips
    QString ybtext = QStringLiteral("Yes");
    QString nbtext = QStringLiteral("No");
    long NewNonMessagepointer = 0;
};

class WindowServices {
public:
    virtual ~WindowServices() = default;
    // The program's own non-waiting message box (buttons 0: OK only).
    virtual long MyMsgBox(const QString& prompt, long buttons, const QString& title,
                          const MsgBoxOptions& options = {}) = 0;
    // A plain modal box with an OK button, used where nothing else can be shown.
    virtual void PlainMessage(const QString& text, const QString& title) = 0;
    // Lets pending window, timer and socket events run once.
    virtual void DoEvents() = 0;
    // Shows a text in the help line.
    virtual void SetHelpLine(const QString& text) = 0;
    // Removes the on-screen message with this (translated) title.
    virtual void ClearMessage(const QString& title) = 0;
    // A new language was loaded: the window rebuilds its help texts and
    // translates its menus.
    virtual void LanguageChanged() = 0;
};

// The window in use; with none installed, a silent one that does nothing.
WindowServices& Window();
void SetWindowServices(WindowServices* window);

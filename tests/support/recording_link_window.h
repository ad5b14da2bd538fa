/*
 * Answers come from public fields a test sets beforehand, and requests land in public fields it
 * reads afterwards. Some overrides keep only the latest value, some count, and some append to a
 * list of their own. Requests without such a field go into calls as short texts, in the order they
 * came. Order is therefore kept within calls, but not between calls and the other fields.
 */
#pragma once
// Records what the link asked of the windows, and answers as the test sets.
#include <QColor>
#include <QString>
#include <QStringList>
#include <vector>

#include "online/link/link_window.h"

class RecordingLinkWindow : public LinkWindow {
public:
    struct Bar {
        double fraction;
        QColor colour;
    };
    void SetLobbyCaption(const QString& caption) override { lobbyCaptions << caption; }
    bool BuffMeterVisible() const override { return buffMeterShown; }
    void ShowBuffMeter() override { buffMeterShown = true; }
    void DrawBuffMeter(double fraction, const QColor& colour) override { bars.push_back({fraction, colour}); }
    int ComposeHtmlLength() const override { return composeLength; }
    void ReplaceTypedSmiley() override { ++smileyPasses; }
    bool AppendChatHtml(const QString& html, int scrollTop) override {
        // With chatBody false nothing is stored, so chatHtml and chatScrollTop keep what earlier
        // calls left. Otherwise the text accumulates, while the scroll position is only that of
        // the last call.
        if (!chatBody) return false;
        chatHtml += html;
        chatScrollTop = scrollTop;
        return true;
    }
    void SetCharsCaption(const QString& caption) override { charsCaption = caption; }
    void SendNewsSocketData(const QString& l) override { newsLines << l; }
    void StoreWindowPositions() override { ++positionsStored; }
    void SetGameServerTimer(GameServerTimer timer, bool on) override { timers[static_cast<int>(timer)] = on; }
    bool TimerOn(GameServerTimer timer) const { return timers[static_cast<int>(timer)]; }
    bool LoadState(const QString& file, bool SetCameras) override {
        calls << QStringLiteral("LoadState %1 %2").arg(file).arg(SetCameras ? 1 : 0);
        return loads;
    }
    QString Caption() const override { return caption; }
    void SetCaption(const QString& c) override { caption = c; }
    void RedrawScorePanel() override { calls << QStringLiteral("RedrawScorePanel"); }
    void SetEnergySave(bool on) override { calls << QStringLiteral("EnergySave %1").arg(on ? 1 : 0); }
    void ShowGalleryForm() override { calls << QStringLiteral("GalleryForm"); }
    QString InputBox(const QString& prompt, const QString& title) override {
        // The title comes first in the recorded text: prompt "Name?" with title "Join" gives
        // "InputBox Join: Name?". Passing both to one arg call keeps a percent sign in the title
        // from being taken as a place for the prompt.
        calls << QStringLiteral("InputBox %1: %2").arg(title, prompt);
        return inputAnswer;
    }
    void RestoreMainWindow() override { calls << QStringLiteral("RestoreMainWindow"); }

    QStringList lobbyCaptions;
    bool buffMeterShown = false;
    std::vector<Bar> bars;
    int composeLength = -1;
    int smileyPasses = 0;
    bool chatBody = true;
    QString chatHtml;
    int chatScrollTop = 0;
    QString charsCaption;
    QStringList newsLines;
    int positionsStored = 0;
    // Indexed by the GameServerTimer value without a check, so these values must stay within 0 to
    // 3; a further timer needs a longer array.
    bool timers[4] = {false, false, false, false};
    // What LoadState answers.
    bool loads = true;
    QString caption;
    QString inputAnswer;
    QStringList calls;
};

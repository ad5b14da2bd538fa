#pragma once
// Stand-ins for the lobby window's controls and for the parts the lobby's
// pages call, recording what they were asked; the panes hold real documents
// (pages read and cleaned as the browser reads them) shown in no view, whose
// scroll positions the recorder keeps.
#include <QMap>
#include <QStringList>
#include <memory>

#include "online/room/lobby_calls.h"
#include "online/room/lobby_controls.h"
#include "platform/web/html_cleaner.h"
#include "platform/web/web_document.h"
#include "online/room/lobby_life.h"
#include "online/room/room_protocol.h"
#include "online/room/room_words.h"
#include "protocol/wire_messages.h"
#include "platform/system/clock.h"
#include "room_fixture.h"
#include "support/quiet_lobby_controls.h"

class RecordingPaneControls : public QuietLobbyControls, public platform::WebView {
public:
    std::shared_ptr<platform::WebDocument> PaneDocument(const QString& pane) const override { return docs.value(pane); }
    void StopPane(const QString& pane) override { calls << QStringLiteral("Stop ") + pane; }
    void SetVisible(const QString& control, bool visible) override {
        calls << QStringLiteral("%1 %2").arg(visible ? QStringLiteral("Show") : QStringLiteral("Hide"), control);
    }
    void SetEnabled(const QString& control, bool enabled) override {
        calls << QStringLiteral("%1 %2").arg(enabled ? QStringLiteral("Enable") : QStringLiteral("Disable"), control);
    }
    bool SuspendScroll() const override { return suspend; }
    int InnerHeight() const override { return innerHeight; }
    void SetGridHeight(int height) override { calls << QStringLiteral("GridHeight %1").arg(height); }
    void SystemMessage(const QString& text) override { systemMessages << text; }
    bool SystemYesNo(const QString& text, const QString& title) override {
        systemMessages << title + QStringLiteral(" | ") + text;
        return yesNoAnswer;
    }

    void DocumentChanged() override {}
    int ScrollTop() const override { return scrollTop; }
    void SetScrollTop(int value) override {
        scrollTop = value;
        calls << QStringLiteral("Scroll %1").arg(value);
    }
    void InsertImageAtCaret(const QString&) override {}

    // Shows a page in a pane; "" html: a page with no body.
    platform::WebDocument& Load(const QString& pane, const QString& url, const QString& html) {
        auto root = html.isEmpty() ? platform::HtmlNode::NewElement(QStringLiteral("HTML")) : platform::ParseCleanDocument(html);
        docs[pane] = std::make_shared<platform::WebDocument>(url, std::move(root), this);
        return *docs[pane];
    }
    QString Body(const QString& pane) const {
        const auto d = docs.value(pane);
        return d && d->Body() ? d->Body()->innerHTML() : QStringLiteral("<none>");
    }

    QMap<QString, std::shared_ptr<platform::WebDocument>> docs;
    bool suspend = false;
    int innerHeight = 600;
    int scrollTop = 0;
    QStringList calls;
    // The system's boxes shown ("title | text" for a question) and the answer to questions.
    QStringList systemMessages;
    bool yesNoAnswer = true;
};

// Installs controls for a scope.
struct ScopedLobbyControls {
    explicit ScopedLobbyControls(LobbyControls* controls) { InstallLobbyControls(controls); }
    ~ScopedLobbyControls() { InstallLobbyControls(nullptr); }
};

class RecordingLobbyCalls : public LobbyCalls {
public:
    void CheckChallengeTarget(int16_t& index, bool& ok) override {
        calls << QStringLiteral("CheckChallengeTarget");
        index = targetIndex;
        ok = targetOk;
    }
    void CompleteChallenge() override { calls << QStringLiteral("CompleteChallenge"); }
    void StopComputerGo() override { ++computerStops; }
    void EndActionReplay() override { calls << QStringLiteral("EndActionReplay"); }
    void SetPausedGame(bool paused) override { calls << QStringLiteral("PausedGame %1").arg(paused); }
    void StartGameFetch() override { calls << QStringLiteral("StartGameFetch"); }
    void SetEnergySave(bool on) override { calls << QStringLiteral("EnergySave %1").arg(on); }

    int16_t targetIndex = 0;
    bool targetOk = true;
    int computerStops = 0;
    QStringList calls;
};

// A loaded lobby with recording controls and calls, a fixed clock and the
// board's address known.
class LobbyFixture : public RoomFixture {
protected:
    LobbyFixture() : clock(QDateTime(QDate(2026, 12, 15), QTime(9, 5))) {
        platform::SetClock(&clock);
        InstallLobbyControls(&controls);
        InstallLobbyCalls(&calls);
        LoadLobbyWindow();
        Lobby().NoticeBoardURL = kBoardUrl;
        ctx.room.ConnectedToRoom = true;
        roomWindow.calls.clear();
    }
    ~LobbyFixture() override {
        InstallLobbyControls(nullptr);
        InstallLobbyCalls(nullptr);
        platform::SetClock(nullptr);
    }
    static LobbyState& Lobby() { return *Room().lobby; }
    // Reads one room message as the drain hands it on.
    static void Read(const QString& message) {
        QStringList p;
        ParseCommaList(message, p);
        ReadRoomWord(p);
    }
    // The log lines of the room reader's error rule.
    static QStringList Faults() { return LogLines().filter(QStringLiteral(" processing ")); }
    // The messages waiting in RoomQue, unscrambled; the queue emptied.
    QStringList Queued() {
        const QStringList out = Unscrambled(ctx.room.RoomQue);
        ctx.room.RoomQue.clear();
        return out;
    }

    static inline const QString kBoardUrl = QStringLiteral("http://h:8080/rooms/1//noticeboard.htm");
    platform::FixedClock clock;
    RecordingPaneControls controls;
    RecordingLobbyCalls calls;
};

// One player's private chat as a process of its own, for the test of two
// programs talking through the servers program's chat relay:
//
//     chat_peer --room-port R --chat-port C --web URL --guid G --lines N
//               --blocker|--blocked [--deadline SECONDS]
//
// It signs in to the room service with identity G (a bare room client),
// points the lobby's chat socket at the relay, signs on, finds the other
// player of the room and opens a chat window for it (pages from the web
// service at URL). It types N lines "L<own id>-<k>" a little apart, as a
// player would (the window sends each when the one before is acknowledged),
// and waits until all are acknowledged and the partner's N lines are in
// its history, each once and in order. Then the blocker presses Block and
// says "BLOCKED-NOW"; the blocked player, on reading that, says
// "AFTER-BLOCK" and checks that the blocked notice shows once; the blocker
// checks that "AFTER-BLOCK" never shows. It prints progress lines, then
// "ok" (exit 0) or "FAIL: ..." (exit 1); at the deadline (default 200 s)
// "FAIL: deadline ..." (exit 2).
#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>
#include <cstdio>

#include "context/game_context.h"
#include "foundation/hive.h"
#include "foundation/window_services.h"
#include "online/chat_windows/chat_form.h"
#include "online/link/link_state.h"
#include "online/room/lobby_life.h"
#include "online/room/private_chat.h"
#include "online/room/room_state.h"
#include "platform/web/web_browser.h"
#include "rules/rules_recorders.h"
#include "support/room_peer.h"
#include "support/test_folders.h"
#include "support/recording_window.h"

namespace {

constexpr int kEnter = 13;
constexpr int kTypingGapMs = 150;
// How long the blocker watches for lines that should not come through: longer
// than a line is resent (15 s). The blocked player then watches the notice
// come again for a while.
constexpr qint64 kWatchMs = 20000;
constexpr int kNoticeWatchMs = 6000;

int Finish(int code, const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
    return code;
}

void Say(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

QString Shown(ChatForm& f) {
    QString text = f.HeldHistory;
    if (f.chat->Document() && f.chat->Document()->Body()) text += f.chat->Document()->body().innerHTML();
    return text;
}

// The partner's numbered lines in the history, in the order shown.
QList<int> Numbers(const QString& history, int32_t partner) {
    QList<int> out;
    // Each with its marks whole: "^" (sent as &#94;), "|" and "]".
    const QRegularExpression line(QStringLiteral("L%1-(\\d+) a\\^b\\|c\\]").arg(partner));
    for (auto it = line.globalMatch(history); it.hasNext();) out << it.next().captured(1).toInt();
    return out;
}

void Type(ChatForm& f, const QString& text) {
    f.compose->Document()->body().setInnerHTML(text);
    f.Form_KeyDown(kEnter, 0);
    f.Form_KeyUp(kEnter, 0);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCommandLineParser p;
    const QCommandLineOption roomOpt("room-port", "", "port"), chatOpt("chat-port", "", "port"), webOpt("web", "", "url"),
        guidOpt("guid", "", "guid"), linesOpt("lines", "", "n", "30"), blockerOpt("blocker"), blockedOpt("blocked"),
        deadlineOpt("deadline", "", "seconds", "200");
    p.addOptions({roomOpt, chatOpt, webOpt, guidOpt, linesOpt, blockerOpt, blockedOpt, deadlineOpt});
    p.process(app);
    const int lines = p.value(linesOpt).toInt();
    const bool blocker = p.isSet(blockerOpt);
    const qint64 deadlineMs = p.value(deadlineOpt).toLongLong() * 1000;
    QElapsedTimer clock;
    clock.start();

    TestFolders folders;
    GameContext ctx;
    RecordingWindow window;
    SetWindowServices(&window);
    RecordingRulesWindow ui;
    InstallRulesWindow(&ui);

    RoomPeer room(p.value(roomOpt).toInt());
    if (!room.connected) return Finish(1, QStringLiteral("FAIL: no room service"));
    room.Introduce(p.value(guidOpt), 1);
    const QStringList answers = room.Read(1);
    const QStringList you = answers.value(0).split(QLatin1Char('^'));
    if (you.value(0) != QLatin1String("YOURID")) return Finish(1, QStringLiteral("FAIL: no YOURID: ") + answers.join('|'));
    ctx.link.UserID = you.value(1).toInt();
    ui.iam = you.value(2);
    Say(QStringLiteral("signed in as %1 %2").arg(ctx.link.UserID).arg(ui.iam));

    ctx.link.ServerIP = QStringLiteral("127.0.0.1");
    Hive().SetValue(QStringLiteral("ChatPort"), p.value(chatOpt));
    Hive().SetValue(QStringLiteral("WebServer"), p.value(webOpt));
    InstallChatWindows(&ChatForms());
    LoadLobbyWindow();
    BindChatSock(*ctx.room.lobby);
    StartChatSignOn();

    // The other player of the room.
    int32_t partner = 0;
    QString partnerName;
    while (partner == 0) {
        if (clock.elapsed() > deadlineMs) return Finish(2, QStringLiteral("FAIL: deadline: no partner in the room"));
        room.Send(QStringLiteral("GETCURRENTPLAYERS]"));
        for (const QString& m : room.Read(room.messages.size() + 1, 500)) {
            const QStringList f = m.split(QLatin1Char('^'));
            if (f.value(0) == QLatin1String("PLAYER") && f.value(23).toInt() != ctx.link.UserID && f.value(23).toInt() != 0) {
                partner = f.value(23).toInt();
                partnerName = f.value(1);
            }
        }
        QCoreApplication::processEvents();
    }
    Say(QStringLiteral("partner %1 %2").arg(partner).arg(partnerName));

    ChatOpening o;
    o.MyName = ui.iam;
    o.Target = partner;
    o.TargetName = partnerName;
    // As the Chat button does: the partner's window when a line already opened it.
    ChatForm* form = nullptr;
    for (ChatForm* f : ChatForms().Forms())
        if (f->Target() == partner) form = f;
    if (!form) form = dynamic_cast<ChatForm*>(ChatForms().Make(o));
    form->show();
    QPointer<ChatForm> guard(form);
    auto pump = [&](int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
    };
    while (!form->compose->Document() || !form->compose->Document()->Body() || !form->chat->Document()) {
        if (clock.elapsed() > deadlineMs) return Finish(2, QStringLiteral("FAIL: deadline: the pages did not load"));
        pump(50);
    }

    // Phase 1: N lines each way.
    int typed = 0;
    int32_t lastSent = 0;
    for (;;) {
        if (!guard) return Finish(1, QStringLiteral("FAIL: the window closed (no response) after line %1").arg(lastSent));
        lastSent = form->LastSqn;
        if (clock.elapsed() > deadlineMs)
            return Finish(2, QStringLiteral("FAIL: deadline: typed %1, sent %2, got %3")
                                 .arg(typed).arg(form->LastSqn).arg(Numbers(Shown(*form), partner).size()));
        if (typed < lines) Type(*form, QStringLiteral("<p>L%1-%2 a^b|c]</p>").arg(ctx.link.UserID).arg(++typed));
        pump(kTypingGapMs);
        if (!guard) continue;
        const QList<int> got = Numbers(Shown(*form), partner);
        for (int i = 0; i < got.size(); ++i)
            if (got[i] != i + 1) return Finish(1, QStringLiteral("FAIL: lines shown out of order or twice: ") + Shown(*form));
        const bool allSent = typed == lines && form->LastSqn == lines && !form->ResendTimer->isActive();
        if (allSent && got.size() == lines) break;
    }
    Say(QStringLiteral("exchanged %1 lines each way").arg(lines));

    // Phase 2: the block.
    const QString notice = QStringLiteral("This player has temporarily blocked you from chatting with them.");
    if (blocker) {
        form->block_Click();
        Type(*form, QStringLiteral("<p>BLOCKED-NOW</p>"));
        while (!guard || form->ResendTimer->isActive()) {
            if (!guard) return Finish(1, QStringLiteral("FAIL: the window closed"));
            if (clock.elapsed() > deadlineMs) return Finish(2, QStringLiteral("FAIL: deadline: BLOCKED-NOW not acknowledged"));
            pump(100);
        }
        QElapsedTimer watch;
        watch.start();
        while (watch.elapsed() < kWatchMs && guard) {
            if (Shown(*form).contains(QStringLiteral("AFTER-BLOCK"))) return Finish(1, QStringLiteral("FAIL: a blocked line showed"));
            pump(100);
        }
    } else {
        while (!guard || !Shown(*form).contains(QStringLiteral("BLOCKED-NOW"))) {
            if (!guard) return Finish(1, QStringLiteral("FAIL: the window closed"));
            if (clock.elapsed() > deadlineMs) return Finish(2, QStringLiteral("FAIL: deadline: no BLOCKED-NOW"));
            pump(100);
        }
        Type(*form, QStringLiteral("<p>AFTER-BLOCK</p>"));
        while (!guard || !Shown(*form).contains(notice)) {
            if (!guard) return Finish(1, QStringLiteral("FAIL: the window closed before the notice"));
            if (clock.elapsed() > deadlineMs) return Finish(2, QStringLiteral("FAIL: deadline: no blocked notice"));
            pump(100);
        }
        pump(kNoticeWatchMs);
        if (guard && Shown(*form).count(notice) != 1)
            return Finish(1, QStringLiteral("FAIL: the notice showed %1 times").arg(Shown(*form).count(notice)));
    }
    Say(blocker ? QStringLiteral("blocked") : QStringLiteral("was blocked"));
    return Finish(0, QStringLiteral("ok"));
}

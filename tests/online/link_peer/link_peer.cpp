// One player's game link as a process of its own, for the tests of two
// programs talking through the relay program:
//
//     link_peer --relay-port P --user U --opponent O --accept|--challenge
//               --commands N --seed S --opponent-seed T [--game-number G]
//               [--deadline SECONDS]
//
// It signs on with the relay (udpconnect), pairs with the opponent by the
// challenge's relay lines (the accepting side "CONNECT^ " U "^" O, the
// challenger "GETINDEX^" its index "^" O, repeated each second until
// "OPPO^" comes), then queues N game commands of mixed lengths drawn from
// seed S (every tenth a chat line, which runs at once on the other side),
// a little at a time as a game would, and runs the link's tick every 100 ms.
// It knows what the opponent sends (its seed T) and checks that every
// command arrives once and in order. It ends when all its own datagrams are
// acknowledged, the opponent's last command has come and nothing was sent
// (acknowledgements included) for 10 s, printing "delivered <commands> <chat lines>" and "ok" (exit 0), or
// "FAIL: ..." (exit 1); at the deadline (default 120 s) "FAIL: deadline ..."
// (exit 2).
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cstdio>
#include <cstring>
#include <random>
#include <unistd.h>

#include "foundation/window_services.h"
#include "foundation/clock.h"
#include "foundation/hive.h"
#include "online/link/datagram_sending.h"
#include "online/link/game_commands.h"
#include "online/link/link_dispatch.h"
#include "online/link/link_state.h"
#include "online/link/relay_handshake.h"
#include "online/link/relay_socket.h"
#include "rules/referee_state.h"
#include "rules/rules_link.h"
#include "context/game_context.h"
#include "support/test_folders.h"
#include "online/link_peer/game_peer.h"
#include "online/link_peer/watch_peer.h"

namespace {

// The commands one side sends: "T^" i "^" text "]" of 0 to 300 characters
// (now and then 900), every tenth "SAY^" i "^" text "^Peer^1^0]". The text
// holds the relay format's own marks (":", "#", ".") and escaped chat marks.
QStringList Commands(quint64 seed, int n) {
    std::mt19937_64 rng(seed);
    const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789:#.,~| ");
    QStringList out;
    for (int i = 0; i < n; ++i) {
        const bool big = rng() % 50 == 0;
        const int length = static_cast<int>(rng() % (big ? 900 : 300));
        QString text;
        for (int k = 0; k < length; ++k) text += alphabet[static_cast<qsizetype>(rng() % alphabet.size())];
        text += QLatin1Char('x');  // never an empty last field
        out << (i % 10 == 9 ? QStringLiteral("SAY^%1^%2^Peer^1^0]").arg(i).arg(text)
                            : QStringLiteral("T^%1^%2]").arg(i).arg(text));
    }
    out << QStringLiteral("FIN]");
    return out;
}

// Checks each received command against the opponent's list, chat lines and
// ring commands each in their own order.
class CheckingCommands : public GameCommands {
public:
    explicit CheckingCommands(const QStringList& expected) {
        for (QString c : expected) {
            c.chop(1);
            (c.startsWith(QLatin1String("SAY")) ? say_ : ring_) << c;
        }
    }
    void ProcessGameCommand(const QStringList& fields) override {
        QStringList used = fields.mid(1);
        while (!used.isEmpty() && used.last().isEmpty()) used.removeLast();
        const QString got = used.join(QLatin1Char('^'));
        const bool isSay = got.startsWith(QLatin1String("SAY"));
        QStringList& list = isSay ? say_ : ring_;
        int& next = isSay ? sayNext_ : ringNext_;
        if (next >= list.size() || list[next] != got) {
            if (failure.isEmpty())
                failure = QStringLiteral("command %1 of %2: got \"%3\", expected \"%4\"")
                              .arg(next).arg(isSay ? "chat" : "ring", got.left(80), list.value(next).left(80));
            return;
        }
        ++next;
    }
    bool AllCame() const { return ringNext_ == ring_.size() && sayNext_ == say_.size(); }
    int Ring() const { return ringNext_; }
    int Say() const { return sayNext_; }
    QString failure;

private:
    QStringList ring_, say_;
    int ringNext_ = 0, sayNext_ = 0;
};

constexpr double kQuietSeconds = 10;

// Lets the sockets' events run whenever the link lets events run.
class PeerWindow : public WindowServices {
public:
    void LanguageChanged() override {}
    long MyMsgBox(const QString& prompt, long, const QString& title, const MsgBoxOptions& = {}) override {
        std::printf("box: %s: %s\n", qPrintable(title), qPrintable(prompt));
        return 0;
    }
    void PlainMessage(const QString& text, const QString& title) override {
        std::printf("message: %s: %s\n", qPrintable(title), qPrintable(text));
    }
    void DoEvents() override {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    void SetHelpLine(const QString&) override {}
    void ClearMessage(const QString&) override {}
};

int Finish(int code, const QString& text) {
    std::printf("%s\n", qPrintable(text));
    std::fflush(stdout);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        // A whole program's run ends here whatever its result: tearing its
        // window, sockets and sound down adds nothing a test checks, and a
        // failed run must not hang in it past the test's ceiling.
        int code = -1;
        if (std::strcmp(argv[i], "--game") == 0) code = RunGamePeer(argc, argv);
        if (std::strcmp(argv[i], "--watch") == 0) code = RunWatchPeer(argc, argv);
        if (code < 0) continue;
        std::fflush(nullptr);
        _exit(code);
    }
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    const QCommandLineOption portOpt("relay-port", "", "port"), userOpt("user", "", "id"), oppOpt("opponent", "", "id"),
        acceptOpt("accept"), challengeOpt("challenge"), countOpt("commands", "", "n"), seedOpt("seed", "", "n"),
        oppSeedOpt("opponent-seed", "", "n"), gameOpt("game-number", "", "n", "42"),
        deadlineOpt("deadline", "", "seconds", "120");
    p.addOptions({portOpt, userOpt, oppOpt, acceptOpt, challengeOpt, countOpt, seedOpt, oppSeedOpt, gameOpt, deadlineOpt});
    p.process(app);

    TestFolders folders;
    GameContext ctx;
    PeerWindow window;
    SetWindowServices(&window);
    const int user = p.value(userOpt).toInt(), opponent = p.value(oppOpt).toInt();
    const int count = p.value(countOpt).toInt();
    const QStringList mine = Commands(p.value(seedOpt).toULongLong(), count);
    CheckingCommands checking(Commands(p.value(oppSeedOpt).toULongLong(), count));
    InstallGameCommands(&checking);
    Hive().SetValue(QStringLiteral("RelayPort"), p.value(portOpt));
    ctx.link.ServerIP = QStringLiteral("127.0.0.1");
    ctx.link.UserID = user;
    ctx.referee.CurrentGame.GameNumber = p.value(gameOpt).toInt();
    ctx.referee.CurrentGame.OpponentName = QStringLiteral("Peer %1").arg(opponent);
    QElapsedTimer clock;
    clock.start();
    const qint64 deadline = static_cast<qint64>(p.value(deadlineOpt).toDouble() * 1000);

    udpconnect();
    if (ctx.link.MyIndex == 0) return Finish(1, QStringLiteral("FAIL: no index from the relay"));
    const QString pairing = p.isSet(acceptOpt)
                                ? QStringLiteral("CONNECT^ %1^%2").arg(user).arg(opponent)
                                : QStringLiteral("GETINDEX^%1^%2").arg(ctx.link.MyIndex).arg(opponent);
    qint64 lastAsk = -1000;
    while (ctx.referee.CurrentGame.OpponentIndex == 0) {
        if (clock.elapsed() > deadline) return Finish(2, QStringLiteral("FAIL: deadline before pairing"));
        if (clock.elapsed() - lastAsk >= 1000) {
            SendUdpData(pairing);
            lastAsk = clock.elapsed();
        }
        window.DoEvents();
    }
    std::printf("paired %d with %d\n", ctx.link.MyIndex, ctx.referee.CurrentGame.OpponentIndex);
    std::fflush(stdout);

    int queued = 0;
    qint64 lastTick = clock.elapsed();
    while (true) {
        const qint64 now = clock.elapsed();
        if (now > deadline) {
            return Finish(2, QStringLiteral("FAIL: deadline: queued %1 of %2, %3 waiting, %4 unacknowledged, got %5 + %6")
                                 .arg(queued).arg(mine.size()).arg(ctx.link.GameDataBuffer.size())
                                 .arg(ctx.link.UnackedCount).arg(checking.Ring()).arg(checking.Say()));
        }
        if (ctx.referee.CurrentGame.OpponentIndex == 0) return Finish(1, QStringLiteral("FAIL: the link was given up"));
        if (!checking.failure.isEmpty()) return Finish(1, QStringLiteral("FAIL: ") + checking.failure);
        // Fed as a game would: never more than a few datagrams' worth waiting.
        while (queued < mine.size() && ctx.link.GameDataBuffer.size() < 4000) GameLink().QGameData(mine[queued++]);
        if (now - lastTick >= 100) {
            lastTick = now;
            CQTimer_Timer();
        }
        window.DoEvents();
        // Done, and the opponent's resends (each acknowledged again) have
        // stopped for twice its longest resend wait: its last datagrams'
        // acknowledgements may have been lost, and it must not be left
        // resending to a program that has gone.
        const bool sentAll = queued == mine.size() && ctx.link.GameDataBuffer.isEmpty() && ResendDatagrams(0) == 0;
        if (sentAll && checking.AllCame() && HighResClock() - ctx.link.LastSendTime > kQuietSeconds) break;
    }
    return Finish(0, QStringLiteral("delivered %1 %2\nok").arg(checking.Ring()).arg(checking.Say()));
}

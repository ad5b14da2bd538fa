#include "online/link_peer/watch_peer.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QThread>
#include <cstdio>
#include <functional>
#include <optional>
#include <unistd.h>

#include "foundation/interaction_modes.h"
#include "foundation/window_services.h"
#include "online/link/game_commands.h"
#include "online/link/link_state.h"
#include "online/link/relay_socket.h"
#include "online/link/spectating.h"
#include "online/link_peer/game_peer.h"
#include "online/link_peer/peer_scenarios.h"
#include "online/lobby/waiting.h"
#include "platform/web/web_browser.h"
#include "support/page_links.h"
#include "rules/modes.h"
#include "rules/referee_state.h"
#include "shell/holder.h"
#include "shell/main_loop.h"

namespace {

constexpr qint64 kAskAgainMs = 3000;
// The lobby's spectate links carry the players' ids times this.
constexpr int32_t kLinkIdFactor = 7;

int Tell(const QString& line, int code = 0) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
    return code;
}

// Every command runs between two looks at the table (notice): the end of a
// shot is noted before the next command (a concession, the next strike)
// runs, and a strike before the first tick, as the players' peers note them.
class NoticingWatchCommands : public GameCommands {
public:
    explicit NoticingWatchCommands(std::function<void()> notice) : notice_(std::move(notice)) {}
    void ProcessGameCommand(const QStringList& fields) override {
        notice_();
        GameCommands::ProcessGameCommand(fields);
        notice_();
    }

private:
    std::function<void()> notice_;
};

// Where the live-scores pane shows its first link once its page holds a
// watch link, in the pane's viewport; nullopt before.
std::optional<QPoint> WatchLinkOnPage(platform::WebBrowser& pane) {
    const auto page = pane.Document();
    if (!page) return std::nullopt;
    for (const platform::HtmlNode* a : page->getElementsByTagName(QStringLiteral("A")))
        if (a->getAttribute(QStringLiteral("href")).contains(QStringLiteral("spectate"))) return FirstLinkInView(pane);
    return std::nullopt;
}

// The left button pressed and let go at where, as the player's click on a
// link of the pane.
void ClickOn(platform::WebBrowser& pane, QPoint where) {
    QWidget* viewport = pane.viewport();
    const QPointF local(where), global(viewport->mapToGlobal(where));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
}

}  // namespace

int RunWatchPeer(int argc, char** argv) {
    UsePeerSurfaceFormat();
    QApplication app(argc, argv);
    QCommandLineParser p;
    const QCommandLineOption watchOpt("watch"), relayOpt("relay-port", "", "port"), gamePortOpt("game-port", "", "port"),
        userOpt("user", "", "id"), playersOpt("players", "", "a,b"), gameIdOpt("game-id", "", "n"),
        recordsOpt("records", "", "file"), untilOpt("until", "", "file"), deadlineOpt("deadline", "", "seconds", "300"),
        pictureOpt("picture", "", "file"), sayOpt("say", "", "text"), folderOpt("program-folder", "", "folder"),
        roomOpt("room-port", "", "port"), webOpt("web-port", "", "port");
    p.addOptions({watchOpt, relayOpt, gamePortOpt, userOpt, playersOpt, gameIdOpt, recordsOpt, untilOpt, deadlineOpt,
                  pictureOpt, sayOpt, folderOpt, roomOpt, webOpt});
    p.process(app);
    const bool fromRoom = p.isSet(roomOpt);
    const QStringList players = p.value(playersOpt).split(QLatin1Char(','));
    if (!fromRoom && players.size() != 2) return Tell(QStringLiteral("FAIL: --players a,b"), 1);
    const int32_t a = players.value(0).toInt(), b = players.value(1).toInt(), gameId = p.value(gameIdOpt).toInt();
    QElapsedTimer clock;
    clock.start();
    const qint64 deadline = static_cast<qint64>(p.value(deadlineOpt).toDouble() * 1000);
    auto late = [&] { return clock.elapsed() > deadline; };
    EndPastTheDeadline(deadline);

    InstallPeerStartup();
    Holder holder({}, PeerProgramFolder(p.value(folderOpt)));
    TakeServersAddress(p.isSet(folderOpt));
    // The room's and the chat's pages come from the servers program's web service.
    if (fromRoom) UsePeerWebServer(p.value(webOpt).toInt());
    const std::unique_ptr<WindowServices> window = MakePrintingWindow(holder);
    if (const int failed = StartPeerProgram(holder, *window, p.value(relayOpt), p.value(gamePortOpt),
                                            fromRoom ? 0 : p.value(userOpt).toInt(), late))
        return failed;
    LinkState& link = Link();
    if (fromRoom) {
        link.myGUID = QStringLiteral("peer-%1").arg(p.value(userOpt));
        if (!EnterPeerRoom(holder, p.value(roomOpt).toInt(), p.value(webOpt).toInt(), late)) return late() ? 2 : 1;
    }
    const QString records = p.value(recordsOpt);
    QFile::remove(records);
    QFile::remove(records + QStringLiteral(".strikes"));
    int shots = 0;
    bool wasRunning = false, synced = false;
    // Only shots struck on the game's own table, from its first state on,
    // are the game's: each strike goes to FILE.strikes as the strike leaves
    // it, each end to FILE, as the players' peers write them.
    const auto notice = [&] {
        // Events run inside the referee's verdict too: the shot has ended
        // once the verdict is over.
        if (Referee().JudgingShot) return;
        const bool running = Modes().mode == kRunningShot;
        if (!wasRunning && running) {
            synced = link.GotSpectateGame;
            QFile f(records + QStringLiteral(".strikes"));
            if (synced && f.open(QIODevice::Append)) f.write((PeerStrikeLine(shots + 1) + QLatin1Char('\n')).toUtf8());
        }
        if (wasRunning && !running && synced) {
            const QString line = PeerStateLine(++shots);
            Tell(QStringLiteral("shot ") + line.section(' ', 0, 0) + QStringLiteral(" ") +
                line.section(QStringLiteral(" referee "), 1));
            QFile f(records);
            if (f.open(QIODevice::Append)) f.write((line + QLatin1Char('\n')).toUtf8());
        }
        wasRunning = running;
    };
    // From the first state on, which may come before the first datagram's pass ends.
    NoticingWatchCommands commands(notice);
    InstallGameCommands(&commands);

    // Asked as the lobby's link asks, or by clicking the link itself, until
    // the players' first datagram (watching waits for it with the read
    // pointer at -1).
    qint64 lastAsk = -kAskAgainMs;
    while (!link.Spectating || link.IDGQue.ReadPointer == -1 || lastAsk < 0) {
        if (late()) return Tell(QStringLiteral("FAIL: deadline before the first watched datagram"), 2);
        if (QFile::exists(p.value(untilOpt))) return Tell(QStringLiteral("FAIL: told to stop before the first watched datagram"), 1);
        if (clock.elapsed() - lastAsk >= kAskAgainMs) {
            if (!fromRoom) {
                spectate(a * kLinkIdFactor, b * kLinkIdFactor, gameId);
                lastAsk = clock.elapsed();
            } else if (waiting* lobby = holder.Lobby()) {
                if (const std::optional<QPoint> at = WatchLinkOnPage(*lobby->LiveScores)) {
                    if (lastAsk < 0) Tell(QStringLiteral("live scores: ") + lobby->LiveScores->toPlainText().simplified());
                    ClickOn(*lobby->LiveScores, *at);
                    lastAsk = clock.elapsed();
                }
            }
        }
        if (!MainPass(holder)) return Tell(QStringLiteral("FAIL: the program ended"), 1);
    }
    Tell(QStringLiteral("watching game %1").arg(Referee().SpectateGameID));

    PeerScript script(holder, QString(), 0);
    bool said = false;
    while (!QFile::exists(p.value(untilOpt))) {
        if (late()) return Tell(QStringLiteral("FAIL: deadline watching after %1 shots").arg(shots), 2);
        if (!MainPass(holder)) return Tell(QStringLiteral("FAIL: the program ended"), 1);
        if (link.GotSpectateGame && !said && p.isSet(sayOpt)) {
            script.Say(p.value(sayOpt));
            said = true;
        }
        notice();
    }
    InstallGameCommands(nullptr);
    SendUdpData(QStringLiteral("UNWATCH^") + QString::number(link.MyIndex));
    for (int i = 0; i < 20 && MainPass(holder); ++i) {
    }
    if (p.isSet(pictureOpt)) holder.grab().save(p.value(pictureOpt));
    // Announcements that came after the watcher had struck a later shot.
    Tell(QStringLiteral("announcements passed %1").arg(link.Watched.FetchesPassed()));
    // States that came after a later strike had (and were not loaded).
    Tell(QStringLiteral("states passed by %1").arg(link.Watched.StatesPassed()));
    Tell(QStringLiteral("ok"));
    std::fflush(nullptr);
    _exit(0);
}

#include "online/link_peer/game_peer.h"

#include "online/link_peer/peer_scenarios.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>
#include <QSurfaceFormat>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>

#include "engine/cls_d3d_engine.h"
#include "engine/view_set.h"
#include "foundation/clock.h"
#include "foundation/hive.h"
#include "foundation/interaction_modes.h"
#include "foundation/random.h"
#include "foundation/window_services.h"
#include "input/strike.h"
#include "online/link/ball_positions.h"
#include "online/link/datagram_queue.h"
#include "online/link/datagram_sending.h"
#include "online/link/exit_program.h"
#include "online/link/game_commands.h"
#include "online/link/link_state.h"
#include "online/link/relay_handshake.h"
#include "online/link/relay_socket.h"
#include "online/link/result_socket.h"
#include "online/lobby/responder.h"
#include "online/room/lobby_pages.h"
#include "online/room/room_login.h"
#include "online/room/room_state.h"
#include "opponent/computer_window.h"
#include "opponent/cue_ball_in_hand.h"
#include "physics/ball_queries.h"
#include "physics/cue_ball_placement.h"
#include "rules/loop_state.h"
#include "physics/cue_pose.h"
#include "physics/physics_params.h"
#include "physics/shot_record.h"
#include "physics/table_state.h"
#include "physics/physics_world.h"
#include "rules/game_menus.h"
#include "rules/modes.h"
#include "rules/referee_state.h"
#include "rules/rules_window.h"
#include "rules/shot_control_state.h"
#include "rules/start_game.h"
#include "rules/update_cue.h"
#include "shell/holder.h"
#include "shell/holder_lobby.h"
#include "shell/main_loop.h"
#include "shell/message_boxes.h"
#include "shell/stack_button.h"
#include "shell/stack_form.h"
#include "shell/startup_calls.h"

namespace {

// How long a leaving player resends what its opponent has not acknowledged.
constexpr qint64 kResendOnLeavingMs = 60000;

void Say(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// Where the servers and the relay are: 127.0.0.1, or the address a program
// folder of its own was built for (the program's ServerIP).
QString& ServersAddress() {
    static QString address = QStringLiteral("127.0.0.1");
    return address;
}

// The start-up of a player who chose English long ago: no chooser, no splash.
class PeerStartup : public StartupCalls {
public:
    void ShowLanguageForm(QWidget*) override { Hive().SetValue(QStringLiteral("lang"), QStringLiteral("English.txt")); }
    void ShowSplashScreen(QWidget*) override {}
};

// The main window's services, with every box and message printed; a plain
// message (a modal box in the program) is only printed, so nothing waits
// for a hand that is not there.
class PrintingWindow : public WindowServices {
public:
    void LanguageChanged() override {}
    explicit PrintingWindow(WindowServices& holder) : h_(holder) {}
    long MyMsgBox(const QString& prompt, long buttons, const QString& title, const MsgBoxOptions& options = {}) override {
        const QString box = QStringLiteral("%1|%2|%3").arg(title).arg(buttons).arg(QString(prompt).replace(QStringLiteral("\r\n"), "]"));
        Say(QStringLiteral("box: ") + box);
        if (script) script->Shown(box);
        return h_.MyMsgBox(prompt, buttons, title, options);
    }
    PeerScript* script = nullptr;
    void PlainMessage(const QString& text, const QString& title) override {
        Say(QStringLiteral("message: %1|%2").arg(title, text));
    }
    void DoEvents() override { h_.DoEvents(); }
    void SetHelpLine(const QString& text) override { h_.SetHelpLine(text); }
    void ClearMessage(const QString& title) override { h_.ClearMessage(title); }

private:
    WindowServices& h_;
};

QString Hex(const void* p, size_t n) {
    return QString::fromLatin1(QByteArray(static_cast<const char*>(p), static_cast<qsizetype>(n)).toHex());
}

// The table and the referee's state, as one line. The turn is written at a
// strike only: at rest after a shot it may wait for a decision that the
// other program takes (a push-out, the toss).
QString StateLine(int shot, bool withTurn) {
    TableState& table = Table();
    RefereeState& ref = Referee();
    QString l = QStringLiteral("%1 balls").arg(shot);
    for (int i = 1; i <= table.NumBalls; ++i) {
        const BallRecord& b = table.Ball(i);
        // The white in hand lies on the table only on the machine of the
        // player who places it; the other learns where when it is put down.
        const bool inHand = i == 1 && b.Respot;
        l += QStringLiteral(" %1:%2,%3,%4,%5,%6%7").arg(i).arg(Hex(&b.Position, sizeof b.Position),
                                                            Hex(&b.Velocity, sizeof b.Velocity),
                                                            Hex(&b.SpinOffset, sizeof b.SpinOffset),
                                                            Hex(&b.Spin, sizeof b.Spin))
                 .arg(inHand ? QStringLiteral("h") : QString::number(b.OnTable ? 1 : 0))
                 .arg(b.Respot ? 1 : 0);
    }
    l += QStringLiteral(" referee");
    if (withTurn) l += QStringLiteral(" turn %1").arg(ref.CurrentPlayer);
    l += QStringLiteral(" scores %1-%2 on %3-%4 break %5 free %6 over %7 winner %8 nominated %9")
             .arg(ref.Player(1).Score)
             .arg(ref.Player(2).Score)
             .arg(ref.Player(1).BallOn)
             .arg(ref.Player(2).BallOn)
             .arg(ref.CurrentBreak)
             .arg(ref.FreeBallFlag ? 1 : 0)
             .arg(ref.gameover ? 1 : 0)
             .arg(ref.Winner)
             .arg(ref.NominatedBall);
    return l;
}

class Peer {
public:
    Peer(Holder& holder, int me) : holder_(holder), me_(me) {}

    // One pass of the frame loop; false when the program is ending.
    bool Pass() {
        if (!MainPass(holder_)) return false;
        Notice();
        return true;
    }

    // Notes a shot's end and a strike since the last look.
    void Notice() {
        // Events run inside the referee's verdict too (a chat line comes):
        // the shot has ended once the verdict is over.
        // A command run inside this player's own strike (the relay's word that
        // a watcher joined comes at once) must not note the strike too: the
        // strike notes itself as it leaves the table.
        if (Referee().JudgingShot || striking_) return;
        const bool running = Modes().mode == kRunningShot;
        if (!wasRunning_ && running) Struck();
        if (wasRunning_ && !running) ShotEnded();
        wasRunning_ = running;
    }

    bool OnTurnAndReady() const {
        const RefereeState& ref = Referee();
        const int32_t mode = Modes().mode;
        const LinkState& link = Link();
        return !ref.gameover && ref.CurrentPlayer == me_ && (mode == kBallInHand || mode == kPickCueBall) &&
               link.GameCommandQueue.ReadPointer == link.GameCommandQueue.WritePointer;
    }

    // Places the white when in hand, aims with the computer's chooser and
    // strikes as the player's click does.
    void TakeShot() {
        RefereeState& ref = Referee();
        TableState& table = Table();
        if (Modes().mode == kBallInHand) {
            if (ref.CurrentGame.GameType == kNineBall) AutoPlaceCueBall();
            else PlaceCueBallInD(true);
            BallRecord& white = table.Ball(1);
            SendWhitePosition();
            white.Respot = false;
            white.OnTable = true;
            RulesUi().Setmode(kPickCueBall, 0, true);
        }
        Physics().SelectedCueBall = 1;
        const int32_t type = ref.CurrentGame.GameType;
        CuePose target = type == kNineBall ? Choosers().ChooseNineBallShot()
                         : type == kPool   ? Choosers().ChoosePoolShot()
                                           : Choosers().ChooseSnookerShot();
        Physics().SelectedCueBall = 1;
        if (target.RefPoint.x == 0 && target.RefPoint.y == 0 && target.Tip.x == 0) {
            Say(QStringLiteral("no shot found"));
            target = Cue();
        }
        Strike(target);
    }

    // Strikes the aimed pose as the player's click does.
    void Strike(CuePose target) {
        target.CueVisible = true;
        target.CueFade = 1;
        Cue() = target;
        updatecue(Live(), false);
        Cue() = target;
        Say(QStringLiteral("strike %1").arg(shots_ + 1));
        // The click that strikes wakes the drawing, as the mouse's button does.
        Loop().EnergySave = false;
        striking_ = true;
        Shoot();
        striking_ = false;
        if (Modes().mode == kRunningShot) {
            Struck();
            wasRunning_ = true;
        }
    }

    int Shots() const { return shots_; }
    // This player's shots to play so far, the one at hand included: a new
    // one each time the player is on turn after a shot.
    int Turn() {
        if (turnAtShot_ != shots_) {
            turnAtShot_ = shots_;
            ++turns_;
        }
        return turns_;
    }
    QString records;

    // The table and the cue as the strike leaves them, before the first tick.
    void Struck() {
        QFile f(records + QStringLiteral(".strikes"));
        if (f.open(QIODevice::Append)) f.write((PeerStrikeLine(shots_ + 1) + QLatin1Char('\n')).toUtf8());
    }

private:
    void ShotEnded() {
        ++shots_;
        const QString line = StateLine(shots_, false);
        Say(QStringLiteral("shot ") + line.section(' ', 0, 0) + QStringLiteral(" ") + line.section(QStringLiteral(" referee "), 1));
        QFile f(records);
        if (f.open(QIODevice::Append)) f.write((line + QLatin1Char('\n')).toUtf8());
    }

    Holder& holder_;
    int me_;
    bool wasRunning_ = false;
    bool striking_ = false;
    int shots_ = 0;
    int turns_ = 0;
    int turnAtShot_ = -1;
};

// The opponent's next commands (its ball positions, its strike) can arrive
// in the same pass of the frame loop as the end of the shot before them:
// the end is noted before any of them runs.
class NoticingCommands : public GameCommands {
public:
    explicit NoticingCommands(Peer& peer) : peer_(peer) {}
    void ProcessGameCommand(const QStringList& fields) override {
        if (fields.value(1) == QLatin1String("SAY")) Say(QStringLiteral("heard ") + fields.value(3) + ": " + fields.value(2));
        peer_.Notice();
        GameCommands::ProcessGameCommand(fields);
        peer_.Notice();
    }

private:
    Peer& peer_;
};

// Pairs through the room as two players do: both enter the room; the
// challenger waits for the other player in the list, selects them and
// follows the challenge link of their profile; the other waits for the
// answer form and presses "Yes" (with picture: the form is saved there
// first). The challenge's own code then joins them on the relay and starts
// the game on both sides. False (said why) when the deadline passes first.
bool PairThroughRoom(Holder& holder, bool challenger, int roomPort, int webPort, const QString& picture,
                     const std::function<bool()>& late) {
    if (!EnterPeerRoom(holder, roomPort, webPort, late)) return false;
    const QString& servers = ServersAddress();
    LinkState& link = Link();
    auto until = [&](const std::function<bool()>& done, const char* what) {
        return PeerPassesUntil(holder, done, what, late);
    };
    RefereeState& ref = Referee();
    if (challenger) {
        int32_t other = 0;
        if (!until(
                [&] {
                    const LobbyState* lobby = Room().lobby.get();
                    for (int i = 1; lobby && i <= lobby->PlayerCount; ++i)
                        if (lobby->RoomPlayers[static_cast<size_t>(i)].ID != link.UserID) other = lobby->RoomPlayers[static_cast<size_t>(i)].ID;
                    return other != 0 && lobby->CanChallenge;
                },
                "the other player"))
            return false;
        Room().lobby->SelectedPlayerID = other;
        Say(QStringLiteral("challenging %1").arg(other));
        PlayerProfile_BeforeNavigate2(QStringLiteral("http://%1:%2/support/challenge.aspx?id=%3&lvl=1&forpoints=0&wouldwin=0")
                                          .arg(servers)
                                          .arg(webPort)
                                          .arg(other));
    } else {
        if (!until([] { return TheResponder().Visible(); }, "a challenge")) return false;
        auto* form = static_cast<HolderResponder&>(TheResponder()).Form();
        Say(QStringLiteral("challenged by %1 with game number %2")
                .arg(ref.IncomingChallenge.OpponentName)
                .arg(ref.IncomingChallenge.GameNumber));
        if (!picture.isEmpty()) {
            for (int i = 0; i < 30; ++i) MainPass(holder);
            form->grab().save(picture);
        }
        form->Acceptbutton_Click();
        if (ref.CurrentGame.OpponentIndex == 0) return Say(QStringLiteral("FAIL: not paired")), false;
    }
    // A challenge that came to nothing unlocks the lobby again.
    if (!until([&] { return (ref.CurrentGame.OpponentIndex != 0 && !ref.gameover) || Room().lobby->CanChallenge; }, "the pairing"))
        return false;
    if (ref.CurrentGame.OpponentIndex == 0) return Say(QStringLiteral("FAIL: not paired")), false;
    Say(QStringLiteral("started game number %1: player 1 %2, player 2 %3, I am %4, %5 breaks")
            .arg(ref.CurrentGame.GameNumber)
            .arg(ref.Player(1).Name, ref.Player(2).Name)
            .arg(ref.IAmPlayer)
            .arg(ref.StartingPlayer));
    return true;
}

// Still linked after a frame, the players start another game as players
// do: the challenger chooses "New Game", which challenges the opponent
// through the room again, and the other answers "Yes" on the answer form.
// Both programs keep their relay link, so neither asks the relay again.
// 0 once the new game has started, else the exit code of a failure it printed.
int StartNewGameInTheRoom(Holder& holder, bool challenger, const std::function<bool()>& late) {
    RefereeState& ref = Referee();
    const int32_t linked = ref.CurrentGame.OpponentIndex;
    auto until = [&](const std::function<bool()>& done, const char* what) {
        while (!done()) {
            if (late()) return Say(QStringLiteral("FAIL: deadline waiting for %1").arg(QString::fromLatin1(what))), 2;
            if (!MainPass(holder)) return Say(QStringLiteral("FAIL: the program ended")), 1;
        }
        return 0;
    };
    if (challenger) {
        Say(QStringLiteral("new game"));
        holder.NewGame_Click();
        if (const int failed = until([&] { return !ref.gameover; }, "the new game")) return failed;
    } else {
        if (const int failed = until([] { return TheResponder().Visible(); }, "the new game's challenge")) return failed;
        Say(QStringLiteral("challenged again by %1 with game number %2")
                .arg(ref.IncomingChallenge.OpponentName)
                .arg(ref.IncomingChallenge.GameNumber));
        static_cast<HolderResponder&>(TheResponder()).Form()->Acceptbutton_Click();
        if (ref.gameover) return Say(QStringLiteral("FAIL: the new game did not start")), 1;
    }
    if (ref.CurrentGame.OpponentIndex != linked) return Say(QStringLiteral("FAIL: the link changed")), 1;
    Say(QStringLiteral("started game number %1: player 1 %2, player 2 %3, I am %4, %5 breaks")
            .arg(ref.CurrentGame.GameNumber)
            .arg(ref.Player(1).Name, ref.Player(2).Name)
            .arg(ref.IAmPlayer)
            .arg(ref.StartingPlayer));
    return 0;
}

}  // namespace

bool PeerPassesUntil(Holder& holder, const std::function<bool()>& done, const char* what,
                     const std::function<bool()>& late) {
    while (!done()) {
        if (late()) return Say(QStringLiteral("FAIL: deadline waiting for %1").arg(QString::fromLatin1(what))), false;
        if (!MainPass(holder)) return Say(QStringLiteral("FAIL: the program ended")), false;
    }
    return true;
}

namespace {

// Every thread's stack, printed by the debugger when it is installed: for a
// run found stuck, what says where.
void PrintStacks() {
    const QString gdb = QStandardPaths::findExecutable(QStringLiteral("gdb"));
    if (gdb.isEmpty()) return;
    std::fflush(nullptr);
    const QString command = QStringLiteral("'%1' -p %2 -batch -nx -ex 'thread apply all bt 30' 2>&1 | grep -v '^\\[New LWP'")
                                .arg(gdb)
                                .arg(::getpid());
    [[maybe_unused]] const int ignored = std::system(command.toLocal8Bit().constData());
    std::fflush(nullptr);
}

}  // namespace

void EndPastTheDeadline(qint64 deadlineMs) {
    // How long after the deadline a run that has not looked at it is ended.
    constexpr qint64 kGraceMs = 10000;
    // The debugger, started by this program, may look at it.
    ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY);
    // A modal box runs an event loop of its own, where this timer still fires
    // and can name the box.
    QTimer::singleShot(std::chrono::milliseconds(deadlineMs + kGraceMs), qApp, [] {
        QString what = QStringLiteral("FAIL: stuck past the deadline");
        if (const QWidget* modal = QApplication::activeModalWidget()) {
            what += QStringLiteral(" under a modal box: ") + modal->windowTitle();
            if (const auto* box = qobject_cast<const QMessageBox*>(modal)) what += QLatin1Char('|') + box->text();
        }
        Say(what);
        PrintStacks();
        _exit(2);
    });
    // Stuck outside any event loop, the run ends all the same.
    std::thread([deadlineMs] {
        std::this_thread::sleep_for(std::chrono::milliseconds(deadlineMs + 2 * kGraceMs));
        Say(QStringLiteral("FAIL: stuck past the deadline outside the event loop"));
        PrintStacks();
        _exit(2);
    }).detach();
}

void UsePeerWebServer(int webPort) {
    Hive().SetValue(QStringLiteral("WebServer"), QStringLiteral("http://%1:%2/").arg(ServersAddress()).arg(webPort));
}

bool EnterPeerRoom(Holder& holder, int roomPort, int webPort, const std::function<bool()>& late) {
    LinkState& link = Link();
    link.UserID = 0;
    const QString& servers = ServersAddress();
    UsePeerWebServer(webPort);
    Connect(QStringLiteral("http://%1:%2/rooms/1/").arg(servers).arg(webPort), QStringLiteral("%1:%2").arg(servers).arg(roomPort));
    // The first visit to the room joins the relay before the room has told
    // the id; the program signs on again under the id told.
    if (!PeerPassesUntil(holder, [&] { return link.UserID != 0 && link.MyIndex != 0 && link.SignedOnAs == link.UserID; },
                         "the room's welcome", late))
        return false;
    Say(QStringLiteral("in the room as %1, relay index %2").arg(link.UserID).arg(link.MyIndex));
    return true;
}

void UsePeerSurfaceFormat() {
    QSurfaceFormat format;
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(16);
    QSurfaceFormat::setDefaultFormat(format);
}

void InstallPeerStartup() {
    static PeerStartup startup;
    InstallStartupCalls(&startup);
}

QString PeerProgramFolder(const QString& folder) {
    return folder.isEmpty() ? QStringLiteral(FELTMARK_BUILT_DATA_DIR).section('/', 0, -2) : folder;
}

void TakeServersAddress(bool ownFolder) {
    if (!ownFolder) return;
    ServersAddress() = ServerIPSetting();
    Say(QStringLiteral("servers at ") + ServersAddress());
}

std::unique_ptr<WindowServices> MakePrintingWindow(WindowServices& holder) {
    return std::make_unique<PrintingWindow>(holder);
}

int StartPeerProgram(Holder& holder, WindowServices& window, const QString& relayPort, const QString& gamePort, int user,
                     const std::function<bool()>& late) {
    Hive().SetValue(QStringLiteral("lang"), QStringLiteral("English.txt"));
    Hive().SetValue(QStringLiteral("Maximised"), QStringLiteral("n"));
    Hive().SetValue(QStringLiteral("RelayPort"), relayPort);
    Hive().SetValue(QStringLiteral("GamePort"), gamePort);
    MainStart(holder);
    SetWindowServices(&window);
    while (!(Engine && holder.ViewSet() && holder.ViewSet()->Views() > 0)) {
        if (late()) return Say(QStringLiteral("FAIL: deadline before the views")), 2;
        if (!MainPass(holder)) return Say(QStringLiteral("FAIL: the program ended")), 1;
    }
    if (StackForm* welcome = OpenWelcomeBox()) welcome->close();
    holder.DoEvents();
    StackButton(kPlayGuest);

    LinkState& link = Link();
    link.ServerIP = ServersAddress();
    if (user == 0) return 0;  // the room tells the id; the sign-on follows it
    link.UserID = user;
    udpconnect();
    if (link.MyIndex == 0) return Say(QStringLiteral("FAIL: no index from the relay")), 1;
    return 0;
}

int RunGamePeer(int argc, char** argv) {
    UsePeerSurfaceFormat();
    QApplication app(argc, argv);
    QCommandLineParser p;
    // The game server the players upload the game to when it is watched.
    const QCommandLineOption gamePortOpt("game-port", "", "port", "2065");
    p.addOption(gamePortOpt);
    const QCommandLineOption gameOpt("game"), portOpt("relay-port", "", "port"), userOpt("user", "", "id"),
        oppOpt("opponent", "", "id"), acceptOpt("accept"), challengeOpt("challenge"), recordsOpt("records", "", "file"),
        typeOpt("game-type", "", "n", QString::number(kTestSnooker)),
        deadlineOpt("deadline", "", "seconds", "300"), pictureOpt("picture", "", "file"),
        shotsOpt("shots", "", "n", "1000"), scenarioOpt("scenario", "", "name"), seedOpt("seed", "", "n", "1"),
        webOpt("web-port", "", "port"), roomOpt("room-port", "", "port"), formOpt("form-picture", "", "file"),
        newGameOpt("new-game"), folderOpt("program-folder", "", "folder");
    p.addOptions({gameOpt, portOpt, userOpt, oppOpt, acceptOpt, challengeOpt, recordsOpt, typeOpt, deadlineOpt, pictureOpt,
                  shotsOpt, scenarioOpt, seedOpt, webOpt, roomOpt, formOpt, newGameOpt, folderOpt});
    p.process(app);
    const int shotsBeforeConceding = p.value(shotsOpt).toInt();
    const int user = p.value(userOpt).toInt(), opponent = p.value(oppOpt).toInt();
    const int me = p.isSet(challengeOpt) ? 1 : 2;
    QElapsedTimer clock;
    clock.start();
    const qint64 deadline = static_cast<qint64>(p.value(deadlineOpt).toDouble() * 1000);
    auto late = [&] { return clock.elapsed() > deadline; };
    EndPastTheDeadline(deadline);

    InstallPeerStartup();
    Holder holder({}, PeerProgramFolder(p.value(folderOpt)));
    TakeServersAddress(p.isSet(folderOpt));
    // The chat's pages come from the servers program's web service.
    if (p.isSet(webOpt)) UsePeerWebServer(p.value(webOpt).toInt());
    PrintingWindow window(holder);
    RefereeState& ref = Referee();
    ref.CurrentGame.GameType = p.value(typeOpt).toInt();
    if (const int failed = StartPeerProgram(holder, window, p.value(portOpt), p.value(gamePortOpt),
                                              p.isSet(roomOpt) ? 0 : user, late))
        return failed;
    LinkState& link = Link();
    ChallengeInfo& game = ref.CurrentGame;
    const QStringList items = SkillMenuItems();
    for (int i = 0; i < items.size(); ++i) RulesUi().SetMenuChecked(items[i], i == 0);
    if (p.isSet(roomOpt)) {
        link.myGUID = QStringLiteral("peer-%1").arg(user);
        if (!PairThroughRoom(holder, me == 1, p.value(roomOpt).toInt(), p.value(webOpt).toInt(), p.value(formOpt), late))
            return late() ? 2 : 1;
    } else {
        const QString pairing = p.isSet(acceptOpt) ? QStringLiteral("CONNECT^ %1^%2").arg(user).arg(opponent)
                                                   : QStringLiteral("GETINDEX^%1^%2").arg(link.MyIndex).arg(opponent);
        qint64 lastAsk = -1000;
        while (ref.CurrentGame.OpponentIndex == 0) {
            if (late()) return Say(QStringLiteral("FAIL: deadline before pairing")), 2;
            if (clock.elapsed() - lastAsk >= 1000) {
                SendUdpData(pairing);
                lastAsk = clock.elapsed();
            }
            holder.DoEvents();
            QThread::msleep(2);
        }
        Say(QStringLiteral("paired %1 with %2 as player %3").arg(link.MyIndex).arg(ref.CurrentGame.OpponentIndex).arg(me));

        // The game as an accepted challenge starts it: the challenger breaks.
        game.OpponentID = opponent;
        game.OpponentName = QStringLiteral("Peer %1").arg(opponent);
        game.GameNumber = 42;
        // Leaving the welcome box as a guest chose the game of the last run:
        // the challenge names its own.
        game.GameType = p.value(typeOpt).toInt();
        game.Level = 1;
        game.ForPoints = false;
        ref.IAmPlayer = static_cast<int16_t>(me);
        const QString p1 = me == 1 ? QStringLiteral("Peer %1").arg(user) : game.OpponentName;
        const QString p2 = me == 2 ? QStringLiteral("Peer %1").arg(user) : game.OpponentName;
        StartGame(QString(), p1, p2, 1, true);
        ref.IAmPlayer = static_cast<int16_t>(me);
    }

    // Both programs draw the same numbers, so that a scenario's frame goes
    // the same way each time it is played.
    RandomSource random(p.value(seedOpt).toULongLong());
    SetRandomSource(&random);
    PeerScript script(holder, p.value(scenarioOpt), me);
    window.script = &script;

    QFile::remove(p.value(recordsOpt));
    // One frame, from its start to its end (0), or the exit code of a
    // failure it printed.
    auto playFrame = [&](Peer& peer) {
    NoticingCommands commands(peer);
    InstallGameCommands(&commands);
    peer.records = p.value(recordsOpt);
    while (!ref.gameover) {
        if (late()) {
            return Say(QStringLiteral("FAIL: deadline in the frame after %1 shots (mode %2, turn %3, moving %4, cue "
                                      "stopped %5, paused %6, waiting commands %7)")
                           .arg(peer.Shots())
                           .arg(Modes().mode)
                           .arg(ref.CurrentPlayer)
                           .arg(BallsMoving(Table()))
                           .arg(Cue().CueStopped)
                           .arg(Loop().PausedGame)
                           .arg((link.GameCommandQueue.WritePointer - link.GameCommandQueue.ReadPointer + kQueueSlots) % kQueueSlots)),
                   2;
        }
        if (!peer.Pass()) return Say(QStringLiteral("FAIL: the program ended")), 1;
        // The opponent's concession, its quitting message and "DISCON" may come in one pass.
        if (game.OpponentIndex == 0 && !ref.gameover) return Say(QStringLiteral("FAIL: the opponent went")), 1;
        script.AnswerBoxes();
        if (script.OffTurn()) continue;
        if (!peer.OnTurnAndReady()) continue;
        // After the shots asked for, the player on turn concedes the frame.
        if (peer.Shots() >= shotsBeforeConceding) {
            Say(QStringLiteral("conceding"));
            if (!ConcedeFrame()) return Say(QStringLiteral("FAIL: the concession was not made")), 1;
            break;
        }
        const int act = script.OnTurn(peer.Turn());
        if (act == PeerScript::kStrike) peer.Strike(script.pose);
        else if (act == PeerScript::kChoose) peer.TakeShot();
    }
    Say(QStringLiteral("frame over, winner %1 after %2 shots").arg(ref.Winner).arg(peer.Shots()));
    script.AfterFrame();
    while (script.Lingering()) {
        if (late()) return Say(QStringLiteral("FAIL: deadline after the frame")), 2;
        if (!peer.Pass()) return Say(QStringLiteral("FAIL: the program ended")), 1;
        script.AnswerBoxes();
    }
    InstallGameCommands(nullptr);
    return 0;
    };
    Peer peer(holder, me);
    if (const int failed = playFrame(peer)) return failed;
    if (p.isSet(newGameOpt)) {
        if (const int failed = StartNewGameInTheRoom(holder, me == 1, late)) return failed;
        Peer next(holder, me);
        if (const int failed = playFrame(next)) return failed;
    }

    // Player 2 leaves; player 1 sees it go.
    if (me == 2) {
        // The screen as the player sees it at the end, its boxes included,
        // when asked for.
        if (p.isSet(pictureOpt)) {
            for (int i = 0; i < 20 && peer.Pass(); ++i) {
            }
            QGuiApplication::primaryScreen()->grabWindow(0).save(p.value(pictureOpt));
        }
        Exitprogram();
        // The link still sends what waits until the opponent has it. The
        // opponent leaves once it has the quitting message, so an
        // acknowledgement a faulty relay drops then never comes: the
        // resending ends after a minute, not at the run's deadline.
        const qint64 leaving = clock.elapsed();
        while (!late() && clock.elapsed() - leaving < kResendOnLeavingMs &&
               !(link.GameDataBuffer.isEmpty() && ResendDatagrams(0) == 0)) {
            holder.DoEvents();
            QThread::msleep(5);
        }
    } else {
        while (game.OpponentIndex != 0) {
            if (late()) return Say(QStringLiteral("FAIL: deadline waiting for the opponent to leave")), 2;
            if (!peer.Pass()) break;
        }
        Say(QStringLiteral("gone"));
        // The window as the player sees it now, when asked for.
        if (p.isSet(pictureOpt)) {
            for (int i = 0; i < 20 && peer.Pass(); ++i) {
            }
            holder.grab().save(p.value(pictureOpt));
        }
    }
    Say(QStringLiteral("ok"));
    std::fflush(nullptr);
    _exit(0);
}

QString PeerStateLine(int shot) { return StateLine(shot, false); }

QString PeerStrikeLine(int shot) {
    CuePose& c = Cue();
    // What the ball records hold besides the rest line's fields.
    QString flags = QStringLiteral(" flags");
    TableState& table = Table();
    for (int i = 1; i <= table.NumBalls; ++i) {
        const BallRecord& b = table.Ball(i);
        flags += QStringLiteral(" %1:%2%3%4%5").arg(i).arg(b.AtRest).arg(b.Supported).arg(b.Sliding).arg(b.RestingInPocket);
    }
    const ShotRecord& s = Shot();
    flags += QStringLiteral(" chalk %1 %2 %3%4").arg(Hex(&s.ChalkSpot, sizeof s.ChalkSpot), Hex(&s.ChalkNormal, sizeof s.ChalkNormal))
                 .arg(s.CueMeetsBall).arg(s.Cueable);
    return StateLine(shot, true) + flags + QStringLiteral(" cue %1 %2 %3 %4 %5 draw %6 pack %7")
                                       .arg(Hex(&c.RefPoint, sizeof c.RefPoint), Hex(&c.Tip, sizeof c.Tip), Hex(&c.Butt, sizeof c.Butt),
                                            Hex(&c.Spin, sizeof c.Spin), Hex(&c.CueVelocity, sizeof c.CueVelocity))
                                       .arg(ShotControl().FullDraw)
                                       .arg(Referee().packDevelopment);
}

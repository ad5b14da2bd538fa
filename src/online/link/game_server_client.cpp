/*
 * Exchanges datagrams with the game server: it asks for game ids, gallery ids and stored games,
 * uploads game states and takes the answers. Since a datagram can get lost, timers repeat the
 * requests and count the tries, until an accepted answer or the last try switches the timer off.
 * ArSocket_DataArrival drops what other senders send and hands the rest to TakeGameServerReply,
 * which chooses by the leading word and takes anything else for a game state. The counters, the
 * gallery id and GotGame live in LinkState, the game id in RefereeState, and both sides of the
 * exchange rely on them.
 */
#include "online/link/game_server_client.h"

#include <QCoreApplication>
#include <QFile>
#include <QTime>
#include <QTimer>

#include "foundation/clock.h"
#include "foundation/foundation_state.h"
#include "foundation/hive.h"
#include "foundation/interaction_modes.h"
#include "foundation/log.h"
#include "foundation/translation.h"
#include "foundation/window_services.h"
#include "protocol/field_numbers.h"
#include "protocol/game_state_datagram.h"
#include "online/link/gallery_request.h"
#include "online/link/link_state.h"
#include "online/link/link_window.h"
#include "online/link/result_socket.h"
#include "online/link/game_commands.h"
#include "physics/ball_snapshots.h"
#include "physics/physics_world.h"
#include "physics/table_state.h"
#include "platform/system/ansi.h"
#include "platform/system/clock.h"
#include "platform/system/program_error.h"
#include "protocol/utf16le_text.h"
#include "protocol/wire_messages.h"
#include "rules/ball_in_hand.h"
#include "rules/game_menus.h"
#include "rules/referee_state.h"
#include "rules/rules_window.h"
#include "rules/shot_runner.h"
#include "rules/start_game.h"

namespace {

constexpr int16_t kIdTries = 5;
constexpr int16_t kFetchTries = 4;
constexpr int16_t kGiveUpUploadAt = 5;
// The page the two zlib messages point to.
const QString kHelpPageKey = QStringLiteral("HelpPage");

const QString kNoServer =
    QStringLiteral("Could not contact the server.. Please check your Internet connection and try again.");

QString HelpPage() {
    return Hive().GetValue(kHelpPageKey, WebServerAddress() + QStringLiteral("help.htm"));
}

// The whole seconds since midnight, as decimal text.
QString SecondsNow() { return QString::number(QTime::currentTime().msecsSinceStartOfDay() / 1000); }

void SetTimer(GameServerTimer t, bool on) {
    // FetchingGame mirrors this one timer, so a fetch has to be started and stopped through this
    // function or the two drift apart.
    if (t == GameServerTimer::getgametimer) Link().FetchingGame = on;
    LinkWin().SetGameServerTimer(t, on);
}

void Notice(const QString& text, long buttons = 627, const QString& title = QString()) {
    Window().MyMsgBox(text, buttons, title);
}

// The zlib failure: the game no longer counts for points.
void CompressionMissing(const QString& what) {
    MsgBoxOptions o;
    o.Critical = true;
    Window().MyMsgBox(xlate(what) + HelpPage() + xlate(QStringLiteral("]]The game is no longer being played for points")), 0,
                      xlate(QStringLiteral("Compression library missing")), o);
    Referee().CurrentGame.ForPoints = false;
}

void ForgetGameID() {
    // The id is cleared both in memory and in the stored setting, so the two agree that no game is
    // under way.
    Referee().GameID = 0;
    Hive().SetValue(QStringLiteral("GameID"), QStringLiteral("0"));
}

// The number after a reply's word, a whole 32-bit number (else the error path).
int32_t ReplyNumber(const QString& t) {
    // Takes the text between the first and the second caret: "GAMEID^123" gives 123. A missing or
    // damaged number raises a fault that TakeGameServerReply reports.
    return static_cast<int32_t>(Strict(t.section(QLatin1Char('^'), 1, 1), kLongMin, kLongMax));
}

void TakeGameId(const QString& t) {
    RefereeState& ref = Referee();
    // The asking stops before the number is read, so even an answer that turns out to be damaged
    // ends the requests.
    SetTimer(GameServerTimer::Tmr_GGID, false);
    // The request is repeated until answered, so several ids may come in. The first one is kept
    // and later ones are ignored.
    if (ref.GameID != 0) return;
    ref.GameID = ReplyNumber(t);
    ref.Player(2).IsComputer = true;
    ref.CurrentGame.ForPoints = true;
    LinkWin().RedrawScorePanel();
    RulesUi().SetRefreshPanel();
    Table().Ball(1).Respot = true;
    // The id, the computer opponent and the points flag are in place before the ball in hand is
    // set up, so play starts with the game already counted.
    RulesUi().Setmode(kBallInHand, 0, true);
    SetupBallInHand(Live(), ref);
    LinkWin().SetCaption(LinkWin().Caption() + QStringLiteral("Game ID:") + QString::number(ref.GameID));
}

void TakeGotIt(const QString& t) {
    SetTimer(GameServerTimer::SendGameTimer, false);
    // Without a gallery id the acknowledgement just stops the timer. Otherwise the text after the
    // six characters of "GOTIT^" is shown, so "GOTIT^57" shows 57.
    if (Link().GalleryID != 0)
        Notice(xlate(QStringLiteral("Your shot was received by the server #")) + t.mid(6), 627, QStringLiteral("xx"));
}

void TakeGalleryId(const QString& t) {
    LinkState& link = Link();
    SetTimer(GameServerTimer::Tmr_GetGalleryID, false);
    link.GalleryID = ReplyNumber(t);
    // SendGameTimer_Timer adds one before it tests, so the timer uploads at counts 2, 3 and 4 and
    // gives up when the count reaches 5.
    link.sendgametry = 1;
    SetTimer(GameServerTimer::SendGameTimer, true);
    if (link.ProblemReport) {
        // Asked once this arrival is over: a box that waited inside it would
        // hold back the server's next answer (the upload's GOTIT^), and the
        // upload would be given up while the player is still typing.
        const int32_t galleryId = link.GalleryID;
        QTimer::singleShot(0, QCoreApplication::instance(), [galleryId] {
            const QString description = LinkWin().InputBox(
                xlate(QStringLiteral("Please briefly describe the problem - I will investigate the cause:")),
                xlate(QStringLiteral("Game description")));
            SendGameServerText(GalleryDescription(galleryId, description, true, false));
        });
    } else {
        LinkWin().ShowGalleryForm();
    }
    // Cleared for the next upload. The delayed question does not depend on it, as it passes the
    // report flag itself.
    link.ProblemReport = false;
}

// A game state from the game server; step numbers the fault's wording.
void TakeGameState(const QByteArray& d, int& step) {
    LinkState& link = Link();
    RefereeState& ref = Referee();
    // The variable belongs to the caller and tells how far the work had come: a failed write of
    // ar.dat, for instance, is reported "at 5".
    step = 1;
    const std::optional<GameStateTrailer> state = ReadGameStateTrailer(d);
    // A watcher counts every answer of its game, taken or not: they come in
    // the order it asked.
    const bool earlier = link.Spectating && state && state->id == ref.GameID && link.Watched.AnswersAnEarlierRequest();
    // Repeated requests can bring several answers. The one taken sets GotGame and later ones end
    // here, after the count above has noted them.
    if (link.GotGame) return;
    step = 2;
    if (!state) RaiseError(QStringLiteral("The game state is too short (") + QString::number(d.size()) +
                               QStringLiteral(" bytes)"), 9);
    // An answer for a game given up or replaced in the meantime must not overwrite the present
    // table. It is logged and the fetch goes on.
    if (state->id != ref.GameID) {
        WriteLog(QStringLiteral("Game state ") + QString::number(state->id) + QStringLiteral(" dropped: fetching ") +
                 QString::number(ref.GameID));
        return;
    }
    step = 3;
    // Both limits are themselves allowed. Outside them a player is told and loses the game id,
    // while a watcher gets no box and keeps its id.
    if (state->bound < kLowestStateBound || state->bound > kHighestStateBound) {
        if (!link.Spectating) {
            Window().MyMsgBox(xlate(QStringLiteral("The saved game appears to be corrupted (or of an old format) and could "
                                                   "not be restored - It is null and void - Choose 'File','New Game' to "
                                                   "start another.")),
                              0, xlate(QStringLiteral("Game Over")));
            ForgetGameID();
        }
    } else if (earlier) {
        // The server's state when an earlier request reached it, perhaps a
        // shot older than the one announced: the due answer follows.
        WriteLog(QStringLiteral("Game state ") + QString::number(state->id) +
                 QStringLiteral(" answers a request made before the state now due was announced: not loaded"));
    } else if (link.Spectating && !link.Watched.StateInPlace()) {
        // A later strike has come: the server's newest state may be that
        // shot's. The watcher plays on from the commands and takes the next
        // announced state.
        link.GotGame = true;
        SetTimer(GameServerTimer::getgametimer, false);
        WriteLog(QStringLiteral("Game state ") + QString::number(state->id) +
                 QStringLiteral(" passed by: a later strike has come, the next announced state is taken"));
    } else {
        step = 4;
        // Set before the unpacking and loading, so that a further copy of the state arriving while
        // they run is turned away above.
        link.GotGame = true;
        SetTimer(GameServerTimer::getgametimer, false);
        const std::optional<QByteArray> out = UncompressGameState(state->stream, state->bound);
        step = 5;
        const QString file = Shared().temppath + QStringLiteral("ar.dat");
        bool loaded = false;
        if (out) {
            QFile f(file);
            // A short write counts as a failure too, because LoadState reads the file back by name
            // and needs all of it.
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(*out) != out->size() || !f.flush())
                RaiseError(QStringLiteral("Path/File access error"), 75);
            // Closed before LoadState is given the same path, so that it reads finished contents.
            f.close();
            loaded = LinkWin().LoadState(file, true);
        }
        step = 6;
        // False both when unpacking gave nothing and when LoadState refused the file; either way
        // the id is forgotten below.
        if (loaded) {
            link.GotGame = true;
            link.GotSpectateGame = true;
            ref.Breakshot = false;
            ref.CurrentGame.ForPoints = true;
            if (!link.Spectating) RulesUi().SetRefreshPanel();
            // The state is its uploader's: a watcher plays neither side.
            if (link.Spectating) ref.IAmPlayer = 0;
            SetGameOver(ref, false, true);
            SetMenusFromGameType(ref, ref.CurrentGame.GameType, 0);
            // On a watcher the ball positions the players told since the
            // last strike (run or dropped) are run again, so the next strike
            // starts from the positions its striker sent.
            if (link.Spectating) {
                // Runs over a copy of the list, so the loop stays valid even if carrying out a
                // command changes the told positions.
                for (const QString& command : QStringList(link.Watched.ToldPositions())) {
                    QStringList fields;
                    ParseCommaList(command, fields);
                    ProcessGameCommand(fields);
                }
            }
            if (!link.Spectating) {
                // The state was saved at the strike: the game goes on by playing it again.
                SaveBallsToFile(0);
                LinkWin().SetEnergySave(false);
                whack(Live(), Referee());
                RulesUi().Setmode(kRunningShot, 0, true);
            }
        } else {
            ForgetGameID();
        }
    }
    step = 7;
    // Reached after each branch above that neither returned nor faulted. A gallery game needs its
    // id just for matching the answer, so it is dropped whether or not the state was loaded.
    if (ref.GalleryGame) ref.GameID = 0;
}

}  // namespace

void SendGameServerText(const QString& request) {
    try {
        Link().ArSocket.SendData(GameServerText(request));
    } catch (const ProgramError&) {
        // A lost request is asked again by its timer.
    }
}

void SendGameServerData(const QString& l) {
    try {
        // Two bytes go out per character here: "AB" takes four bytes, while SendGameServerText
        // sends it as two.
        Link().ArSocket.SendData(Utf16LeBytes(l));
    } catch (const ProgramError&) {
        // Nothing answers it; a lost one leaves a stored game behind.
    }
}

void SendGameState(int32_t id, const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        ReportError(QStringLiteral("Could not read the game state ") + file + QStringLiteral(": ") + f.errorString(), false);
        return;
    }
    const QByteArray src = f.readAll();
    // The limit is the one TakeGameState applies to what it receives. A larger state would be
    // rejected as corrupted when fetched back, so it is not sent at all.
    if (GameStateBound(src.size()) > kHighestStateBound) {
        ReportError(QStringLiteral("The game state ") + file + QStringLiteral(" is too large to send (") +
                        QString::number(src.size()) + QStringLiteral(" bytes)"),
                    false);
        return;
    }
    const std::optional<QByteArray> datagram = MakeGameStateDatagram(id, src);
    // No datagram means the compression failed. CompressionMissing then tells the player and takes
    // the game out of the points.
    if (!datagram) {
        CompressionMissing(QStringLiteral("Unable to send the game state to the server probably due to a missing 'zlib.dll' "
                                          "- please see "));
        return;
    }
    try {
        platform::DatagramSocket& socket = Link().ArSocket;
        // The host is set again only when it differs from the link's present server, so a changed
        // address takes effect at the next upload.
        if (socket.RemoteHost() != Link().ServerIP) socket.SetRemoteHost(Link().ServerIP);
        socket.SendData(*datagram);
    } catch (const ProgramError&) {
        // No acknowledgement is awaited: the next strike sends again.
    }
}

void Tmr_GGID_Timer() {
    LinkState& link = Link();
    const int32_t id = Referee().GameID;
    if (id != 0) {
        ReportError(QStringLiteral("gameid was already:") + QString::number(id), true);
        // Returns before sending, so a game that has an id does not ask for a second one.
        return;
    }
    // The request carries the time of day in seconds: at 01:00:00 it reads "GGID^3600".
    SendGameServerText(QStringLiteral("GGID^") + SecondsNow());
    ++link.ggidtry;
    // The fifth request has already gone out when the timer stops, so a late answer can still
    // arrive, and TakeGameId will take it.
    if (link.ggidtry >= kIdTries) {
        SetTimer(GameServerTimer::Tmr_GGID, false);
        Window().PlainMessage(xlate(kNoServer), QStringLiteral("Feltmark"));
    }
}

void GetGameTimer_Timer() {
    LinkState& link = Link();
    RefereeState& ref = Referee();
    // A state loaded now would replace the table in the middle of a shot. The tick is skipped and
    // does not count as a try.
    if (RulesUi().mode() == kRunningShot) return;
    ++link.ggtry;
    Notice(xlate(QStringLiteral("Fetching game state ")) + QString::number(ref.GameID) + xlate(QStringLiteral(" try ")) +
           QString::number(link.ggtry));
    // Opens the way for the next answer, as TakeGameState drops whatever arrives while GotGame is
    // set.
    link.GotGame = false;
    SendGameServerText(QStringLiteral("GETGAME^") + QString::number(ref.GameID));
    // Each request of a watcher is noted, so that the answers, which come in the order asked, can
    // be matched to earlier or present requests.
    if (link.Spectating) link.Watched.StateAsked();
    // The first three tries end here. The fourth is sent as well and then gives up at once,
    // without waiting for its answer.
    if (link.ggtry != kFetchTries) return;
    if (link.Spectating) {
        Notice(xlate(QStringLiteral("didn't receive game state ")) + QString::number(ref.GameID));
        // The answers still outstanding are written off, so they do not disturb the matching at
        // the next fetch. A watcher keeps the game id and goes on watching.
        link.Watched.AnswersGivenUp();
        link.ggtry = 0;
        SetTimer(GameServerTimer::getgametimer, false);
        return;
    }
    Window().ClearMessage(QString());
    MsgBoxOptions o;
    o.Critical = true;
    Window().MyMsgBox(xlate(QStringLiteral("It isn't possible to restore your 'for points' game at this time, Please check "
                                           "your Internet connection and try later]]Meanwhile you may play for fun.")),
                      0, xlate(QStringLiteral("Sorry")), o);
    platform::TheClock().SleepMs(2000);
    // Cleared before the new game starts, so a late answer for the old id no longer matches in
    // TakeGameState. Unlike ForgetGameID, this leaves the stored setting as it is.
    ref.GameID = 0;
    SetTimer(GameServerTimer::getgametimer, false);
    RulesUi().NewGame_Click();
    link.ggtry = 0;
}

void Tmr_GetGalleryID_Timer() {
    LinkState& link = Link();
    platform::DatagramSocket& socket = link.ArSocket;
    try {
        // Sent straight through the socket, because SendGameServerText swallows the fault that
        // leads to the new binding below.
        socket.SendData(GameServerText(QStringLiteral("GETGALLERYID^") + SecondsNow()));
    } catch (const ProgramError& e) {
        // The next tick tries again on a socket bound afresh.
        WriteLog(QStringLiteral("GETGALLERYID^ not sent (") + e.Description() + QStringLiteral("): the socket is bound again"));
        try {
            socket.Close();
            socket.SetRemoteHost(link.ServerIP);
            socket.SetRemotePort(GameServerPortSetting());
            socket.Bind(0);
        } catch (const ProgramError&) {
        }
        // Leaves before the count, so a request that could not be sent does not use up one of the
        // five tries.
        return;
    }
    ++link.galleryidtry;
    if (link.galleryidtry >= kIdTries) {
        SetTimer(GameServerTimer::Tmr_GetGalleryID, false);
        Window().PlainMessage(xlate(kNoServer), QStringLiteral("Feltmark"));
    }
}

void SendGameTimer_Timer() {
    LinkState& link = Link();
    ++link.sendgametry;
    if (link.sendgametry >= kGiveUpUploadAt) {
        Notice(xlate(QStringLiteral("Your gallery entry was not acknowledged by the server - packet may be too large - "
                                    "replays from later in the game may work")),
               680);
        SetTimer(GameServerTimer::SendGameTimer, false);
        return;
    }
    // The file is read anew for each try, so ar.dat has to keep the shot until the server
    // acknowledges it.
    SendGameState(link.GalleryID, Shared().temppath + QStringLiteral("ar.dat"));
}

void StartGameFetch() {
    // Nothing is sent yet: the first request goes out at the timer's first tick. FetchGameNow is
    // the variant that asks at once.
    Link().ggtry = 0;
    SetTimer(GameServerTimer::getgametimer, true);
}

void FetchGameNow() {
    LinkState& link = Link();
    link.GotGame = false;
    link.ggtry = 0;
    // Unless a shot is running, this request already counts as try 1, which leaves three for the
    // timer before the fetch is given up.
    GetGameTimer_Timer();
    SetTimer(GameServerTimer::getgametimer, true);
}

void StartGameIdRequest() {
    Link().ggidtry = 0;
    SetTimer(GameServerTimer::Tmr_GGID, true);
}

void StartGalleryUpload(bool problemReport) {
    LinkState& link = Link();
    // The flag is only ever switched on here; TakeGalleryId switches it off once the id has come.
    if (problemReport) link.ProblemReport = true;
    // One request at once; the count starts with the timer.
    Tmr_GetGalleryID_Timer();
    // The request just sent is not counted, so the timer can send up to five more.
    link.galleryidtry = 0;
    SetTimer(GameServerTimer::Tmr_GetGalleryID, true);
}

void TakeGameServerReply(const QByteArray& reply) {
    int step = 0;
    try {
        // The whole datagram is read as text just to test its first word. A game state is binary,
        // so TakeGameState gets the original bytes and not this text.
        const QString t = platform::FromAnsi(reply);
        if (t.startsWith(QLatin1String("GAMEID^"))) {
            TakeGameId(t);
        } else if (t.startsWith(QLatin1String("GOTIT^"))) {
            TakeGotIt(t);
        } else if (t.startsWith(QLatin1String("GALLERYID^"))) {
            TakeGalleryId(t);
        } else {
            TakeGameState(reply, step);
        }
    } catch (...) {
        // Faults end here and do not reach the socket's arrival call. For the three text answers
        // the step stays 0, so "at 0" points to one of them and a higher number to a game state.
        const ProgramError e = AsProgramError(std::current_exception());
        ReportError(e.Description() + QStringLiteral(" at ") + QString::number(step) +
                        QStringLiteral(" in arsocket_dataarrival"),
                    true);
    }
}

void ArSocket_DataArrival(int bytesTotal) {
    if (bytesTotal == 0) return;
    platform::DatagramSocket& socket = Link().ArSocket;
    // The sender is checked before the contents are fetched, so nothing in a datagram from
    // elsewhere is interpreted.
    if (!socket.FromRemote()) {
        WriteLog(QStringLiteral("Datagram from ") + socket.RemoteHostIP() + QLatin1Char(':') +
                 QString::number(socket.SenderPort()) + QStringLiteral(", not the game server (dropped)"));
        return;
    }
    TakeGameServerReply(socket.GetData());
}

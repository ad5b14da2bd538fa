#include "online/link/spectating.h"

#include "protocol/leading_number.h"
#include "foundation/log.h"
#include "foundation/support_address.h"
#include "foundation/translation.h"
#include "foundation/window_services.h"
#include "online/link/datagram_receiving.h"
#include "online/link/game_server_client.h"
#include "online/link/link_state.h"
#include "online/link/link_to_room.h"
#include "online/link/link_window.h"
#include "online/link/relay_socket.h"
#include "online/link/shot_under_way.h"
#include "platform/system/program_error.h"
#include "physics/physics_world.h"
#include "rules/frames.h"
#include "rules/players.h"
#include "rules/referee_state.h"
#include "rules/rules_window.h"
#include "rules/watchers_served.h"

namespace {

const QString kWaitingRoomMenu = QStringLiteral("MnuWaitingRoom");

// The number after a relay line's word (0 when none).
int32_t NumberAfterWord(const QString& d) {
    return static_cast<int32_t>(LeadingNumber(d.section(QLatin1Char('^'), 1, 1)));
}

bool IsPosition(const QString& command) {
    return command.startsWith(QLatin1String("PB^")) || command.startsWith(QLatin1String("POSITIONBALL^"));
}

}  // namespace

void IDGqueSpectate() { Link().IDGQue.ReadPointer = -1; }

void spectate(int32_t p1, int32_t p2, int32_t gid) {
    LinkState& link = Link();
    RefereeState& ref = Referee();
    if (ref.CurrentGame.OpponentIndex != 0) {
        Window().MyMsgBox(xlate(QStringLiteral("You can't spectate on one game whilst playing another")), 0, QString());
        return;
    }
    if (gid == 0) {
        Window().PlainMessage(QStringLiteral("game id was 0"), QStringLiteral("Feltmark"));
        return;
    }
    for (int n = 1; n <= ref.NumPlayers; ++n) ref.Player(n).IsComputer = false;
    ToRoom().ShowWatching();
    SendUdpData(QStringLiteral("WATCH^") + QString::number(p1 / 7.0, 'g', 15) + QLatin1Char('^') +
                QString::number(p2 / 7.0, 'g', 15) + QLatin1Char('^') + QString::number(link.MyIndex) +
                QLatin1Char('^') + QString::number(gid));
    IDGqueSpectate();
    link.Watched.Clear();
    link.Spectating = true;
    ref.SpectateGameID = gid;
    ref.GameID = gid;
    link.GotGame = false;
    link.GotSpectateGame = false;
    // The state the game server holds may be older than the first datagram
    // the relay passes on: a shot struck before this request is in neither,
    // and every later shot would start from the wrong table and referee.
    // The players serve the game when the relay asks them and tell of it
    // ("FETCH^"), as after their shots; the first state is fetched then.
    if (RulesUi().Minimised()) LinkWin().RestoreMainWindow();
}

void TakeFetch(const QString& d) {
    LinkState& link = Link();
    RefereeState& ref = Referee();
    ref.GameID = ref.SpectateGameID;
    if (NumberAfterWord(d) != ref.SpectateGameID)
        ReportError(QStringLiteral("Spectate game ID's didn't match, please report to ") + SupportAddress(), false);
    // What has come before the notice is counted first.
    if (link.Spectating) DeliverWatchedDatagrams();
    const QString sender = d.section(QLatin1Char('^'), 2, 2);
    if (!link.Watched.FetchAnnounced(sender.isEmpty() ? -1 : static_cast<int32_t>(LeadingNumber(sender)))) {
        WriteLog(QStringLiteral("Game state announced by ") + sender +
                 QStringLiteral(" is older than the table, which has played a later shot (not fetched)"));
        return;
    }
    WriteLog(QStringLiteral("Game state announced by ") + sender + QStringLiteral(": due after strike ") +
             QString::number(link.Watched.DueAfter()) + QStringLiteral(" (") + QString::number(link.Watched.ShotsRun()) +
             QStringLiteral(" run)"));
    WatchedFetchUpkeep();
}

void WatchedFetchUpkeep() {
    LinkState& link = Link();
    if (!link.Watched.FetchDue() || ShotUnderWay()) return;
    link.Watched.FetchStarted();
    // The game server answers each request with the state it holds when the
    // request reaches it. An answer to an earlier request, still on its way,
    // may hold a state older than the one announced: asked from a new port,
    // only answers to this fetch's requests come back.
    try {
        link.ArSocket.Rebind();
    } catch (const ProgramError& e) {
        WriteLog(QStringLiteral("The game server socket was not bound afresh (") + e.Description() +
                 QStringLiteral("): an earlier answer may be taken for the announced state"));
    }
    FetchGameNow();
}

void WatchedConcessionUpkeep() {
    LinkState& link = Link();
    RefereeState& ref = Referee();
    const int16_t conceder = link.WatchedConceder;
    if (conceder == 0 || ShotUnderWay()) return;
    if (ref.gameover) {
        link.WatchedConceder = 0;
        return;
    }
    if (ref.CurrentPlayer != conceder) return;
    link.WatchedConceder = 0;
    ref.Winner = Otherplayer(conceder);
    ref.Player(conceder).BallOn = IsSnookerGame(ref.CurrentGame.GameType) ? 0 : -1;
    checkforgameover(Live(), Referee(), true);
}

bool WatchedCommandsWait() {
    const LinkState& link = Link();
    return link.Spectating && link.GotSpectateGame && (link.FetchingGame || link.Watched.FetchDue());
}

bool TakeWatchedCommand(int32_t from, const QString& command) {
    LinkState& link = Link();
    // The player on turn strikes; before the first state the turn is not the game's.
    if (command.startsWith(QLatin1String("SHOOT^"))) {
        link.Watched.ShotRun(from, link.GotSpectateGame ? Referee().CurrentPlayer : int16_t{0});
        link.Watched.StrikeTold();
    } else if (IsPosition(command)) {
        link.Watched.PositionTold(command);
    }
    return link.GotSpectateGame;
}

void TakeGamePlease(const QString& d) {
    RefereeState& ref = Referee();
    ref.SpectateGameID = NumberAfterWord(d);
    // The opponent's strike may be on its way here: this table may be a shot
    // behind the state its striker uploads at the shot's end, and would
    // replace it on the server. The player on turn has every shot.
    if (ref.CurrentPlayer != ref.IAmPlayer) {
        WriteLog(QStringLiteral("Game ") + QString::number(ref.SpectateGameID) +
                 QStringLiteral(" asked for while the opponent is on turn: its striker serves it"));
        return;
    }
    if (ShotUnderWay()) {
        WriteLog(QStringLiteral("Game ") + QString::number(ref.SpectateGameID) +
                 QStringLiteral(" asked for during a shot: served when it has ended"));
        return;
    }
    ServeWatchers(ref);
}

void TakeWatchedDatagram(int32_t sender, int32_t s, const QString& payload) {
    LinkState& link = Link();
    if (link.IDGQue.ReadPointer == -1) {
        link.SpectatorSqn = 0;
        link.IDGQue.ReadPointer = 0;
        link.IDGQue.WritePointer = 0;
        link.GameCommandQueue.ReadPointer = 0;
        link.GameCommandQueue.WritePointer = 0;
        link.Watched.Clear();
        RulesUi().SetMenuEnabled(kWaitingRoomMenu, true);
    }
    link.SpectatorSqn = static_cast<int16_t>(NextSequence(link.SpectatorSqn));
    if (!link.Watched.Take(sender, s, payload))
        WriteLog(QStringLiteral("Watched datagram ") + QString::number(sender) + QLatin1Char(':') + QString::number(s) +
                 QStringLiteral(" repeated or late (dropped)"));
}

void DeliverWatchedDatagrams() {
    LinkState& link = Link();
    if (link.IDGQue.ReadPointer < 0) return;
    link.Watched.Deliver();
    for (auto& [sender, w] : link.Watched.Senders()) CutCommands(w.text, sender);
}

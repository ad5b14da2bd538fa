/*
 * Sets up, resets and names the two players and answers small questions about them and the reds.
 * The records live in the referee state and are indexed from 1. setupplayers creates them, so it
 * must run before the functions that read or change a player.
 */
#include "rules/players.h"

#include "foundation/log.h"
#include "foundation/translation.h"
#include "physics/table_state.h"
#include "physics/physics_world.h"
#include "platform/system/program_error.h"
#include "rules/integer_math.h"
#include "rules/referee_state.h"
#include "rules/rules_window.h"

void setupplayers() {
    RefereeState& ref = Referee();
    ref.NumPlayers = 2;
    ref.CurrentPlayer = 1;
    // One record more than there are players, so that index 1 is player 1; slot 0 goes unused.
    // Fresh records also clear groups, fouls and computer flags.
    ref.Players.assign(static_cast<size_t>(ref.NumPlayers) + 1, PlayerRecord{});
    ref.CurrentBreak = 0;
    for (int p = 1; p <= ref.NumPlayers; ++p) {
        PlayerRecord& player = ref.Player(p);
        player.BallOn = kBallOnAnyRed;
        player.Score = 0;
        player.HighBreak = 0;
        player.Name = QStringLiteral("P ") + QString::number(p);
    }
}

int16_t Otherplayer(int16_t player) {
    if (player == 0) ReportError(QStringLiteral("Otherplayer 0"));
    return player == 1 ? 2 : 1;
}

int16_t WaitingPlayer(const RefereeState& ref) { return ref.CurrentPlayer == 1 ? 2 : 1; }

// Changes the records in place, where setupplayers replaces them.
void ResetPlayerRecords() {
    RefereeState& ref = Referee();
    ref.CurrentBreak = 0;
    ref.Winner = 0;
    for (int p = 1; p <= 2; ++p) {
        PlayerRecord& player = ref.Player(p);
        player.BallOn = kBallOnAnyRed;
        player.Score = 0;
        player.HighBreak = 0;
        player.PreviousHighBreak = 0;
    }
}

void AddPointsToOthers(RefereeState& ref, int16_t player, int16_t points) {
    for (int p = 1; p <= ref.NumPlayers; ++p) {
        if (p == player) continue;
        PlayerRecord& other = ref.Player(p);
        other.Score = Int16(other.Score + points);
    }
}

bool IsSnookerGame(int32_t gameType) {
    return gameType == 1 || gameType == 2 || gameType == 3 || gameType == 7;
}

int16_t CountRedsOnTable(PhysicsWorld& w, const RefereeState& ref) {
    TableState& table = w.table;
    // Guards against reading balls of a table not yet racked, when NumReds may already be set.
    if (table.NumBalls < 2) return 0;
    int16_t reds = 0;
    for (int i = 2; i <= ref.NumReds + 1; ++i) {
        if (table.Ball(i).OnTable) ++reds;
    }
    return reds;
}

void SetLocalPlayernames() {
    RefereeState& ref = Referee();
    PlayerRecord& p1 = ref.Player(1);
    PlayerRecord& p2 = ref.Player(2);
    // The order of the tests matters: the second branch may assume that player 1 is a person.
    if (p1.IsComputer && p2.IsComputer) {
        p1.Name = QStringLiteral("Computer 1");
        p2.Name = QStringLiteral("Computer 2");
        ref.IAmPlayer = 0;
    } else if (p2.IsComputer) {
        p1.Name = RulesUi().Iam();
        ref.IAmPlayer = 1;
        ref.StartingPlayer = 1;
        p2.Name = xlate(QStringLiteral("Computer "));
    } else if (!p1.IsComputer) {
        p1.Name = RulesUi().Iam();
        // The handicap flag is taken over only in this branch.
        p1.Handicap = RulesUi().HandFlag();
        p2.Name = xlate(QStringLiteral("Guest"));
        p2.IsComputer = false;
    }
    RulesUi().SetRefreshPanel();
}

void SetPlayerName(const QString& n) { Referee().Player(1).Name = n; }

bool BothHumanLocal(RefereeState& ref) {
    return ref.CurrentGame.OpponentIndex == 0 && !ref.Player(1).IsComputer &&
           !ref.Player(2).IsComputer;
}

// There is no lower bound, so 0 and negative ids count as computers too.
bool IsAI(int32_t id) { return id < 6; }

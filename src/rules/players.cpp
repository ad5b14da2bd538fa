#include "rules/players.h"

#include "foundation/log.h"
#include "physics/table_state.h"
#include "platform/system/program_error.h"
#include "rules/referee_state.h"

void setupplayers() {
    RefereeState& ref = Referee();
    ref.NumPlayers = 2;
    ref.CurrentPlayer = 1;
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

int16_t WaitingPlayer() { return Referee().CurrentPlayer == 1 ? 2 : 1; }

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

void AddPointsToOthers(int16_t player, int16_t points) {
    RefereeState& ref = Referee();
    for (int p = 1; p <= ref.NumPlayers; ++p) {
        if (p == player) continue;
        PlayerRecord& other = ref.Player(p);
        const int sum = other.Score + points;
        if (sum < INT16_MIN || sum > INT16_MAX) RaiseError(QStringLiteral("Overflow"), 6);
        other.Score = static_cast<int16_t>(sum);
    }
}

bool IsSnookerGame(int32_t gameType) {
    return gameType == 1 || gameType == 2 || gameType == 3 || gameType == 7;
}

int16_t CountRedsOnTable() {
    TableState& table = Table();
    if (table.NumBalls < 2) return 0;
    int16_t reds = 0;
    for (int i = 2; i <= Referee().NumReds + 1; ++i) {
        if (table.Ball(i).OnTable) ++reds;
    }
    return reds;
}

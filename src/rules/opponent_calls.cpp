#include "rules/opponent_calls.h"

namespace {

// Finds no pot and resets nothing.
class StandInOpponent : public OpponentCalls {
public:
    void ResetThinking() override {}
    // Leaves value untouched, so callers must test found before reading it.
    void ScoreCueBallSpot(PhysicsWorld&, int16_t, float, float&, bool& found) override { found = false; }
    void AutoPlaceCueBall() override {}
};

StandInOpponent g_standIn;
OpponentCalls* g_opponent = &g_standIn;

}  // namespace

OpponentCalls& Opponent() { return *g_opponent; }

void InstallOpponentCalls(OpponentCalls* opponent) {
    g_opponent = opponent ? opponent : &g_standIn;
}

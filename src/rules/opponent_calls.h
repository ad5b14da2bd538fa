#pragma once
// What the referee asks of the computer opponent, which sits above the
// rules and implements this; until one is installed a stand-in finds no pot,
// has nothing to reset and leaves the white where it lies.
#include <cstdint>

struct PhysicsWorld;

class OpponentCalls {
public:
    virtual ~OpponentCalls() = default;
    // Clears the computer's thinking flag and its commentary.
    virtual void ResetThinking() = 0;
    // Does the white, where it lies, have a pot on ball with a cut no thinner
    // than minCos? found tells; value gets the lowest candidate's score and
    // is left alone when there is none.
    virtual void ScoreCueBallSpot(PhysicsWorld& world, int16_t ball, float minCos, float& value, bool& found) = 0;
    // 9 Ball: the computer on turn places the white in hand where it chooses.
    virtual void AutoPlaceCueBall() = 0;
};

OpponentCalls& Opponent();
// nullptr restores the stand-in. The caller keeps ownership.
void InstallOpponentCalls(OpponentCalls* opponent);

#pragma once
// The computer's turn: one frame-loop call snapshots the game, lets the
// chooser of the game type search a shot by trials on the live table, shows
// the chosen cue moving into place and the power rising, and strikes as a
// person does; then carries out what was asked meanwhile (quit the turn, a
// new game, a replay, a retake).
#include <QString>

#include "physics/cue_pose.h"
#include "rules/opponent_calls.h"

struct PhysicsWorld;

void Computergo();
// The thinking flag and "Thinking..." as a new commentary line.
void ShowThinking();
// Clears the thinking flag and empties the commentary (nothing is redrawn).
void ResetThinking();
// A copy of from whose Tip is the interpolation of the two tips at t and
// whose Butt lies from.CueLength from that tip, towards the interpolated butt.
CuePose LerpCuePose(const CuePose& from, const CuePose& to, float t);
// The chosen pose carries no stroke (the chooser found none).
bool IsEmptyPose(const CuePose& pose);

// The computer as the referee asks it: the thinking reset, the pot test of
// the white where it lies and the placement of the white in hand.
class ComputerCalls : public OpponentCalls {
public:
    void ResetThinking() override { ::ResetThinking(); }
    void ScoreCueBallSpot(PhysicsWorld& world, int16_t ball, float minCos, float& value, bool& found) override;
    void AutoPlaceCueBall() override;
};

#pragma once
// The geometrically possible pots of a search: for one object ball and every
// pocket, a target point in the pocket, the cut, the object ball's way to the
// target and the cue ball's way to the contact position. The pots that pass
// go into a ClsPotlist, scored and kept in ascending order of score.
#include <cstdint>
#include <vector>

#include "platform/gfx/d3dx_types.h"
#include "physics/table_state.h"

struct PhysicsWorld;

struct PotCandidate {
    // Cue ball to its aim position plus object ball to the pocket target, metres.
    float Distance = 0;
    // The cue ball's aim position: the contact (ghost-ball) position moved one
    // more ball radius along the cue ball's path.
    Vec3 Position;
    int16_t Ball = 0;
    // Larger for a more valuable, nearer and straighter pot.
    float Score = 0;
};

class ClsPotlist {
public:
    // Entries 1..count.
    int16_t count = 0;

    float v(int i) const { return Entry(i).Score; }
    int16_t BallAt(int i) const { return Entry(i).Ball; }
    Vec3 PositionAt(int i) const { return Entry(i).Position; }
    const PotCandidate& Entry(int i) const;

    // Scores a candidate (value from balls, over weight) and inserts it after
    // every entry with an equal or lower score. weight 0 raises "Division by
    // zero" (11).
    void Add(int16_t ball, float distance, float cutCos, const Vec3& position, bool nearPocket,
             const std::array<BallRecord, MaxBalls + 1>& balls, int16_t weight);

private:
    std::vector<PotCandidate> entries_;
};

// Adds to list every pocket that ball can be potted into, played by ball
// cueBall with a cut no thinner than minCos (or, near the pocket, 0.05);
// found returns how many were added.
void EvaluatePotLine(PhysicsWorld& world, ClsPotlist& list, int16_t ball, float minCos, int16_t cueBall,
                     int16_t weight, int16_t& found);

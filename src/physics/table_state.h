#pragma once
// The table state: the pockets, the balls and the collision geometry of the
// table in play, handed whole to the collision code. The game context owns
// one and installs it; code reaches it through Table().
#include <array>
#include <cstdint>
#include <vector>

#include "foundation/shared_vector.h"
#include "physics/ball_record.h"
#include "physics/collision_strip.h"
#include "platform/gfx/d3dx_types.h"
#include "platform/system/program_error.h"

// One pocket of the table.
struct PocketRecord {
    // The pocket's bottom centre.
    Vec3 Centre;
    // The point to aim at on the pocket's rim; its z is the ball radius.
    Vec3 AimPoint;
    Vec3 SpareVector;
    float SpareSingle = 0;
    // 0.95 x the distance from the aim point to the centre's foot on z = 0.
    float CaptureRadius = 0;
    float CaptureRadiusSq = 0;
};

// The most balls a table holds; ball 0 is never used.
constexpr int MaxBalls = 30;

struct TableState {
    // Centre of the baulk line (the D's centre).
    Vec3 BaulkPoint;
    // Radius of the D.
    float DRadius = 0;
    // The two ends of the D.
    Vec3 YellowSpot;
    Vec3 GreenSpot;
    // Elements 1..n (element 0 unused).
    std::vector<PocketRecord> Pockets;
    // Ball 0 is not used; balls 1..NumBalls are in play, ball 1 the white.
    std::array<BallRecord, MaxBalls + 1> Balls{};
    int16_t NumBalls = 0;
    // Positions of every scene vertex, elements 1..n (element 0 unused); the
    // corners of the collision triangles index into it. Shared by copies of
    // the table until one changes it.
    SharedVector<Vec3> CollisionVertices;
    // Elements 1..m (element 0 unused); needed only while the zones are
    // built. Shared as the vertices are.
    SharedVector<CollisionStrip> CollisionStrips;

    // Ball index (0..30); any other index raises "Subscript out of range".
    BallRecord& Ball(int index) {
        if (index < 0 || index > MaxBalls) RaiseError(QStringLiteral("Subscript out of range"), 9);
        return Balls[static_cast<size_t>(index)];
    }
    const BallRecord& Ball(int index) const { return const_cast<TableState*>(this)->Ball(index); }
};

// The live world's table (physics/physics_world.h).
TableState& Table();

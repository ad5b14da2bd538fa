/*
 * Sweeps a copy of a ball through the table's zone to learn what it would meet, and judges from
 * that contact whether a floor holds it up. LetGoPastFloorEdge relies on FloorStillUnder, a 1 mm
 * FloorUnder, which calls SweepThroughTable.
 */
#include "physics/floor_support.h"

#include <cmath>

#include "physics/collision/cls_zone.h"
#include "physics/simulation_state.h"

namespace {

// A ball held on a floor stands 0.1 mm above it; it is let down this far to
// find the floor still under it.
constexpr float kFloorReach = 0.001f;
// The least upward part of a floor's normal.
constexpr float kFloorNormal = 0.9f;

}  // namespace

float FloorHeightAt(const Vec3& point) { return std::fabs(point.z) < kBedBand ? 0.0f : point.z; }

float SweepThroughTable(PhysicsWorld& w, const BallRecord& ball, const Vec3& from, const Vec3& step,
                        ContactRecord& met) {
    const ClsZone* zone = w.inPlay.Zone.get();
    if (!zone) return 1;
    BallRecord probe = ball;
    probe.Position = from;
    probe.RestingInPocket = false;
    probe.EventTime = 2;
    // Emptied so that entry 1 is this sweep's contact, not one copied from ball.
    probe.EventCount = 0;
    SimulationState& sim = w.simulation;
    const float kept = sim.EarliestFraction;
    // The shared fraction starts at 1, so a lower value afterwards means something was met within
    // the step.
    sim.EarliestFraction = 1;
    zone->check(w, probe, Vec3Add(from, step), 1, Vec3Normalize(step));
    const float t = sim.EarliestFraction;
    sim.EarliestFraction = kept;
    if (!(t < 1) || probe.EventCount < 1) return 1;
    met = probe.Contacts[1];
    return t;
}

bool FloorUnder(PhysicsWorld& w, const BallRecord& ball, float drop, Floor& floor) {
    ContactRecord c;
    const float t = SweepThroughTable(w, ball, ball.Position, MakeVec3(0, 0, -drop), c);
    // c is filled only when t is below 1, so t is tested first. A face sloping 30 degrees has
    // normal z 0.866 and is refused.
    if (t >= 1 || c.EdgeFlag || c.Normal.z <= kFloorNormal) return false;
    floor.height = c.Point.z;
    floor.normal = c.Normal;
    floor.material = c.MaterialIndex;
    return true;
}

bool FloorStillUnder(PhysicsWorld& w, const BallRecord& ball, Floor& floor) {
    return FloorUnder(w, ball, kFloorReach, floor);
}

void LetGoPastFloorEdge(PhysicsWorld& w, BallRecord& b) {
    Floor floor;
    if (!FloorStillUnder(w, b, floor)) b.Supported = false;
}

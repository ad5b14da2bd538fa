#include "physics/friction.h"

#include "foundation/profiler.h"
#include "foundation/vector_math.h"
#include "physics/floor_support.h"
#include "physics/physics_params.h"
#include "physics/referee_link.h"
#include "physics/surface_material.h"
#include "physics/table_state.h"

namespace {

// Of the friction impulse, this share goes into spin; the rest comes off
// the velocity.
constexpr float kSpinShare = 0.714f;
constexpr float kVelocityShare = 0.286f;
constexpr float kAirDensity = 1.225f;
constexpr float kDragCoefficient = 0.47f;
// A hard impact presses the ball against the surface at most this many
// times its weight.
constexpr float kImpactRatioCap = 3;
constexpr float kRollingResistance = 0.0075f;
constexpr float kSideSpinKeep = 0.99f;
// At the Master level a ball also loses a little top spin with its speed.
constexpr float kMasterSpinLoss = 0.000075f;
constexpr int16_t kMasterLevel = 5;
constexpr int32_t kBedMaterial = 1;

// v / length, where length is |v| already worked out: Vec3Normalize(v)
// without taking the length again.
Vec3 UnitOf(const Vec3& v, float length) {
    if (length == 0) return Vec3{};
    return MakeVec3(v.x / length, v.y / length, v.z / length);
}

}  // namespace

void DecayAccurate(PhysicsWorld& w, int16_t ball, BallRecord& b) {
    // Off the bed the ball rolls on the face under it, with its friction.
    Floor floor;
    if (OffTheBed(w, b) && FloorStillUnder(w, b, floor)) {
        Friction(w, ball, floor.normal, floor.material);
    } else {
        Friction(w, ball, MakeVec3(0, 0, 1), kBedMaterial);
    }
}

void Friction(PhysicsWorld& w, int16_t ball, const Vec3& normal, int32_t material) {
    ProfileScope profile(ProfileId::Friction);
    BallRecord& b = w.table.Ball(ball);
    const PhysicsParams& physics = w.physics;
    const float C = physics.CyclesPerSecond;
    const float R = physics.BallRadius;
    const float m = physics.BallMass;
    const Material& surface = SurfaceMaterial(material);
    const bool onBed = normal.z == 1;

    const float speed = Vec3Length(b.Velocity);
    // The velocity of the contact point due to spin, and the ball's own,
    // both within the surface.
    Vec3 W = Vec3Cross(b.Spin, normal);
    Vec3 v = b.Velocity;
    if (!onBed) {
        const Plane through{normal.x, normal.y, normal.z, 0};
        W = ProjectOntoPlane(W, through);
        v = ProjectOntoPlane(v, through);
    }
    const Vec3 S = Vec3Sub(v, W);
    const float s = Vec3Length(S);
    const Vec3 u = UnitOf(S, s);

    // How hard the ball presses on the surface, in weights.
    float r = 1;
    if (!(onBed && b.Supported)) {
        r = (-Vec3Dot(b.Velocity, normal) * C * C * m) / (m * 9.81f);
        if (r > kImpactRatioCap) r = kImpactRatioCap;
    }

    b.Sliding = true;
    float mu = surface.friction;
    if (b.AtRest) mu = mu * 2;
    float F = mu * r * (40 / C) * (1 - s / (20 / C));
    // Friction wanes as the slip grows and is gone at 20 m/s of it; it never
    // turns round and drives the slip (a hard screw shot would otherwise
    // spin up and fly off the table).
    if (F < 0) F = 0;
    if (F > s) {
        // All the sliding goes in this call.
        F = s;
        b.Sliding = false;
    }
    const float airDrag = (speed * C) * (speed * C) * kAirDensity * kDragCoefficient *
                          static_cast<float>(physics::kPi) * R * R / (C * m) * 1.2f;

    b.Spin = Vec3Add(b.Spin, Vec3Scale(Vec3Cross(normal, u), F * kSpinShare));
    b.Velocity = Vec3Sub(b.Velocity, Vec3Scale(u, F * kVelocityShare));

    const float k = (airDrag + (40 / C) * kRollingResistance) / C;
    const float spin = Vec3Length(b.Spin);
    if (spin > k * kSpinShare) {
        b.Spin = Vec3Sub(b.Spin, Vec3Scale(UnitOf(b.Spin, spin), k * kSpinShare));
        if (w.Referee().Level() == kMasterLevel) b.Spin.y = b.Spin.y - speed * C * kMasterSpinLoss;
    } else {
        b.Spin = Vec3{};
    }
    const float moving = Vec3Length(b.Velocity);
    if (moving > k * kVelocityShare) {
        b.Velocity = Vec3Sub(b.Velocity, Vec3Scale(UnitOf(b.Velocity, moving), k * kVelocityShare));
    } else {
        b.Velocity = Vec3{};
    }
    // The spin about the vertical axis fades.
    b.Spin.z = b.Spin.z * kSideSpinKeep * (40 / C);
}



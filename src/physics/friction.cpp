#include "physics/friction.h"

#include <cmath>

#include "foundation/profiler.h"
#include "foundation/vector_math.h"
#include "physics/floor_support.h"
#include "physics/lane_bits.h"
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

// The friction works on vectors in four lanes, x, y and z in lanes 0 to 2
// (lane 3 is carried along and never read): each lane makes the very
// operations of its component in the Vec3 arithmetic, so the same bits.
using Lanes = FloatLanes;

[[gnu::always_inline]] inline Lanes Splat(float s) { return Lanes{s, s, s, s}; }

[[gnu::always_inline]] inline void Put(Vec3& out, const Lanes& v) { out = MakeVec3(v[0], v[1], v[2]); }

// Vec3Cross: x = a.y b.z - a.z b.y, and so on round.
[[gnu::always_inline]] inline Lanes Cross(const Lanes& a, const Lanes& b) {
    return __builtin_shufflevector(a, a, 1, 2, 0, 3) * __builtin_shufflevector(b, b, 2, 0, 1, 3) -
           __builtin_shufflevector(a, a, 2, 0, 1, 3) * __builtin_shufflevector(b, b, 1, 2, 0, 3);
}

// Vec3Dot: the products summed x, y, then z.
[[gnu::always_inline]] inline float Dot(const Lanes& a, const Lanes& b) {
    const Lanes p = a * b;
    return p[0] + p[1] + p[2];
}

// std::sqrt's square root, without its call to set errno below zero. The
// instruction works in the register that holds the sum, so the sum does not
// first go through a general register to clear the lanes above it.
[[gnu::always_inline]] inline float Length(const Lanes& v) {
    float length = Dot(v, v);
#if defined(__SSE__)
    __asm__("sqrtss %0, %0" : "+x"(length));
#else
    length = std::sqrt(length);
#endif
    return length;
}

// v / length, where length is |v| already worked out: Vec3Normalize(v)
// without taking the length again.
[[gnu::always_inline]] inline Lanes UnitOf(const Lanes& v, float length) {
    if (length == 0) return Lanes{};
    return v / Splat(length);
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
    // The calls first, so that no vector in the work below is kept across one.
    const Material& surface = SurfaceMaterial(material);
    const bool master = w.Referee().Level() == kMasterLevel;
    const PhysicsParams& physics = w.physics;
    const float C = physics.CyclesPerSecond;
    const float R = physics.BallRadius;
    const float m = physics.BallMass;
    const bool onBed = normal.z == 1;

    const Lanes n = LanesOf(normal, 0);
    Lanes velocity = LanesOf(b.Velocity, 0);
    Lanes spin = LanesOf(b.Spin, 0);
    const float speed = Length(velocity);
    // The velocity of the contact point due to spin, and the ball's own,
    // both within the surface.
    Lanes W = Cross(spin, n);
    Lanes v = velocity;
    if (!onBed) {
        const Plane through{normal.x, normal.y, normal.z, 0};
        Vec3 w3, v3;
        Put(w3, W);
        Put(v3, v);
        W = LanesOf(ProjectOntoPlane(w3, through), 0);
        v = LanesOf(ProjectOntoPlane(v3, through), 0);
    }
    const Lanes S = v - W;
    const float s = Length(S);
    const Lanes u = UnitOf(S, s);

    // How hard the ball presses on the surface, in weights.
    float r = 1;
    if (!(onBed && b.Supported)) {
        r = (-Dot(velocity, n) * C * C * m) / (m * 9.81f);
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

    spin = spin + Cross(n, u) * Splat(F * kSpinShare);
    velocity = velocity - u * Splat(F * kVelocityShare);

    const float k = (airDrag + (40 / C) * kRollingResistance) / C;
    const float spinning = Length(spin);
    if (spinning > k * kSpinShare) {
        spin = spin - UnitOf(spin, spinning) * Splat(k * kSpinShare);
        if (master) spin[1] = spin[1] - speed * C * kMasterSpinLoss;
    } else {
        spin = Lanes{};
    }
    const float moving = Length(velocity);
    if (moving > k * kVelocityShare) {
        velocity = velocity - UnitOf(velocity, moving) * Splat(k * kVelocityShare);
    } else {
        velocity = Lanes{};
    }
    Put(b.Velocity, velocity);
    // The spin about the vertical axis fades.
    spin[2] = spin[2] * kSideSpinKeep * (40 / C);
    Put(b.Spin, spin);
}

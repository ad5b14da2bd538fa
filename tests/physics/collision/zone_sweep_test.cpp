#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/log.h"
#include "foundation/random.h"
#include "physics/collision/cls_zone.h"
#include "physics/physics_world.h"
#include "zone_fixture.h"

namespace {

constexpr float R = 0.03125f;

bool SameVec(const Vec3& a, const Vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

class ZoneSweepTest : public ::testing::Test {
protected:
    ZoneSweepTest() {
        table = EmptyTable();
        physics.BallRadius = R;
        physics.Maxd = 6.5f / 40;
        physics.gstep = 9.81f / 3200;
        InstallWorld(&world);
        sim.EarliestFraction = 1;
        ResetLogForTests();
    }
    ~ZoneSweepTest() override {
        InstallWorld(nullptr);
        ResetLogForTests();
    }

    // A ball at p with no event yet in this sub-step.
    static BallRecord BallAt(const Vec3& p, const Vec3& velocity = {}) {
        BallRecord b;
        b.Position = p;
        b.Velocity = velocity;
        b.EventTime = 2;
        return b;
    }

    // Sweeps ball by move through the tree.
    void Sweep(const ClsZone& zone, BallRecord& ball, const Vec3& move) {
        zone.check(world, ball, Vec3Add(ball.Position, move), 1, Vec3Normalize(move));
    }

    // A tree of one big triangle facing up at height z, material 3.
    std::unique_ptr<ClsZone> Floor(float z = 0) {
        AddTriangle(table, {-1, -1, z}, {1, -1, z}, {-1, 1, z}, 3);
        return BuildZones(table, Box({-1, -1, z}, {1, 1, z}));
    }

    PhysicsWorld world;
    PhysicsParams& physics = world.physics;
    SimulationState& sim = world.simulation;
    // The table the zones are built from is the world's, as in play.
    TableState& table = world.table;
};

TEST_F(ZoneSweepTest, BallFallingOntoAFaceMeetsItWhenItsLowestPointTouches) {
    const auto zone = Floor();
    BallRecord ball = BallAt({-0.5f, -0.5f, 0.05f});
    Sweep(*zone, ball, {0, 0, -0.1f});

    EXPECT_FLOAT_EQ(sim.EarliestFraction, 0.1875f);
    EXPECT_EQ(ball.EventTime, sim.EarliestFraction);
    ASSERT_EQ(ball.EventCount, 1);
    const ContactRecord& c = ball.Contacts[1];
    EXPECT_FALSE(c.EdgeFlag);
    EXPECT_FALSE(c.CueContact);
    EXPECT_EQ(c.OtherBall, 0);
    EXPECT_EQ(c.MaterialIndex, 3);
    EXPECT_EQ(c.PlaneIndex, 1);
    EXPECT_EQ(c.TriangleIndex, 1);
    EXPECT_TRUE(SameVec(c.Normal, {0, 0, 1}));
    // Directly below the centre, on the plane.
    EXPECT_EQ(c.Point.x, -0.5f);
    EXPECT_EQ(c.Point.y, -0.5f);
    EXPECT_NEAR(c.Point.z, 0, 1e-7);
}

TEST_F(ZoneSweepTest, BallRollingLevelOnTheBedGetsNoBedContact) {
    const auto zone = Floor();
    for (const float z : {R + 0.0001f, R, 0.02f}) {
        SCOPED_TRACE(z);
        sim.EarliestFraction = 1;
        BallRecord ball = BallAt({-0.5f, -0.5f, z});
        Sweep(*zone, ball, {0.1f, 0.05f, 0});
        EXPECT_EQ(sim.EarliestFraction, 1);
        EXPECT_EQ(ball.EventCount, 0);
        EXPECT_EQ(ball.EventTime, 2);
    }
}

TEST_F(ZoneSweepTest, BallAlreadyNearerThanItsRadiusTouchesTheFaceNowWhenMovingIn) {
    // Left a hair inside the face by rounding or by gravity added after its
    // last move, a ball going on into the face meets it at once; one moving
    // off or along it meets nothing.
    const auto zone = Floor();
    struct Case {
        const char* name;
        float z;
        Vec3 move;
        bool hit;
    };
    const Case cases[] = {
        {"a hair inside, sinking", R - 0.00002f, {0.01f, 0, -0.004f}, true},
        {"a millimetre inside, sinking", R - 0.001f, {0, 0, -0.01f}, true},
        {"a hair inside, rising", R - 0.00002f, {0.01f, 0, 0.004f}, false},
        {"a hair inside, level", R - 0.00002f, {0.01f, 0, 0}, false},
        {"centre behind the face", -0.01f, {0, 0, -0.01f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.EarliestFraction = 1;
        BallRecord ball = BallAt({-0.5f, -0.5f, c.z});
        Sweep(*zone, ball, c.move);
        EXPECT_EQ(ball.EventCount, c.hit ? 1 : 0);
        EXPECT_EQ(sim.EarliestFraction, c.hit ? 0 : 1);
        if (c.hit) EXPECT_TRUE(SameVec(ball.Contacts[1].Normal, {0, 0, 1}));
    }
}

TEST_F(ZoneSweepTest, FacesAreStruckOnlyFromTheSideTheyFace) {
    const auto zone = Floor();
    BallRecord below = BallAt({-0.5f, -0.5f, -0.05f});
    Sweep(*zone, below, {0, 0, 0.1f});
    EXPECT_EQ(below.EventCount, 0);
    EXPECT_EQ(sim.EarliestFraction, 1);
}

TEST_F(ZoneSweepTest, EachFaceIsStruckFromItsFrontWhateverLiesInItsPlane) {
    // A wall in x = 0 facing -x above a lip in the same plane facing +x (a
    // pocket's leather over the lip below it), filed in either order: a ball
    // from each side strikes the face that looks at it, with that face's
    // normal and material, and passes the back of the other.
    struct Shot {
        Vec3 from, move;
        int32_t material;  // 0: no contact
        float normalX;
    };
    const Shot shots[] = {
        {{-0.1f, 0.3f, 0.6f}, {0.1f, 0, 0}, 1, -1},  // at the wall's front
        {{0.1f, 0.3f, 0.2f}, {-0.1f, 0, 0}, 2, 1},   // at the lip's front
        {{0.1f, 0.3f, 0.6f}, {-0.1f, 0, 0}, 0, 0},   // at the wall's back
        {{-0.1f, 0.3f, 0.2f}, {0.1f, 0, 0}, 0, 0},   // at the lip's back
    };
    for (bool wallFirst : {true, false}) {
        table = EmptyTable();
        // Their edges lie out of the balls' reach.
        auto wall = [&] { AddTriangle(table, {0, -1, 0.45f}, {0, -1, 2.45f}, {0, 1, 0.45f}, 1); };
        auto lip = [&] { AddTriangle(table, {0, 1, 0.35f}, {0, -1, 0.35f}, {0, 1, -1.65f}, 2); };
        if (wallFirst) {
            wall();
            lip();
        } else {
            lip();
            wall();
        }
        const auto zone = BuildZones(table, Box({-1, -1, -1.65f}, {1, 1, 2.45f}));
        for (const Shot& shot : shots) {
            SCOPED_TRACE(testing::Message() << (wallFirst ? "wall first, " : "lip first, ")
                                            << "from " << shot.from.x << ", " << shot.from.z);
            sim.EarliestFraction = 1;
            BallRecord ball = BallAt(shot.from);
            Sweep(*zone, ball, shot.move);
            if (shot.material == 0) {
                EXPECT_EQ(ball.EventCount, 0);
                continue;
            }
            ASSERT_EQ(ball.EventCount, 1);
            const ContactRecord& c = ball.Contacts[1];
            EXPECT_FALSE(c.EdgeFlag);
            EXPECT_EQ(c.MaterialIndex, shot.material);
            EXPECT_TRUE(SameVec(c.Normal, {shot.normalX, 0, 0}));
            EXPECT_FLOAT_EQ(sim.EarliestFraction, (0.1f - R) / 0.1f);
        }
    }
}

TEST_F(ZoneSweepTest, AFaceWinsATieWithAnEarlierEventOfTheSameFraction) {
    const auto zone = Floor();
    BallRecord first = BallAt({-0.5f, -0.5f, 0.05f});
    Sweep(*zone, first, {0, 0, -0.1f});
    const float t = sim.EarliestFraction;

    // Another ball's contact was found at exactly that fraction.
    BallRecord ball = BallAt({-0.5f, -0.5f, 0.05f});
    ball.EventTime = t;
    ball.EventCount = 1;
    ball.Contacts[1].OtherBall = 7;
    sim.EarliestFraction = t;
    Sweep(*zone, ball, {0, 0, -0.1f});
    ASSERT_EQ(ball.EventCount, 1);
    EXPECT_EQ(ball.Contacts[1].OtherBall, 0);
    EXPECT_EQ(ball.Contacts[1].TriangleIndex, 1);
    EXPECT_EQ(sim.EarliestFraction, t);

    // An earlier event keeps the face out.
    BallRecord late = BallAt({-0.5f, -0.5f, 0.05f});
    sim.EarliestFraction = t / 2;
    Sweep(*zone, late, {0, 0, -0.1f});
    EXPECT_EQ(late.EventCount, 0);
}

TEST_F(ZoneSweepTest, BallGrazingAHotEdgeGetsAnEdgeContactNormalToTheEdge) {
    // Corners 1 (0,0,0), 2 (1,0,0), 3 (0,1,0): edge 3 runs from vertex 3 to
    // vertex 1 along x = 0. The ball passes 2 cm above the plane, too low to
    // clear the edge, and never meets the face.
    AddTriangle(table, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 4);
    const auto zone = BuildZones(table, Box({0, 0, 0}, {1, 1, 0}));
    ASSERT_EQ(zone->CollisionPlane(1).triangle(1).HOTEDGES, 3);

    BallRecord ball = BallAt({-0.1f, 0.5f, 0.02f});
    Sweep(*zone, ball, {0.2f, 0, 0});
    ASSERT_EQ(ball.EventCount, 1);
    const ContactRecord& c = ball.Contacts[1];
    EXPECT_TRUE(c.EdgeFlag);
    EXPECT_EQ(c.EdgeStart, 3);
    EXPECT_EQ(c.EdgeEnd, 1);
    EXPECT_EQ(c.MaterialIndex, 4);
    EXPECT_EQ(c.OtherBall, 0);
    // Reached when the centre is R from the edge's line.
    const float reach = std::sqrt(R * R - 0.02f * 0.02f);
    EXPECT_NEAR(sim.EarliestFraction, (0.1f - reach) / 0.2f, 1e-5);
    EXPECT_EQ(ball.EventTime, sim.EarliestFraction);
    EXPECT_NEAR(c.Point.x, 0, 1e-6);
    EXPECT_NEAR(c.Point.y, 0.5f, 1e-6);
    EXPECT_NEAR(c.Point.z, 0, 1e-6);
    EXPECT_NEAR(c.EdgeCentre.x, -reach, 1e-5);
    EXPECT_EQ(c.EdgeCentre.z, 0.02f);
    // From the edge to the centre, at right angles to the edge.
    EXPECT_NEAR(c.Normal.y, 0, 1e-6);
    EXPECT_NEAR(Vec3Length(c.Normal), 1, 1e-6);
    EXPECT_NEAR(c.Normal.x, -reach / R, 1e-4);
    EXPECT_NEAR(c.Normal.z, 0.02f / R, 1e-4);

    // The same edge at exactly an event's fraction records nothing.
    const float t = sim.EarliestFraction;
    BallRecord tied = BallAt({-0.1f, 0.5f, 0.02f});
    tied.EventTime = t;
    tied.EventCount = 1;
    tied.Contacts[1].OtherBall = 5;
    Sweep(*zone, tied, {0.2f, 0, 0});
    EXPECT_EQ(tied.EventCount, 1);
    EXPECT_EQ(tied.Contacts[1].OtherBall, 5);
    EXPECT_FALSE(tied.Contacts[1].EdgeFlag);
}

TEST_F(ZoneSweepTest, AnEdgeBeyondTheEndOfThePathIsMetWhereTheBallReachesIt) {
    // The edge along x = 0 of the grazing test, in a zone that holds the
    // whole path, and a small triangle of the same plane far to the side
    // that brings the plane's box near the path. The ball, 2 cm above the
    // plane, reaches the edge's line with its centre 0.024 short of it, and
    // its path ends before the edge's box: within the radius of it, or, for
    // a sweep looking up to fraction 2, farther still.
    AddTriangle(table, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 4);
    AddTriangle(table, {-0.07f, 0.8f, 0}, {-0.02f, 0.8f, 0}, {-0.07f, 0.9f, 0}, 4);
    const auto zone = BuildZones(table, Box({-0.2f, 0, 0}, {1, 1, 0}));
    const float reach = std::sqrt(R * R - 0.02f * 0.02f);
    struct Case {
        float move;
        float earliest;
        const char* name;
    };
    for (const Case& c : {Case{0.09f, 1, "the path ends 1 cm short of the edge"},
                          Case{0.04f, 2, "the path ends 6 cm short of the edge, met at fraction 1.9"}}) {
        SCOPED_TRACE(c.name);
        sim.EarliestFraction = c.earliest;
        BallRecord ball = BallAt({-0.1f, 0.5f, 0.02f});
        Sweep(*zone, ball, {c.move, 0, 0});
        ASSERT_EQ(ball.EventCount, 1);
        EXPECT_TRUE(ball.Contacts[1].EdgeFlag);
        EXPECT_NEAR(sim.EarliestFraction, (0.1f - reach) / c.move, 1e-4);
    }
}

TEST_F(ZoneSweepTest, BallFallingOntoAFaceBelowTheBedSettlesInThePocket) {
    const auto zone = Floor(-0.1f);
    BallRecord ball = BallAt({-0.5f, -0.5f, -0.04f}, {0.01f, 0.02f, -0.05f});
    Sweep(*zone, ball, ball.Velocity);
    EXPECT_TRUE(ball.RestingInPocket);
    EXPECT_EQ(ball.Velocity.x, 0);
    EXPECT_EQ(ball.Velocity.y, 0);
    EXPECT_EQ(ball.Velocity.z, -0.05f);
    EXPECT_EQ(ball.EventCount, 0);
    EXPECT_EQ(sim.EarliestFraction, 1);
}

TEST_F(ZoneSweepTest, NothingChangesForABallInAPocketOrASubStepAtZero) {
    const auto zone = Floor();
    BallRecord resting = BallAt({-0.5f, -0.5f, 0.05f});
    resting.RestingInPocket = true;
    Sweep(*zone, resting, {0, 0, -0.1f});
    EXPECT_EQ(resting.EventCount, 0);
    EXPECT_EQ(sim.EarliestFraction, 1);

    sim.EarliestFraction = 0;
    BallRecord ball = BallAt({-0.5f, -0.5f, 0.05f});
    Sweep(*zone, ball, {0, 0, -0.1f});
    EXPECT_EQ(ball.EventCount, 0);
    EXPECT_EQ(sim.EarliestFraction, 0);
}

TEST_F(ZoneSweepTest, ZonesOutOfReachOfTheBallAreSkipped) {
    const auto zone = Floor();
    // More than Maxd + R above the box: not even looked at, though the move
    // would cross the face.
    BallRecord ball = BallAt({-0.5f, -0.5f, 0.25f});
    Sweep(*zone, ball, {0, 0, -0.5f});
    EXPECT_EQ(ball.EventCount, 0);
}

TEST_F(ZoneSweepTest, HitEdgeFindsNothingForABallRollingAlongAnEdgeFarFromIt) {
    // From a mid-frame stroke: a ball rolling along a cushion 15 cm from the
    // cushion's edge, its path all but parallel to it. The edge line's
    // equation is then mostly rounding; the touch it gave at once, 15 cm
    // away, ended the ball's sub-step for nothing.
    const Vec3 start{0x1.ae6deep+0f, 0x1.7c955p-1f, 0x1.00d1b8p-5f};
    const Vec3 move{-0x1.190fp-7f, 0x1p-22f, 0};
    const Vec3 A{0x1.a99e98p+0f, 0x1.c72b04p-1f, 0x1.47ae14p-5f};
    const Vec3 B{0x1.aebd5p+0f, 0x1.c72b04p-1f, 0x1.47ae14p-5f};
    float tmax = 1;
    Vec3 point{9, 9, 9};
    EXPECT_FALSE(HitEdge(start, move, 0x1p-5f, A, B, tmax, point));
    EXPECT_EQ(tmax, 1);
    // Within reach of the edge and closing in on it, a ball touches it at once.
    const Vec3 near{start.x, A.y - 0.02f, A.z};
    EXPECT_TRUE(HitEdge(near, {move.x, 0.001f, 0}, 0x1p-5f, A, B, tmax, point));
    EXPECT_EQ(tmax, 0);
}

TEST_F(ZoneSweepTest, HitEdgeSweepsTheEdgeAndTheSphereAroundItsStartOnly) {
    // The edge runs from A (0, -1, 0) to B (0, 1, 0); the sphere's radius is 0.25.
    const Vec3 A{0, -1, 0};
    const Vec3 B{0, 1, 0};
    struct Case {
        const char* name;
        Vec3 start;
        Vec3 move;
        float tmax;
        bool hit;
        float t;
        Vec3 point;
    };
    const Case cases[] = {
        {"across the middle", {-0.5f, 0, 0}, {1, 0, 0}, 1, true, 0.25f, {0, 0, 0}},
        {"at exactly tmax", {-0.5f, 0, 0}, {1, 0, 0}, 0.25f, false, 0, {}},
        {"too short a move", {-0.5f, 0, 0}, {0.2f, 0, 0}, 1, false, 0, {}},
        {"beyond the end B", {-0.5f, 1.1f, 0}, {1, 0, 0}, 1, false, 0, {}},
        {"beyond the start A", {-0.5f, -1.1f, 0}, {1, 0, 0}, 1, true,
         0.5f - std::sqrt(0.0525f), {0, -1, 0}},
        {"along the edge into A", {-0.1f, -2, 0}, {0, 1, 0}, 1, true,
         1 - std::sqrt(0.0525f), {0, -1, 0}},
        // Within reach of the edge at the start: touching it now when
        // closing in, nothing when moving off.
        {"already touching, closing in", {-0.1f, 0, 0}, {1, 0, 0}, 1, true, 0, {0, 0, 0}},
        {"already touching, moving off", {0.1f, 0, 0}, {1, 0, 0}, 1, false, 0, {}},
        // Beside the line past A, within reach of the line but not of A:
        // the sphere around A is still met.
        {"beside the line past A", {-0.1f, -1.3f, 0}, {0.05f, 0.2f, 0}, 1, true,
         (0.13f - std::sqrt(0.010525f)) / 0.085f, {0, -1, 0}},
        {"already touching A, closing in", {-0.1f, -1.1f, 0}, {0.05f, 0.2f, 0}, 1, true, 0, {0, -1, 0}},
        {"not moving", {-0.5f, 0, 0}, {0, 0, 0}, 1, false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float tmax = c.tmax;
        Vec3 point{9, 9, 9};
        EXPECT_EQ(HitEdge(c.start, c.move, 0.25f, A, B, tmax, point), c.hit);
        if (c.hit) {
            EXPECT_NEAR(tmax, c.t, 1e-6);
            EXPECT_NEAR(point.x, c.point.x, 1e-6);
            EXPECT_NEAR(point.y, c.point.y, 1e-6);
            EXPECT_NEAR(point.z, c.point.z, 1e-6);
        } else {
            EXPECT_EQ(tmax, c.tmax);
            EXPECT_TRUE(SameVec(point, {9, 9, 9}));
        }
    }
}

TEST_F(ZoneSweepTest, CastSegmentGivesTheFreeFractionOfTheLine) {
    const auto zone = Floor();
    EXPECT_EQ(zone->CastSegment(world, {{-0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, -0.5f}}, 1), 0.5f);
    EXPECT_EQ(sim.EarliestFraction, 0.5f);

    // Parallel to every plane, or ending short of it: what the caller set.
    for (const Segment seg : {Segment{{-0.5f, -0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}},
                              Segment{{-0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, 0.1f}}}) {
        sim.EarliestFraction = 0.7f;
        EXPECT_EQ(zone->CastSegment(world, seg, 1), 0.7f);
    }
    // Crossing the plane outside the triangle.
    sim.EarliestFraction = 1;
    EXPECT_EQ(zone->CastSegment(world, {{0.9f, 0.9f, 0.5f}, {0.9f, 0.9f, -0.5f}}, 1), 1);
}

TEST_F(ZoneSweepTest, PickTrianglesListsEveryTriangleUnderTheRay) {
    AddTriangle(table, {-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, 1);
    AddTriangle(table, {-1, -1, -0.5f}, {1, -1, -0.5f}, {-1, 1, -0.5f}, 2);
    AddTriangle(table, {0.5f, 0.5f, 0}, {0.9f, 0.5f, 0}, {0.5f, 0.9f, 0}, 3);
    const auto zone = BuildZones(table, Box({-1, -1, -0.5f}, {1, 1, 0}));

    zone->PickTriangles({{-0.5f, -0.5f, 1}, {-0.5f, -0.5f, 0.9f}}, true, world);
    ASSERT_EQ(sim.PickedTriangleCount, 2);
    EXPECT_EQ(sim.PickedTriangles[1]->MaterialIndex, 1);
    EXPECT_EQ(sim.PickedTriangles[2]->MaterialIndex, 2);

    // A ray that misses the box: first empties the list, otherwise it stays.
    const Segment away{{5, 5, 1}, {6, 6, 1}};
    zone->PickTriangles(away, false, world);
    EXPECT_EQ(sim.PickedTriangleCount, 2);
    zone->PickTriangles(away, true, world);
    EXPECT_EQ(sim.PickedTriangleCount, 0);
}

TEST_F(ZoneSweepTest, PickedListGrowsByTenWhenFull) {
    for (int k = 0; k < 12; ++k) AddSmallTriangle(table, 0, 0, 0.5f, k + 1, -0.01f * k);
    const auto zone = BuildZones(table, Box({0, 0, -0.2f}, {0.5f, 0.5f, 0}));
    zone->PickTriangles({{0.1f, 0.1f, 1}, {0.1f, 0.1f, 0}}, true, world);
    EXPECT_EQ(sim.PickedTriangleCount, 12);
    EXPECT_EQ(sim.PickedTriangles.size(), 21u);
}

}  // namespace

// A ball's shortlist leaves out only what the whole tree's walk finds
// nothing in: a ball wandering over a field of small raised and sunk faces,
// walls and edges meets the same faces and edges at the same fractions
// through its shortlist as through the whole tree, while the list is kept
// between sweeps, made again when the path leaves its box, and when the
// tree is replaced by another.
TEST_F(ZoneSweepTest, AShortlistFindsWhatTheWholeTreeFinds) {
    const auto field = [&](float lift) {
        table = EmptyTable();
        for (int row = 0; row < 12; ++row) {
            for (int column = 0; column < 12; ++column) {
                const float x = -0.6f + 0.1f * column, y = -0.6f + 0.1f * row;
                const float z = ((row * 7 + column * 3) % 5) * lift - lift;
                AddSmallTriangle(table, x, y, 0.1f, 1 + (row + column) % 3, z);
                AddTriangle(table, {x + 0.1f, y, z}, {x + 0.1f, y + 0.1f, z}, {x, y + 0.1f, z}, 2);
                // A short wall along some of the cells' edges, facing -x.
                if ((row + 2 * column) % 4 == 0)
                    AddTriangle(table, {x, y, z}, {x, y + 0.1f, z + 0.05f}, {x, y + 0.1f, z}, 3);
            }
        }
        return BuildZones(table, Box({-0.7f, -0.7f, -0.2f}, {0.7f, 0.7f, 0.2f}));
    };
    const auto expectSame = [](const BallRecord& a, const BallRecord& b, float fa, float fb) {
        EXPECT_EQ(fa, fb);
        EXPECT_EQ(a.EventTime, b.EventTime);
        ASSERT_EQ(a.EventCount, b.EventCount);
        EXPECT_EQ(a.RestingInPocket, b.RestingInPocket);
        EXPECT_TRUE(SameVec(a.Velocity, b.Velocity));
        for (int k = 1; k <= a.EventCount; ++k) {
            const ContactRecord& p = a.Contacts[static_cast<size_t>(k)];
            const ContactRecord& q = b.Contacts[static_cast<size_t>(k)];
            EXPECT_TRUE(SameVec(p.Normal, q.Normal));
            EXPECT_TRUE(SameVec(p.Point, q.Point));
            EXPECT_EQ(p.EdgeFlag, q.EdgeFlag);
            EXPECT_EQ(p.PlaneIndex, q.PlaneIndex);
            EXPECT_EQ(p.TriangleIndex, q.TriangleIndex);
            EXPECT_EQ(p.EdgeStart, q.EdgeStart);
            EXPECT_EQ(p.EdgeEnd, q.EdgeEnd);
            EXPECT_EQ(p.MaterialIndex, q.MaterialIndex);
        }
    };

    RandomSource rng(7);
    ZoneShortlist near;
    // Sweeps ball by move through the whole tree and through its shortlist,
    // which must find the same, and moves it on to where the sweep lets it
    // go, kept over the field; whether it met anything.
    const auto sweepBoth = [&](const ClsZone& zone, BallRecord& ball, const Vec3& move) {
        ball.Velocity = move;
        ball.EventTime = 2;
        ball.EventCount = 0;
        ball.RestingInPocket = false;
        const Vec3 finish = Vec3Add(ball.Position, move);
        BallRecord whole = ball;
        sim.EarliestFraction = 1;
        zone.check(world, whole, finish, 1, Vec3Normalize(move));
        const float wholeFraction = sim.EarliestFraction;
        BallRecord listed = ball;
        sim.EarliestFraction = 1;
        zone.check(world, listed, finish, near);
        expectSame(whole, listed, wholeFraction, sim.EarliestFraction);
        ball.Position = Vec3Add(ball.Position, Vec3Scale(move, wholeFraction * 0.98f));
        ball.Position.x = std::clamp(ball.Position.x, -0.55f, 0.55f);
        ball.Position.y = std::clamp(ball.Position.y, -0.55f, 0.55f);
        ball.Position.z = std::clamp(ball.Position.z, R - 0.02f, R + 0.08f);
        return whole.EventCount > 0;
    };
    int contacts = 0;
    for (const float lift : {0.02f, 0.035f}) {
        // The second field is a new tree under the same shortlist.
        const auto zone = field(lift);
        BallRecord ball = BallAt({0, 0, R + 0.03f});
        for (int step = 0; step < 400; ++step) {
            SCOPED_TRACE(testing::Message() << "lift " << lift << " step " << step);
            const Vec3 move{(rng.Rnd() - 0.5f) * 0.12f, (rng.Rnd() - 0.5f) * 0.12f, (rng.Rnd() - 0.6f) * 0.05f};
            contacts += sweepBoth(*zone, ball, move);
        }
    }
    // The walk met something often enough to show.
    EXPECT_GT(contacts, 100);

    // A floor of two triangles over shared corners (no edge between them),
    // with raised tiles and walls scattered over it.
    const auto plain = [&] {
        table = EmptyTable();
        const int16_t corner = AddVertex(table, {-0.7f, -0.7f, 0});
        AddVertex(table, {0.7f, -0.7f, 0});
        AddVertex(table, {-0.7f, 0.7f, 0});
        AddVertex(table, {0.7f, 0.7f, 0});
        AddStrip(table, {corner, static_cast<int16_t>(corner + 1), static_cast<int16_t>(corner + 2),
                         static_cast<int16_t>(corner + 3)},
                 false, 2);
        for (int k = 0; k < 6; ++k) {
            const float x = -0.45f + 0.17f * k, y = k % 2 == 0 ? -0.3f : 0.25f;
            AddSmallTriangle(table, x, y, 0.08f, 1, 0.02f);
            AddTriangle(table, {y, x, 0}, {y, x + 0.1f, 0.05f}, {y, x + 0.1f, 0}, 3);
        }
        return BuildZones(table, Box({-0.7f, -0.7f, -0.2f}, {0.7f, 0.7f, 0.2f}));
    };

    // Level paths, rolling on the faces and at heights between them, over
    // the field of steps and over the plain: where the list finds nothing
    // within reach it is not walked, and a level path that meets a wall or
    // an edge still meets it.
    std::unique_ptr<ClsZone> zone;
    int levelContacts = 0, passedOver = 0;
    BallRecord ball = BallAt({0, 0, R});
    for (int step = 0; step < 3000; ++step) {
        SCOPED_TRACE(testing::Message() << "level step " << step);
        if (step % 1500 == 0) zone = step == 0 ? field(0.02f) : plain();
        const float angle = rng.Rnd() * 6.2831853f, length = rng.Rnd() * 0.06f;
        // Every third path rises or falls: the faces a level path passes
        // over are still met by one that drops onto them.
        const float drop = step % 3 == 2 ? (rng.Rnd() - 0.6f) * 0.05f : 0;
        const Vec3 move{std::cos(angle) * length, std::sin(angle) * length, drop};
        // On one of the faces' heights, or between two.
        if (step % 50 == 0) ball.Position.z = (static_cast<int>(rng.Rnd() * 9) - 2) * 0.01f + R;
        const Vec3 finish = Vec3Add(ball.Position, move);
        const Vec3 low{std::min(ball.Position.x, finish.x), std::min(ball.Position.y, finish.y),
                       std::min(ball.Position.z, finish.z)};
        const Vec3 high{std::max(ball.Position.x, finish.x), std::max(ball.Position.y, finish.y),
                        std::max(ball.Position.z, finish.z)};
        levelContacts += sweepBoth(*zone, ball, move);
        passedOver += drop == 0 && near.Quiet(low, high);
    }
    EXPECT_GT(levelContacts, 100);
    EXPECT_GT(passedOver, 100);
}

// Segments raised step by step over the shipped start table, as the cue is
// lifted clear of it: cast through the list made once for the segment, each
// height crosses the table just when the cast through the whole tree does,
// and a height that crosses nothing leaves the fraction at 1. The list's
// cast reports what the whole tree's does.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "foundation/log.h"
#include "foundation/random.h"
#include "physics/collision/cls_zone.h"
#include "physics/collision/zone_fixture.h"
#include "physics/physics_world.h"
#include "physics/segment_cast.h"
#include "support/start_table_shots.h"
#include "table_load_fixture.h"

namespace {

uint32_t Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

class SegmentCastListTest : public ::testing::Test, protected TableLoadFixture {
protected:
    SegmentCastListTest() {
        EXPECT_TRUE(start_table::CopyBuiltTable(QStringLiteral(FELTMARK_BUILT_DATA_DIR "/"), folders.programFolder));
    }
    void SetUp() override { ASSERT_TRUE(start_table::Load(folders.programFolder)); }

    const ClsZone& Root() const { return *ctx.inPlay.Zone; }

    // A cue's length from anywhere over the table's box (the cushions and
    // pockets included) at a height z..z + span, in any direction, its far
    // end rise higher.
    Segment CueOverTable(RandomSource& rng, float z, float span, float rise) {
        const ClsExtents& box = Root().extents;
        const Vec3 start{box.XMin + rng.Rnd() * (box.XMax - box.XMin), box.YMin + rng.Rnd() * (box.YMax - box.YMin),
                         z + span * rng.Rnd()};
        const float angle = rng.Rnd() * 6.2831853f;
        return {start, {start.x + 1.6f * std::cos(angle), start.y + 1.6f * std::sin(angle), start.z + rise}};
    }

    // Whether seg crosses the table through listed just when it does through
    // the whole tree, leaving the fraction at 1 when it crosses nothing and,
    // with sameFraction, always where the whole tree's cast does; counts
    // the outcome.
    testing::AssertionResult CastsAsTheWholeTree(SegmentCastList& listed, const Segment& seg, bool sameFraction) {
        SimulationState& sim = ctx.simulation;
        sim.EarliestFraction = 1;
        const float whole = Root().CastSegment(Live(), seg, 1);
        sim.EarliestFraction = 1;
        const bool crosses = listed.Crosses(Live(), seg);
        (whole < 1 ? crossed : clear)++;
        if (crosses != (whole < 1)) return testing::AssertionFailure() << "crosses " << crosses;
        if ((sameFraction || whole == 1) && Bits(sim.EarliestFraction) != Bits(whole))
            return testing::AssertionFailure() << sim.EarliestFraction << " for " << whole;
        return testing::AssertionSuccess();
    }

    int crossed = 0, clear = 0;
};

TEST_F(SegmentCastListTest, EveryHeightCastsAsTheWholeTree) {
    RandomSource rng(5);
    // Cue-like segments, level, rising or falling to the butt, each raised
    // in 1 mm steps.
    for (int n = 0; n < 300; ++n) {
        SCOPED_TRACE(n);
        const float rise = n % 3 == 0 ? 0 : n % 3 == 1 ? 0.3f * rng.Rnd() : -0.05f * rng.Rnd();
        const Segment seg = CueOverTable(rng, -0.01f, 0.07f, rise);
        SegmentCastList listed(Root(), seg, ctx.table);
        Vec3 lift;
        for (int step = 0; step < 80; ++step) {
            const Segment raised{Vec3Add(seg.start, lift), Vec3Add(seg.end, lift)};
            ASSERT_TRUE(CastsAsTheWholeTree(listed, raised, false)) << "step " << step;
            lift.z = lift.z + 0.001f;
        }
    }
    // Both outcomes are compared many times over.
    EXPECT_GT(crossed, 1000);
    EXPECT_GT(clear, 1000);
}

TEST_F(SegmentCastListTest, EveryTiltCastsAsTheWholeTree) {
    RandomSource rng(6);
    // Cues tilted about a spot near the tip, as a cue is tilted over an
    // obstacle: the butt raised in 4 mm steps until upright, the tip drawn
    // back from the spot along the cue; each step cast through the list made
    // for the cue before the tilt.
    for (int n = 0; n < 100; ++n) {
        SCOPED_TRACE(n);
        const Segment cue = CueOverTable(rng, 0.01f, 0.05f, 0.1f * rng.Rnd());
        const Vec3 spot = cue.start;
        const float draw = 0.3f * rng.Rnd();
        SegmentCastList listed(Root(), cue, ctx.table, 0.001f);
        for (float rise = 0.004f; rise <= 1.6f; rise += 0.004f) {
            const Vec3 u = Vec3Normalize(Vec3Sub(spot, Vec3Add(cue.end, Vec3{0, 0, rise})));
            const Vec3 tip = Vec3Sub(spot, Vec3Scale(u, draw));
            ASSERT_TRUE(CastsAsTheWholeTree(listed, {tip, Vec3Sub(tip, Vec3Scale(u, 1.6f))}, true)) << "rise " << rise;
        }
    }
    EXPECT_GT(crossed, 300);
    EXPECT_GT(clear, 300);
}

// A segment rising through a floor to end exactly on a face above it (a
// crossing at the very end, reported), with or without a face of no
// material below the floor, which is found after the floor but nearer the
// start (reported too): the list's cast reports what the whole tree's does,
// at the first height and again with the face found before tried first. Its
// reports alone are made just when a face test could report nothing, and
// are the same.
TEST(SegmentCastListReportTest, TheListReportsAsTheWholeTree) {
    for (const bool unnamedMaterial : {false, true}) {
        SCOPED_TRACE(unnamedMaterial);
        PhysicsWorld world;
        world.physics.BallRadius = 0.03125f;
        TableState& table = world.table;
        table = EmptyTable();
        AddTriangle(table, {-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, 3);
        AddTriangle(table, {-1, -1, 0.25f}, {1, -1, 0.25f}, {-1, 1, 0.25f}, 3);
        if (unnamedMaterial) AddTriangle(table, {-1, -1, -0.01f}, {1, -1, -0.01f}, {-1, 1, -0.01f}, 0);
        const auto root = BuildZones(table, Box({-1, -1, -0.01f}, {1, 1, 0.25f}));
        const Segment seg{{-0.5f, -0.5f, -0.02f}, {-0.5f, -0.5f, 0.25f}};
        const auto reports = [&](const std::function<bool()>& cast, bool made = true) {
            ResetLogForTests();
            ReportHold hold;
            hold.Start();
            world.simulation.EarliestFraction = 1;
            EXPECT_EQ(cast(), made);
            hold.Release();
            return hold.Size();
        };
        const size_t whole = reports([&] { return root->CastSegment(world, seg, 1) < 1; });
        EXPECT_EQ(whole, unnamedMaterial ? 2u : 1u);
        SegmentCastList listed(*root, seg, table);
        for (int cast = 1; cast <= 2; ++cast) {
            SCOPED_TRACE(cast);
            EXPECT_EQ(reports([&] { return listed.Crosses(world, seg); }), whole);
        }
        if (unnamedMaterial) {
            EXPECT_EQ(reports([&] { return listed.ReportsOnly(seg); }, false), 0u);
        } else {
            EXPECT_EQ(reports([&] { return listed.ReportsOnly(seg); }), whole);
        }
    }
    ResetLogForTests();
}

}  // namespace

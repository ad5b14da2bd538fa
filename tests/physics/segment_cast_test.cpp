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
#include "physics/physics_world.h"
#include "physics/collision/zone_fixture.h"
#include "physics/segment_cast.h"
#include "support/start_table_shots.h"
#include "table_load_fixture.h"

namespace {

class RaisedSegmentCastTest : public ::testing::Test, protected TableLoadFixture {
protected:
    RaisedSegmentCastTest() {
        EXPECT_TRUE(start_table::CopyBuiltTable(QStringLiteral(FELTMARK_BUILT_DATA_DIR "/"),
                                                folders.programFolder));
    }
};

uint32_t Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

TEST_F(RaisedSegmentCastTest, EveryHeightCastsAsTheWholeTree) {
    ASSERT_TRUE(start_table::Load(folders.programFolder));
    const ClsZone& root = *ctx.inPlay.Zone;
    const ClsExtents& box = root.extents;
    SimulationState& sim = ctx.simulation;
    RandomSource rng(5);
    int crossed = 0, clear = 0;
    // Cue-like segments from anywhere over the table (the cushions and
    // pockets included), 1.6 m long in any direction, level, rising or
    // falling to the butt, each raised in 1 mm steps.
    for (int n = 0; n < 300; ++n) {
        SCOPED_TRACE(n);
        const Vec3 start{box.XMin + rng.Rnd() * (box.XMax - box.XMin),
                         box.YMin + rng.Rnd() * (box.YMax - box.YMin), -0.01f + 0.07f * rng.Rnd()};
        const float angle = rng.Rnd() * 6.2831853f;
        const float rise = n % 3 == 0 ? 0 : n % 3 == 1 ? 0.3f * rng.Rnd() : -0.05f * rng.Rnd();
        const Segment seg{start, {start.x + 1.6f * std::cos(angle), start.y + 1.6f * std::sin(angle),
                                  start.z + rise}};
        RaisedSegmentCast listed(root, seg, ctx.table);
        Vec3 lift;
        for (int step = 0; step < 80; ++step) {
            const Segment raised{Vec3Add(seg.start, lift), Vec3Add(seg.end, lift)};
            sim.EarliestFraction = 1;
            const float whole = root.CastSegment(Live(), raised, 1);
            sim.EarliestFraction = 1;
            ASSERT_EQ(listed.Crosses(Live(), raised), whole < 1) << "step " << step;
            if (whole == 1) {
                ASSERT_EQ(Bits(sim.EarliestFraction), Bits(1.0f)) << "step " << step;
            }
            (whole < 1 ? crossed : clear)++;
            lift.z = lift.z + 0.001f;
        }
    }
    // Both outcomes are compared many times over.
    EXPECT_GT(crossed, 1000);
    EXPECT_GT(clear, 1000);
}

// A segment rising through a floor to end exactly on a face above it (a
// crossing at the very end, reported), with or without a face of no
// material below the floor, which is found after the floor but nearer the
// start (reported too): the list's cast reports what the whole tree's does,
// at the first height and again with the face found before tried first.
TEST(RaisedSegmentCastReportTest, TheListReportsAsTheWholeTree) {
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
        const auto reports = [&](const std::function<bool()>& cast) {
            ResetLogForTests();
            ReportHold hold;
            hold.Start();
            world.simulation.EarliestFraction = 1;
            EXPECT_TRUE(cast());
            hold.Release();
            return hold.Size();
        };
        const size_t whole = reports([&] { return root->CastSegment(world, seg, 1) < 1; });
        EXPECT_EQ(whole, unnamedMaterial ? 2u : 1u);
        RaisedSegmentCast listed(*root, seg, table);
        for (int cast = 1; cast <= 2; ++cast) {
            SCOPED_TRACE(cast);
            EXPECT_EQ(reports([&] { return listed.Crosses(world, seg); }), whole);
        }
    }
    ResetLogForTests();
}

}  // namespace

// A fixed run of the simulation whose ball records are compared byte for
// byte with a file kept in the source tree (tests/physics/golden/). The
// simulation must give the same bits on every machine and with every build
// of the same source; a change of compiler, flags, processor or library that
// moves a single bit of a ball shows here.
//
// When the simulation is changed on purpose (a new part of the physics
// lands, a constant is corrected), rewrite the file and commit it with the
// change: run the test program from the source tree with
// FELTMARK_REGENERATE_GOLDEN=1 in the environment, e.g.
//   FELTMARK_REGENERATE_GOLDEN=1 FELTMARK_SOURCE_DIR=$PWD xvfb-run -a
//   build/test_physics --gtest_filter='SimulationGolden*'
// (one command line). The test then writes the file and reports itself
// skipped.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>

#include "foundation/records.h"
#include "physics/simulation_tick.h"
#include "tick_fixture.h"

namespace {

constexpr const char* kGoldenFile = "/tests/physics/golden/simulation_tick_run.bin";
constexpr int kTicks = 6;
constexpr int kDumpEvery = 1;

void PutVec3(RecordWriter& w, const Vec3& v) {
    w.Single(v.x);
    w.Single(v.y);
    w.Single(v.z);
}

// Every field the simulation reads or writes, in record order.
void PutBall(RecordWriter& w, const BallRecord& b) {
    PutVec3(w, b.Position);
    PutVec3(w, b.Velocity);
    w.Single(b.SpinOffset.x);
    w.Single(b.SpinOffset.y);
    PutVec3(w, b.Spin);
    w.Boolean(b.OnTable);
    w.Boolean(b.CushionTouched);
    w.Boolean(b.Respot);
    w.Single(b.EventTime);
    w.Integer(b.EventCount);
    for (int k = 1; k <= 3; ++k) {
        const ContactRecord& c = b.Contacts[static_cast<size_t>(k)];
        PutVec3(w, c.Normal);
        w.Long(c.MaterialIndex);
        w.Boolean(c.EdgeFlag);
        PutVec3(w, c.Point);
        PutVec3(w, c.EdgeCentre);
        w.Integer(c.EdgeStart);
        w.Integer(c.EdgeEnd);
        w.Integer(c.PlaneIndex);
        w.Integer(c.TriangleIndex);
        w.Integer(c.OtherBall);
        w.Boolean(c.CueContact);
    }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) w.Single(b.Orientation.at(r, c));
    w.Boolean(b.AtRest);
    w.Boolean(b.Supported);
    w.Boolean(b.RestingInPocket);
}

class SimulationGoldenTest : public ::testing::Test, protected TickFixture {
protected:
    // Six balls: a rolling pool white; a ball over a pocket's capture
    // circle; a ball running into one at rest; a ball in the air; a ball
    // into a cushion. Until the contact reaction resolves contacts, the two
    // balls that met close in on each other sub-step by sub-step up to the
    // sub-step limit, and the cushion contact then holds the table still.
    void SetUpRun() {
        Place(1, 0, -1.0f, 0.03f, 0.09f).Group = 8;
        Place(2, 0.38f, 0.5f).Group = 1;
        Place(3, 0.5f, 0.5f, -0.06f, 0.001f).Group = 2;
        BallRecord& flying = Place(4, -0.3f, 0.2f, 0.01f, -0.02f);
        flying.Position.z = 0.1f;
        flying.Supported = false;
        Place(5, -0.7f, -1.7f, -0.06f, 0);
        Place(6, kHalfWidth - 0.03125f - 0.08f, -0.5f, 0.05f, 0.01f).Group = 4;
        ctx.cuePose.CueStopped = false;
        ctx.cuePose.Tip = {0, -1.2f, 0.04f};
        ctx.cuePose.Butt = {0, -2.6f, 0.3f};
        ctx.cuePose.CueVelocity = {0.01f, 0.04f, -0.005f};
        ctx.simulation.FollowThrough = true;
        ctx.simulation.FollowThroughTime = 1;
    }

    QByteArray Run() {
        SetUpRun();
        RecordWriter w;
        for (int tick = 1; tick <= kTicks; ++tick) {
            const int32_t outcome = cycle();
            if (tick % kDumpEvery != 0) continue;
            w.Long(outcome);
            w.Single(ctx.simulation.EarliestFraction);
            w.Single(ctx.simulation.RemainingFraction);
            PutVec3(w, ctx.cuePose.Tip);
            PutVec3(w, ctx.cuePose.Butt);
            PutVec3(w, ctx.cuePose.CueVelocity);
            for (int i = 1; i <= ctx.table.NumBalls; ++i) PutBall(w, Ball(i));
        }
        return w.Data();
    }
};

TEST_F(SimulationGoldenTest, FixedRunGivesTheCommittedBallRecords) {
    const QByteArray source = qgetenv("FELTMARK_SOURCE_DIR");
    ASSERT_FALSE(source.isEmpty()) << "FELTMARK_SOURCE_DIR must name the source tree";
    const QString path = QString::fromLocal8Bit(source) + QLatin1String(kGoldenFile);
    const QByteArray run = Run();

    if (qEnvironmentVariableIntValue("FELTMARK_REGENERATE_GOLDEN") == 1) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        ASSERT_EQ(out.write(run), run.size());
        GTEST_SKIP() << "rewrote " << path.toStdString();
    }

    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly))
        << path.toStdString() << " is missing: run with FELTMARK_REGENERATE_GOLDEN=1";
    const QByteArray golden = in.readAll();
    ASSERT_EQ(run.size(), golden.size());
    for (int i = 0; i < run.size(); ++i) {
        ASSERT_EQ(run[i], golden[i]) << "first difference at byte " << i;
    }
}

TEST_F(SimulationGoldenTest, TheRunIsTheSameEveryTime) {
    const QByteArray first = Run();
    // A second run on a fresh table state from the same start.
    ctx.simulation = SimulationState{};
    ctx.simulation.CueHasStruck = true;
    EXPECT_EQ(Run(), first);
}

}  // namespace

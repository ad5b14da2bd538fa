// Fixed runs of the simulation whose ball records are compared byte for
// byte with files kept in the source tree (tests/physics/golden/): a few
// balls over six ticks, a break of a rack run until everything stops, and
// strokes struck as the game strikes them on the shipped start table in both
// physics models (breaks of three games, then seeded strokes of every power,
// direction and spin from where the balls came to rest). The
// simulation must give the same bits on every machine and with every build
// of the same source; a change of compiler, flags, processor or library that
// moves a single bit of a ball shows here.
//
// When the simulation is changed on purpose (a new part of the physics
// lands, a constant is corrected), rewrite the files and commit them with
// the change: run the test program from the source tree with
// FELTMARK_REGENERATE_GOLDEN=1 in the environment, e.g.
//   FELTMARK_REGENERATE_GOLDEN=1 FELTMARK_SOURCE_DIR=$PWD xvfb-run -a
//   build/test_physics --gtest_filter='SimulationGolden*:RackBreak*'
// (one command line). The tests then write the files and report themselves
// skipped.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <cmath>

#include "foundation/records.h"
#include "foundation/settings_table.h"
#include "physics/ball_queries.h"
#include "physics/simulation_tick.h"
#include "physics/physics_world.h"
#include "support/soak_strokes.h"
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
    // into a cushion.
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
        ctx.cuePose.CueFading = true;
        ctx.cuePose.CueFade = 1;
    }

    QByteArray Run() {
        SetUpRun();
        RecordWriter w;
        for (int tick = 1; tick <= kTicks; ++tick) {
            const int32_t outcome = cycle(Live());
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

// Compares run with the golden file (a path in the source tree), or
// rewrites the file when FELTMARK_REGENERATE_GOLDEN=1.
void CompareWithGolden(const char* file, const QByteArray& run) {
    const QByteArray source = qgetenv("FELTMARK_SOURCE_DIR");
    ASSERT_FALSE(source.isEmpty()) << "FELTMARK_SOURCE_DIR must name the source tree";
    const QString path = QString::fromLocal8Bit(source) + QLatin1String(file);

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

TEST_F(SimulationGoldenTest, FixedRunGivesTheCommittedBallRecords) {
    CompareWithGolden(kGoldenFile, Run());
}

TEST_F(SimulationGoldenTest, TheRunIsTheSameEveryTime) {
    const QByteArray first = Run();
    // A second run on a fresh table state from the same start.
    ctx.simulation = SimulationState{};
    ctx.simulation.CueHasStruck = true;
    EXPECT_EQ(Run(), first);
}

// The white struck by the cue into a triangle of ten balls on the walled
// table, run until everything stops.
class RackBreakTest : public ::testing::Test, protected TickFixture {
protected:
    RackBreakTest() { ResetDefaultSettings(false); }

    static constexpr int kTickLimit = 3000;

    void SetUpBreak() {
        const float R = ctx.physics.BallRadius;
        Place(1, 0.004f, -1.0f);
        int i = 2;
        for (int row = 0; row < 4; ++row) {
            for (int k = 0; k <= row; ++k) {
                const float x = (k - row / 2.0f) * 2.0001f * R;
                Place(i++, x, 0.8f + row * 1.7321f * R);
            }
        }
        ctx.simulation.CueHasStruck = false;
        ctx.cuePose.CueStopped = false;
        ctx.cuePose.Tip = {0.004f, -1.0f - R - 0.02f, RestZ()};
        ctx.cuePose.Butt = {0.004f, -2.4f, 0.3f};
        ctx.cuePose.CueVelocity = {0, 0.03f, 0};
        ctx.cuePose.CueFade = 1;
    }

    // The whole run: every 25th tick and the last, the tick number and
    // every ball's record.
    QByteArray Run(int& ticks) {
        SetUpBreak();
        RecordWriter w;
        ticks = 0;
        do {
            ++ticks;
            const int32_t outcome = cycle(Live());
            if (ticks % 25 != 0 && BallsMoving(Table())) continue;
            w.Long(ticks);
            w.Long(outcome);
            for (int i = 1; i <= ctx.table.NumBalls; ++i) PutBall(w, Ball(i));
        } while (BallsMoving(Table()) && ticks < kTickLimit);
        return w.Data();
    }
};

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST_F(RackBreakTest, TheBreakComesToRestOnTheBedApartAndInsideTheCushions) {
    int ticks = 0;
    const QByteArray run = Run(ticks);
    ASSERT_FALSE(BallsMoving(Table())) << "still moving after " << ticks << " ticks";
    const float R = ctx.physics.BallRadius;
    int moved = 0;
    for (int i = 1; i <= ctx.table.NumBalls; ++i) {
        const BallRecord& b = Ball(i);
        EXPECT_TRUE(Finite(b.Position) && Finite(b.Velocity) && Finite(b.Spin)) << i;
        if (!b.OnTable) continue;
        EXPECT_TRUE(b.AtRest) << i;
        EXPECT_TRUE(b.Supported) << i;
        EXPECT_EQ(b.Position.z, RestZ()) << i;
        EXPECT_GE(kHalfWidth - std::fabs(b.Position.x), R - 1e-4f) << i;
        EXPECT_GE(kHalfLength - std::fabs(b.Position.y), R - 1e-4f) << i;
        for (int j = i + 1; j <= ctx.table.NumBalls; ++j) {
            if (Ball(j).OnTable) EXPECT_GE(Vec3Dist(b.Position, Ball(j).Position), 2 * R - 1e-4f) << i << " " << j;
        }
        if (i > 1 && std::fabs(b.Position.y - 0.9f) > 0.2f) ++moved;
    }
    // The rack was broken up.
    EXPECT_GT(moved, 2);
    EXPECT_GT(ticks, 40);
    CompareWithGolden("/tests/physics/golden/rack_break_run.bin", run);
}

// Strokes on the start table: for each model, a full-power break of Full
// Snooker, Pool and 9 Ball, then 40 seeded strokes with spin from where the
// 9 Ball break and each stroke after it left the balls; after each, the tick
// count and every ball.
class StartTableGoldenTest : public ::testing::Test, protected TableLoadFixture {
protected:
    StartTableGoldenTest() {
        InstallTickWindow(&tickWindow);
        EXPECT_TRUE(start_table::CopyBuiltTable(QStringLiteral(FELTMARK_BUILT_DATA_DIR "/"),
                                                folders.programFolder));
    }
    ~StartTableGoldenTest() { InstallTickWindow(nullptr); }

    void PutShot(RecordWriter& w, int ticks) {
        w.Long(ticks);
        for (int i = 1; i <= ctx.table.NumBalls; ++i) PutBall(w, ctx.table.Ball(i));
    }

    QByteArray Run() {
        RecordWriter w;
        for (bool accurate : {false, true}) {
            for (int32_t game : {kFullSnooker, kPool, kNineBall}) {
                ctx.referee.CurrentGame.GameType = game;
                RandomSource rack(1);
                SetRandomSource(&rack);
                start_table::Rack(game);
                SetRandomSource(nullptr);
                start_table::BreakOff(accurate);
                int ticks = 0;
                EXPECT_TRUE(start_table::RunToRest(8000, &ticks));
                PutShot(w, ticks);
            }
            RandomSource rng(accurate ? 2 : 1);
            for (int stroke = 1; stroke <= 40; ++stroke) {
                BallRecord& white = ctx.table.Ball(1);
                if (!white.OnTable || !soak::OnTheBed(white)) {
                    white.OnTable = true;
                    white.Position = soak::FreePlace(rng);
                }
                for (int i = 1; i <= ctx.table.NumBalls; ++i) {
                    BallRecord& b = ctx.table.Ball(i);
                    if (b.OnTable && b.Position.z < 0) b.OnTable = false;
                    b.AtRest = true;
                    b.Velocity = b.Spin = Vec3{};
                }
                const Vec3 aim = soak::DrawAim(rng);
                const float power = 0.02f + 0.98f * rng.Rnd();
                const float R = ctx.physics.BallRadius;
                const Vec2 spin{(2 * rng.Rnd() - 1) * 0.5f * R, (2 * rng.Rnd() - 1) * 0.5f * R};
                start_table::Strike(aim, power, accurate, spin);
                int ticks = 0;
                EXPECT_TRUE(start_table::RunToRest(8000, &ticks));
                PutShot(w, ticks);
            }
        }
        return w.Data();
    }

    start_table::StillTickWindow tickWindow;
};

TEST_F(StartTableGoldenTest, TrueStrokesGiveTheCommittedBallRecords) {
    ASSERT_TRUE(start_table::Load(folders.programFolder));
    CompareWithGolden("/tests/physics/golden/start_table_strokes.bin", Run());
}

}  // namespace

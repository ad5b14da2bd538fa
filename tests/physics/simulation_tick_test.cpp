#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "foundation/log.h"
#include "foundation/profiler.h"
#include "foundation/settings_table.h"
#include "opponent/computer_state.h"
#include "physics/ball_checks.h"
#include "physics/event_search.h"
#include "physics/friction.h"
#include "physics/simulation_tick.h"
#include "physics/physics_world.h"
#include "tick_fixture.h"

namespace {

class SimulationTickTest : public ::testing::Test, protected TickFixture {
protected:
    SimulationTickTest() { ResetProfilerForTests(); }

    // Sub-steps run since the profiler was reset.
    static int SubSteps() { return ProfileRecord(ProfileId::MoveBalls).calls; }

    // A fresh sub-step's search state, as MOVEBALLS starts it.
    void StartSearch() {
        ctx.simulation.EarliestFraction = 1;
        for (int i = 1; i <= ctx.table.NumBalls; ++i) {
            Ball(i).EventTime = 2;
            Ball(i).EventCount = 0;
        }
    }

    // p advanced by 0.98 of v times the fraction f, as the tick moves balls.
    static Vec3 Advanced(const Vec3& p, const Vec3& v, float f) {
        return Vec3Add(p, Vec3Scale(v, static_cast<float>(f * 0.98)));
    }

    float R() const { return ctx.physics.BallRadius; }
};

TEST_F(SimulationTickTest, FreeBallMovesNinetyEightPerCentOfItsVelocityInATick) {
    const BallRecord start = Place(1, 0, 0, 0.05f, 0.02f);
    EXPECT_EQ(cycle(Live()), 0);
    EXPECT_TRUE(SameVec(Ball(1).Position, Advanced(start.Position, start.Velocity, 1)));
    EXPECT_EQ(Ball(1).EventCount, 0);
    EXPECT_EQ(ctx.simulation.RemainingFraction, 0);
    EXPECT_EQ(SubSteps(), 1);
}

TEST_F(SimulationTickTest, TableAtRestCompletesTheTickInOneSubStep) {
    const BallRecord start = Place(1, 0.2f, 0.3f);
    EXPECT_EQ(cycle(Live()), 0);
    EXPECT_EQ(SubSteps(), 1);
    EXPECT_TRUE(SameVec(Ball(1).Position, start.Position));
    EXPECT_EQ(ctx.simulation.EarliestFraction, 1);
}

TEST_F(SimulationTickTest, BallMeetingACushionRecordsItAndStopsTwoPerCentShort) {
    // 5 cm from the right cushion, moving 10 cm a tick towards it.
    const float x = kHalfWidth - R() - 0.05f;
    const BallRecord start = Place(1, x, 0.3f, 0.1f, 0);
    const float used = MOVEBALLS(Live(), 1);

    EXPECT_NEAR(used, 0.5f, 1e-5);
    const BallRecord& b = Ball(1);
    ASSERT_EQ(b.EventCount, 1);
    EXPECT_EQ(b.EventTime, used);
    const ContactRecord& c = b.Contacts[1];
    EXPECT_EQ(c.OtherBall, 0);
    EXPECT_FALSE(c.EdgeFlag);
    EXPECT_EQ(c.MaterialIndex, kCushionMaterial);
    EXPECT_GT(c.TriangleIndex, 0);
    EXPECT_NEAR(c.Normal.x, -1, 1e-6);
    EXPECT_NEAR(c.Point.x, kHalfWidth, 1e-5);
    EXPECT_TRUE(SameVec(b.Position, Advanced(start.Position, start.Velocity, used)));
    // Two per cent of the 5 cm left over.
    EXPECT_NEAR(kHalfWidth - (b.Position.x + R()), 0.001f, 1e-5);
}

TEST_F(SimulationTickTest, BallRollingAlongTheBedGetsNoBedContact) {
    Place(1, 0, 0, 0.1f, -0.1f);
    MOVEBALLS(Live(), 1);
    EXPECT_EQ(Ball(1).EventCount, 0);
    EXPECT_EQ(ctx.simulation.EarliestFraction, 1);
}

TEST_F(SimulationTickTest, BallContactIsRecordedOnTheLowerNumberedBallOnly) {
    for (const bool firstMoves : {true, false}) {
        SCOPED_TRACE(firstMoves);
        // 10 cm apart centre to centre: they touch after 3.75 cm.
        const BallRecord one = firstMoves ? Place(1, 0, 0, 0.1f, 0) : Place(1, 0, 0);
        const BallRecord two = firstMoves ? Place(2, 0.1f, 0) : Place(2, 0.1f, 0, -0.1f, 0);
        const float used = MOVEBALLS(Live(), 1);
        EXPECT_NEAR(used, 0.375f, 1e-5);
        ASSERT_EQ(Ball(1).EventCount, 1);
        EXPECT_EQ(Ball(1).Contacts[1].OtherBall, 2);
        EXPECT_FALSE(Ball(1).Contacts[1].CueContact);
        EXPECT_EQ(Ball(1).EventTime, used);
        EXPECT_EQ(Ball(2).EventCount, 0);
        EXPECT_TRUE(SameVec(Ball(1).Position, Advanced(one.Position, one.Velocity, used)));
        EXPECT_TRUE(SameVec(Ball(2).Position, Advanced(two.Position, two.Velocity, used)));
    }
}

// A ball off the table meets no ball, whether it moves or not and whether
// its number comes before or after the moving ball's.
TEST_F(SimulationTickTest, ABallOffTheTableMeetsNoBall) {
    struct Case {
        int off;
        bool offMoves;
    };
    for (const Case c : {Case{1, false}, Case{1, true}, Case{2, false}, Case{2, true}}) {
        SCOPED_TRACE(testing::Message() << "off " << c.off << (c.offMoves ? " moving" : " still"));
        // Head on, 10 cm apart: on the table they would touch within the tick.
        const auto place = [&](int i, bool moves) -> BallRecord& {
            const float x = i == 1 ? 0 : 0.1f;
            return Place(i, x, 0, moves ? (i == 1 ? 0.1f : -0.1f) : 0, 0);
        };
        place(3 - c.off, true);
        place(c.off, c.offMoves).OnTable = false;
        EXPECT_EQ(MOVEBALLS(Live(), 1), 1);
        EXPECT_EQ(Ball(1).EventCount, 0);
        EXPECT_EQ(Ball(2).EventCount, 0);
    }
}

// The balls a contact sets moving join the moving ones at once: knocked
// off the bed's hold, both balls of a meeting fall under gravity for the
// rest of the sub-step (the tick is paused after it), whichever was at rest.
TEST_F(SimulationTickTest, BothBallsOfAMeetingFallFromItsSubStepOn) {
    for (const int moving : {1, 2}) {
        SCOPED_TRACE(moving);
        ResetProfilerForTests();
        // 10 cm apart, one rolling 10 cm a tick at the other.
        Place(1, 0, 0, moving == 1 ? 0.1f : 0, 0);
        Place(2, 0.1f, 0, moving == 2 ? -0.1f : 0, 0);
        tickWindow.paused = true;
        cycle(Live());
        EXPECT_EQ(SubSteps(), 1);
        for (const int i : {1, 2}) {
            EXPECT_FALSE(Ball(i).AtRest);
            EXPECT_FALSE(Ball(i).Supported);
            EXPECT_LT(Ball(i).Velocity.z, 0);
        }
        EXPECT_EQ(Ball(1).Velocity.z, Ball(2).Velocity.z);
    }
}

TEST_F(SimulationTickTest, BallsMeetingWithinTheGatheringWindowShareOneList) {
    // Ball 2 reaches ball 1 a little later than ball 3 does, within half a
    // per cent; ball 4 comes much later and is left for a later sub-step.
    Place(1, 0, 0);
    Place(2, 0.1f, 0, -0.0999f, 0);
    Place(3, -0.1f, 0, 0.1f, 0);
    Place(4, 0, 0.2f, 0, -0.1f);
    StartSearch();
    CheckBalls(Live(), 1);
    ASSERT_EQ(Ball(1).EventCount, 2);
    EXPECT_EQ(Ball(1).Contacts[1].OtherBall, 2);
    EXPECT_EQ(Ball(1).Contacts[2].OtherBall, 3);
    EXPECT_NEAR(ctx.simulation.EarliestFraction, 0.375f, 1e-5);
    EXPECT_EQ(Ball(1).EventTime, ctx.simulation.EarliestFraction);
}

TEST_F(SimulationTickTest, AFourthContactIsDroppedAndTheRemainingPairsAreStillSearched) {
    // Four balls reach ball 1 at exactly the same moment.
    Place(1, 0, 0);
    Place(2, 0.1f, 0, -0.1f, 0);
    Place(3, -0.1f, 0, 0.1f, 0);
    Place(4, 0, 0.1f, 0, -0.1f);
    Place(5, 0, -0.1f, 0, 0.1f);
    // Two more, elsewhere, meet earlier; their pair comes after ball 1's.
    Place(6, 0.5f, 0.5f, 0.1f, 0);
    Place(7, 0.6f, 0.5f, -0.1f, 0);
    StartSearch();
    CheckBalls(Live(), 1);

    ASSERT_EQ(Ball(1).EventCount, 3);
    EXPECT_EQ(Ball(1).Contacts[1].OtherBall, 2);
    EXPECT_EQ(Ball(1).Contacts[2].OtherBall, 3);
    EXPECT_EQ(Ball(1).Contacts[3].OtherBall, 4);
    EXPECT_NEAR(Ball(1).EventTime, 0.375f, 1e-5);
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("fourth contact")));
    ASSERT_EQ(Ball(6).EventCount, 1);
    EXPECT_EQ(Ball(6).Contacts[1].OtherBall, 7);
    EXPECT_NEAR(ctx.simulation.EarliestFraction, 0.1875f, 1e-5);
    EXPECT_EQ(Ball(6).EventTime, ctx.simulation.EarliestFraction);
}

TEST_F(SimulationTickTest, BallEnteringAPocketGetsItsEventJustAfterTheCircle) {
    // The capture circle (radius 0.0625 around (-0.8, -1.7)) is crossed a
    // quarter of the way along the move.
    Place(1, -0.55f, -1.7f, -0.25f, 0);
    // Already inside, or ending outside: no pocket event.
    Place(2, -0.8f, -1.65f, 0.01f, 0);
    Place(3, -0.55f, -1.5f, -0.1f, 0);
    StartSearch();
    EarliestPocket(Live(), 1);

    const float dnow = std::hypot(0.25f, 0.0001f);
    EXPECT_NEAR(ctx.simulation.EarliestFraction, (dnow - 0.0625f) / (dnow - 0.0001f) + 0.01f,
                1e-5);
    ASSERT_EQ(Ball(1).EventCount, 1);
    EXPECT_EQ(Ball(1).Contacts[1].OtherBall, -1);
    EXPECT_EQ(Ball(1).EventTime, ctx.simulation.EarliestFraction);
    EXPECT_EQ(Ball(2).EventCount, 0);
    EXPECT_EQ(Ball(3).EventCount, 0);
}

TEST_F(SimulationTickTest, CueTipMeetingTheStruckBallIsRecordedAndATipInTheBedStops) {
    ctx.simulation.CueHasStruck = false;
    ctx.cuePose.CueStopped = false;
    Place(1, 0, 0);
    ctx.cuePose.Tip = {-0.2f, 0, RestZ()};
    ctx.cuePose.CueVelocity = {0.2f, 0, 0};
    StartSearch();
    CheckCue(Live(), 1);
    // The tip reaches the ball's surface after 0.2 - R of its 0.2.
    EXPECT_NEAR(ctx.simulation.EarliestFraction, (0.2f - R()) / 0.2f, 1e-5);
    ASSERT_EQ(Ball(1).EventCount, 1);
    EXPECT_TRUE(Ball(1).Contacts[1].CueContact);
    EXPECT_EQ(Ball(1).Contacts[1].OtherBall, 0);
    EXPECT_FALSE(ctx.cuePose.CueStopped);

    ctx.cuePose.Tip.z = -0.01f;
    CheckCue(Live(), 1);
    EXPECT_TRUE(ctx.cuePose.CueStopped);
    EXPECT_TRUE(SameVec(ctx.cuePose.CueVelocity, {0, 0, 0}));
}

TEST_F(SimulationTickTest, CueMovesTheFullFractionItsButtSinkingHalfAsFast) {
    ctx.cuePose.CueStopped = false;
    ctx.cuePose.Tip = {0, -1, 0.1f};
    ctx.cuePose.Butt = {0, -2, 0.5f};
    ctx.cuePose.CueVelocity = {0, 0.02f, -0.04f};
    Place(1, 0.5f, 0.5f, 0.01f, 0);
    MOVEBALLS(Live(), 1);
    EXPECT_EQ(ctx.cuePose.Tip.x, 0);
    EXPECT_FLOAT_EQ(ctx.cuePose.Tip.y, -0.98f);
    EXPECT_FLOAT_EQ(ctx.cuePose.Tip.z, 0.06f);
    EXPECT_FLOAT_EQ(ctx.cuePose.Butt.y, -1.98f);
    EXPECT_FLOAT_EQ(ctx.cuePose.Butt.z, 0.48f);
}

TEST_F(SimulationTickTest, APausedTickGoesOnWhereItStopped) {
    const float x = kHalfWidth - R() - 0.05f;
    Place(1, x, 0.3f, 0.1f, 0);
    tickWindow.paused = true;
    cycle(Live());
    EXPECT_EQ(SubSteps(), 1);
    const float left = ctx.simulation.RemainingFraction;
    EXPECT_NEAR(left, 0.5f, 1e-5);

    tickWindow.paused = false;
    const Vec3 before = Ball(1).Position;
    // Bounced off the cushion in the first sub-step.
    const float vx = Ball(1).Velocity.x;
    EXPECT_LT(vx, 0);
    MOVEBALLS(Live(), ctx.simulation.RemainingFraction);
    // Resumed, the sub-step covers only what was left of the tick.
    EXPECT_NEAR(Ball(1).Position.x - before.x, vx * left * 0.98f * ctx.simulation.EarliestFraction,
                1e-6);
    ctx.simulation.RemainingFraction = left;
    cycle(Live());
    EXPECT_LE(ctx.simulation.RemainingFraction, 0.00001f);
}

TEST_F(SimulationTickTest, TheTickOfTheStrikeRunsAgainInFull) {
    const BallRecord start = Place(1, 0, 0, 0.05f, 0);
    ctx.cuePose.CueContact = true;
    cycle(Live());
    EXPECT_FALSE(ctx.cuePose.CueContact);
    EXPECT_EQ(SubSteps(), 2);
    const Vec3 once = Advanced(start.Position, start.Velocity, 1);
    EXPECT_TRUE(SameVec(Ball(1).Position, Advanced(once, start.Velocity, 1)));
}

TEST_F(SimulationTickTest, ATickRunsAtMost151SubSteps) {
    // A ball driven into a column of 29 balls a hundredth of a millimetre
    // apart, with the softest ball-ball bounce: the knocks run up and down
    // the column, each in a sub-step of its own, more than a tick can hold.
    ResetDefaultSettings(false);
    ctx.settings[6].value = 0.6f;
    for (int i = 2; i <= 30; ++i) Place(i, 0, -1.6f + (i - 1) * (2 * R() + 0.00001f));
    Place(1, 0, -1.601f, 0, 0.15f);
    cycle(Live());
    cycle(Live());
    ResetProfilerForTests();
    cycle(Live());
    EXPECT_EQ(SubSteps(), 151);
    EXPECT_EQ(ctx.simulation.RemainingFraction, 0);
}

TEST_F(SimulationTickTest, TwoEmptySubStepsEndTheTick) {
    // Surfaces that do not push back (bounce -1 leaves the velocity as it
    // was): a ball pushing into a cushion and a ball falling onto the bed
    // close in on the surface sub-step by sub-step until they touch it; then
    // nothing more is used and the tick ends, the ball still on the right side.
    ctx.materials.entries[kCushionMaterial].bounce = -1;
    ctx.materials.entries[kClothMaterial].bounce = -1;
    Place(1, kHalfWidth - R() - 0.05f, 0, 0.1f, 0);
    cycle(Live());
    EXPECT_EQ(ctx.simulation.RemainingFraction, 0);
    EXPECT_LT(SubSteps(), 151);
    EXPECT_LE(Ball(1).Position.x + R(), kHalfWidth);
    EXPECT_EQ(ctx.simulation.EarliestFraction, 0);

    // Touching already: two empty sub-steps.
    ResetProfilerForTests();
    cycle(Live());
    EXPECT_EQ(SubSteps(), 2);

    ResetProfilerForTests();
    BallRecord& falling = Place(1, 0, 0, 0, 0);
    falling.AtRest = false;
    falling.Supported = false;
    falling.Position.z = RestZ() + 0.001f;
    falling.Velocity.z = -0.05f;
    cycle(Live());
    EXPECT_EQ(ctx.simulation.RemainingFraction, 0);
    EXPECT_GE(Ball(1).Position.z, R());
}

TEST_F(SimulationTickTest, TrailsGrowOnEveryOtherSubStepUnlessTheComputerSimulates) {
    tickWindow.trails = true;
    Place(1, 0, 0, 0.05f, 0);
    ctx.cuePose.CueContact = true;  // two sub-steps
    cycle(Live());
    EXPECT_EQ(tickWindow.trailsExtended, 1);

    ctx.computer.InComputerGo = true;
    ctx.cuePose.CueContact = true;
    cycle(Live());
    EXPECT_EQ(tickWindow.trailsExtended, 1);
}

TEST_F(SimulationTickTest, AGuideStopsAtTheFirstBallOrCushionItMeets) {
    const BallRecord start = Place(1, 0, 0, 0.1f, 0);
    Place(2, 0.1f, 0);
    EXPECT_EQ(cycle(ctx.world, RunEnd::AtFirstContact), 0);
    EXPECT_EQ(SubSteps(), 1);
    EXPECT_EQ(ctx.simulation.RemainingFraction, 1);
    EXPECT_EQ(Ball(1).Contacts[1].OtherBall, 2);
    EXPECT_NEAR(Ball(1).Position.x, start.Position.x + 0.1f * 0.375f * 0.98f, 1e-6);

    // A cushion marks the guide's end as a pocket-like stop.
    Place(1, kHalfWidth - R() - 0.05f, 0.3f, 0.1f, 0);
    ctx.table.NumBalls = 1;
    cycle(ctx.world, RunEnd::AtFirstContact);
    EXPECT_EQ(Ball(1).Contacts[1].OtherBall, -1);
}

TEST_F(SimulationTickTest, FollowThroughSlowsTheCueAndStopsIt) {
    ctx.cuePose.CueFading = true;
    ctx.cuePose.CueFade = 1;
    ctx.cuePose.CueVisible = true;
    ctx.cuePose.CueStopped = false;
    ctx.cuePose.CueVelocity = {0.1f, 0, 0.05f};
    Place(1, 0, 0);

    cycle(Live());
    EXPECT_FLOAT_EQ(ctx.cuePose.CueFade, 0.98f);
    EXPECT_FLOAT_EQ(ctx.cuePose.CueVelocity.x, 0.095f);
    EXPECT_FLOAT_EQ(ctx.cuePose.CueVelocity.z, 0.05f * 0.95f * 0.8f);
    // Fifty steps of 0.02 leave a little above 0 in single precision: the
    // cue stops in the 51st tick.
    int ticks = 1;
    while (ctx.cuePose.CueFading && ticks < 100) {
        cycle(Live());
        ++ticks;
    }
    EXPECT_EQ(ticks, 51);
    EXPECT_TRUE(ctx.cuePose.CueStopped);
    EXPECT_FALSE(ctx.cuePose.CueVisible);
}

// A ball leaves the table when it falls to the floor or comes to rest on
// something raised (a rail's top): the same foul either way.
TEST_F(SimulationTickTest, BallLeavingTheTableIsAFoul) {
    struct Case {
        int32_t gameType;
        int ball;
        int16_t value;
        int16_t worstBefore;
        int16_t worstAfter;
        bool respot;
    };
    const Case cases[] = {
        {1, 2, 1, 0, 4, false},  // a red stays off
        {2, 3, 7, 5, 7, true},   // a colour comes back
        {7, 1, -4, 0, 4, true},  // the white comes back
        {4, 1, 0, 0, 0, true},   // pool: only the white comes back
        {4, 2, 3, 0, 0, false},
    };
    const float rail = RestZ() + 0.04f;
    for (const bool fell : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (fell ? "fell, " : "on a rail, ") << c.gameType << " ball " << c.ball);
            ctx.referee.CurrentGame.GameType = c.gameType;
            ctx.referee.ShotFouled = false;
            ctx.referee.worstfoul = c.worstBefore;
            BallRecord& b = Place(c.ball, 0.95f, 0, 0.01f, 0);
            b.Value = c.value;
            if (fell) {
                b.Position.z = -1.21f;
                CheckDropped(Live(), static_cast<int16_t>(c.ball));
            } else {
                b.Position.z = rail;
                b.Velocity = {};
                b.AtRest = true;
                CheckRestingOffBed(Live(), static_cast<int16_t>(c.ball));
            }
            EXPECT_TRUE(ctx.referee.ShotFouled);
            EXPECT_EQ(ctx.referee.worstfoul, c.worstAfter);
            EXPECT_EQ(b.Respot, c.respot);
            EXPECT_FALSE(b.OnTable);
            EXPECT_TRUE(b.AtRest);
            EXPECT_TRUE(SameVec(b.Velocity, {0, 0, 0}));
        }
    }
    // Still on the table: not yet far enough down; at rest on the bed; still
    // rolling on the rail's top.
    struct Stays {
        const char* what;
        float z;
        bool atRest;
    };
    const Stays stays[] = {{"above the floor", -1.19f, false}, {"on the bed", RestZ(), true}, {"rolling", rail, false}};
    for (const Stays& c : stays) {
        SCOPED_TRACE(c.what);
        ctx.referee.ShotFouled = false;
        BallRecord& b = Place(1, 0.95f, 0, 0.01f, 0);
        b.Position.z = c.z;
        b.AtRest = c.atRest;
        CheckDropped(Live(), 1);
        CheckRestingOffBed(Live(), 1);
        EXPECT_FALSE(ctx.referee.ShotFouled);
        EXPECT_TRUE(b.OnTable);
    }
}

TEST_F(SimulationTickTest, BallDeepInAPocketIsPotted) {
    struct Case {
        float z;
        int32_t mode;
        bool potted;
    };
    // The computer's thinking (mode 33) pots half a radius down.
    const Case cases[] = {{-0.32f, 0, true}, {-0.3f, 0, false}, {-0.02f, 33, true},
                          {-0.01f, 33, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.z << " mode " << c.mode);
        tickWindow.modeValue = c.mode;
        ctx.referee.PottedCount = 0;
        BallRecord& b = Place(1, -0.8f + 0.1f, -1.7f, 0, 0);
        b.AtRest = false;
        b.RestingInPocket = true;
        b.Position.z = c.z;
        CheckPockets(Live(), 1);
        EXPECT_EQ(ctx.referee.PottedCount, c.potted ? 1 : 0);
        EXPECT_EQ(b.OnTable, !c.potted);
        EXPECT_EQ(b.RestingInPocket, !c.potted);
    }
    // Out of reach of every pocket.
    tickWindow.modeValue = 0;
    ctx.referee.PottedCount = 0;
    Place(1, 0, 0).Position.z = -0.5f;
    CheckPockets(Live(), 1);
    EXPECT_EQ(ctx.referee.PottedCount, 0);
}

TEST_F(SimulationTickTest, SlowBallsStop) {
    const float g = ctx.physics.gstep;
    struct Case {
        const char* name;
        bool supported;
        bool accurate;
        Vec3 velocity;
        Vec3 spin;
        bool resting;
        bool stops;
        bool keepsVelocity;
        // Height of the centre over the bed, 0 for the table's origin.
        float z = 0;
        // Put down on the bed and supported.
        bool settles = false;
    };
    const float R = ctx.physics.BallRadius;
    const Case cases[] = {
        {"slow on the bed", true, false, {0.0004f, -0.0004f, 0}, {0.5f, 0, 0}, false, true, false},
        {"spinning, accurate", true, true, {0.0004f, 0, 0}, {0.002f, 0, 0}, false, false, true},
        {"still, accurate", true, true, {0.0004f, 0, 0}, {0.0005f, 0, 0}, false, true, false},
        {"too fast", true, false, {0.0005f, 0, 0}, {}, false, false, true},
        {"in the air, rising", false, false, {0, 0, 0}, {}, false, false, true},
        {"in a pocket", false, false, {0, 0, 0}, {}, true, false, true},
        // A ball hopping on the bed (or floating down onto it) comes to rest
        // on it, not at the top of its hop; one with no floor within a hop
        // under it is held by nothing and goes on falling.
        {"hopping over the bed", false, true, {0.0004f, 0, 0.001f}, {}, false, true, false, R + 0.005f, true},
        {"floating down onto the bed", false, false, {0, 0.0002f, -0.002f}, {}, false, true, false, R + 0.0003f, true},
        {"in the air, slow", false, false, {0.0001f, 0, 0.0001f}, {}, false, false, true, R + 0.04f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctx.physics.AccuratePhysics = c.accurate;
        BallRecord b;
        b.Supported = c.supported;
        b.Velocity = c.velocity;
        if (std::string(c.name) == "in the air, rising") b.Velocity.z = g;
        b.Spin = c.spin;
        b.RestingInPocket = c.resting;
        b.Position = {0.3f, 0.2f, c.z};
        const Vec3 before = b.Velocity;
        CheckStopped(Live(), b);
        EXPECT_EQ(b.AtRest, c.stops);
        EXPECT_TRUE(SameVec(b.Velocity, c.keepsVelocity ? before : Vec3{0, 0, 0}));
        EXPECT_EQ(b.Position.z, c.settles ? R + 0.0001f : c.z);
        EXPECT_EQ(b.Supported, c.supported || c.settles);
    }
}

TEST_F(SimulationTickTest, GravityActsOnEveryFreeSlot) {
    Place(1, 0, 0, 0.01f, 0);              // on the bed
    Ball(2).AtRest = true;                 // at rest
    Ball(3).Velocity = {0, 0, 0.01f};       // in the air, ball count or not
    Ball(30).Velocity = {0, 0, 0.01f};
    Gravity(Live(), 0.5f);
    const float fallen = 0.01f - 0.5f * ctx.physics.gstep;
    EXPECT_EQ(Ball(1).Velocity.z, 0);
    EXPECT_EQ(Ball(2).Velocity.z, 0);
    EXPECT_EQ(Ball(3).Velocity.z, fallen);
    EXPECT_EQ(Ball(30).Velocity.z, fallen);
}

TEST_F(SimulationTickTest, OverlappingBallsArePushedApartOntoTheBed) {
    Place(1, 0, 0);
    Place(2, 0.06f, 0);
    Place(3, 0.5f, 0);
    Ball(2).Position.z = R();  // a little low
    CheckOverlap(Live());
    EXPECT_GE(Vec3Dist(Ball(1).Position, Ball(2).Position), 2 * R());
    EXPECT_LT(Ball(1).Position.x, 0);
    EXPECT_GT(Ball(2).Position.x, 0.06f);
    EXPECT_FLOAT_EQ(Ball(2).Position.z, R() + 0.0001f);
    EXPECT_EQ(Ball(3).Position.x, 0.5f);
}

// Two balls wedged in a pocket's mouth, both sunk below the bed, are pushed
// apart where they are: lifted to the bed's height they would stand inside
// the pocket's lining, and fall back onto each other for ever.
// An overlapping pair is found whatever the balls' numbers, and past a ball
// lying between the two on x that overlaps neither; the others stay put.
TEST_F(SimulationTickTest, AnOverlappingPairIsPushedApartWhateverTheOrderOfTheBalls) {
    struct Spot {
        float x, y;
        bool overlaps;
    };
    // Two overlapping on y = 0, one between them on x but far off on y, one far off.
    std::array<Spot, 4> spots{{{0, 0, true}, {0.03f, 0.5f, false}, {0.06f, 0, true}, {-0.2f, 0, false}}};
    std::array<int, 4> order{0, 1, 2, 3};
    do {
        SCOPED_TRACE(testing::Message() << order[0] << order[1] << order[2] << order[3]);
        for (int k = 0; k < 4; ++k) Place(k + 1, spots[order[k]].x, spots[order[k]].y);
        CheckOverlap(Live());
        std::array<int, 2> pair{};
        int found = 0;
        for (int k = 0; k < 4; ++k) {
            const Spot& spot = spots[order[k]];
            if (spot.overlaps) {
                pair[found++] = k + 1;
            } else {
                EXPECT_EQ(Ball(k + 1).Position.x, spot.x);
                EXPECT_EQ(Ball(k + 1).Position.y, spot.y);
            }
        }
        EXPECT_GE(Vec3Dist(Ball(pair[0]).Position, Ball(pair[1]).Position), 2 * R());
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(SimulationTickTest, OverlappingBallsSunkIntoAPocketStayBelowTheBed) {
    Place(1, 1.765f, 0.845f);
    Place(2, 1.787f, 0.8915f);
    Ball(1).Position.z = R() - 0.021f;
    Ball(2).Position.z = R() - 0.047f;
    Ball(1).Supported = Ball(2).Supported = false;
    CheckOverlap(Live());
    EXPECT_GE(Vec3Dist(Ball(1).Position, Ball(2).Position), 2 * R());
    EXPECT_LT(Ball(1).Position.z, R() - 0.015f);
    EXPECT_LT(Ball(2).Position.z, R() - 0.047f);
}

TEST_F(SimulationTickTest, FindMeeting3dGivesTheFirstTouch) {
    float s = 7;
    // Two balls 0.1 apart closing at 0.2: they touch at 2R apart.
    EXPECT_TRUE(FindMeeting3d(Physics().BallRadius, {0, 0, 0}, {0.1f, 0, 0}, {0.1f, 0, 0}, {-0.1f, 0, 0}, s));
    EXPECT_NEAR(s, (0.1f - 2 * R()) / 0.2f, 1e-6);
    // A point against a ball: one radius.
    EXPECT_TRUE(FindMeeting3d(Physics().BallRadius, {0, 0, 0}, {0.1f, 0, 0}, {0.1f, 0, 0}, {0, 0, 0}, s, true));
    EXPECT_NEAR(s, (0.1f - R()) / 0.1f, 1e-6);
    // Moving together, moving apart, missing, already overlapping.
    s = 7;
    EXPECT_FALSE(FindMeeting3d(Physics().BallRadius, {0, 0, 0}, {0.1f, 0, 0}, {0.1f, 0, 0}, {0.1f, 0, 0}, s));
    EXPECT_EQ(s, 7);
    EXPECT_FALSE(FindMeeting3d(Physics().BallRadius, {0, 0, 0}, {0.1f, 0, 0}, {-0.1f, 0, 0}, {0.1f, 0, 0}, s));
    EXPECT_FALSE(FindMeeting3d(Physics().BallRadius, {0, 0, 0}, {0.1f, 0.2f, 0}, {0.1f, 0, 0}, {-0.1f, 0, 0}, s));
    EXPECT_FALSE(FindMeeting3d(Physics().BallRadius, {0, 0, 0}, {0.05f, 0, 0}, {0.1f, 0, 0}, {-0.1f, 0, 0}, s));

    EXPECT_TRUE(Approaching({0, 0, 0}, {1, 0, 0}, {0.5f, 0.4f, 0}));
    EXPECT_FALSE(Approaching({0, 0, 0}, {1, 0, 0}, {0.5f, 0.6f, 0}));
}

TEST_F(SimulationTickTest, PoolBallMarkingsTurnWithTheBall) {
    BallRecord& b = Place(1, 0, 0, 0.05f, 0);
    b.Group = 1;
    const Matrix before = b.Orientation;
    Rolling(Live(), 1, 1);
    // Rolling along +x turns about the y axis: x and z mix, y stays.
    const float angle = std::atan(0.05f / R());
    EXPECT_NEAR(b.Orientation.m22, 1, 1e-6);
    EXPECT_NEAR(b.Orientation.m11, std::cos(angle), 1e-5);
    EXPECT_NEAR(std::fabs(b.Orientation.m13), std::sin(angle), 1e-5);

    // Snooker balls carry no markings; the computer's trials turn nothing.
    BallRecord& plain = Place(2, 0.5f, 0, 0.05f, 0);
    Rolling(Live(), 2, 1);
    EXPECT_EQ(plain.Orientation.m11, before.m11);
    ctx.computer.InComputerGo = true;
    b.Orientation = before;
    Rolling(Live(), 1, 1);
    EXPECT_EQ(b.Orientation.m11, before.m11);
}

TEST_F(SimulationTickTest, TheCueSearchAndARollingBallsLossCountTheirSectionOnceOnEveryPath) {
    // Each asks its quick question inline and does the rest out of line:
    // every path through them counts its profile section once.
    struct Case {
        const char* name;
        int16_t section;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"a stopped cue", ProfileId::CheckCue,
         [this] {
             ctx.cuePose.CueStopped = true;
             CheckCue(Live(), 1);
         }},
        {"a moving cue", ProfileId::CheckCue,
         [this] {
             ctx.cuePose.CueStopped = false;
             ctx.cuePose.Tip = {-0.2f, 0, RestZ()};
             ctx.cuePose.CueVelocity = {0.2f, 0, 0};
             CheckCue(Live(), 1);
         }},
        {"a ball at rest", ProfileId::DecayVelocity, [this] { DecayVelocity(Live(), 1); }},
        {"the simple model", ProfileId::DecayVelocity,
         [this] {
             Place(1, 0, 0, 0.1f, 0).Supported = true;
             DecayVelocity(Live(), 1);
         }},
        {"the accurate model", ProfileId::DecayVelocity,
         [this] {
             ctx.physics.AccuratePhysics = true;
             Place(1, 0, 0, 0.1f, 0).Supported = true;
             DecayVelocity(Live(), 1);
         }},
    };
    for (const Case& c : cases) {
        ctx.physics.AccuratePhysics = false;
        Place(1, 0, 0);
        ResetProfilerForTests();
        c.run();
        EXPECT_EQ(ProfileRecord(c.section).calls, 1) << c.name;
    }
}

}  // namespace

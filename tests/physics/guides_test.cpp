/*
 * Checks the aiming guides against the simulation they predict. Each test places balls and a cue
 * in a tick fixture, draws guides from that pose and reads the result from the guide state of the
 * same context. A true guide is started once and then grown by repeated calls until it stops
 * growing; a straight guide is made in one call. Two snapshots, one of chosen fields and one of
 * raw bytes, show that drawing leaves the live table, cue and tick state as they were. One test
 * then plays the real shot tick by tick and expects the recorded points to match bit for bit.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <cstring>

#include "foundation/settings_table.h"
#include "physics/ball_queries.h"
#include "physics/guide_state.h"
#include "physics/guides.h"
#include "physics/physics_world.h"
#include "physics/simulation_tick.h"
#include "tick_fixture.h"

namespace {

// Puts a 3.6 m table along y into play. TickFixture supplies the context, the placing helpers and
// Live(), which is handed to the guide and tick functions.
class GuidesTest : public ::testing::Test, protected TickFixture {
protected:
    GuidesTest() {
        ResetDefaultSettings(false);
        ctx.inPlay.TableFrame.TableLength = 3.6f;
        ctx.inPlay.TableFrame.TableAxis = {0, 1, 0};
        ctx.inPlay.TableFrame.SideAxis = {1, 0, 0};
    }

    // The white at (0, -1) aimed at a ball up the table, the cue drawn back
    // 10 cm at half power.
    void SetUpShot() {
        const float R = ctx.physics.BallRadius;
        Place(1, 0, -1.0f);
        Place(2, 0.02f, 0.2f);
        Place(3, -0.5f, 0.9f);
        // RefPoint lies 10 cm behind the near surface of the white and Tip 6 cm behind it, both on
        // the line x = 0 at the height of a resting ball.
        ctx.cuePose.RefPoint = {0, -1.0f - R - 0.1f, RestZ()};
        ctx.cuePose.Tip = {0, -1.0f - R - 0.06f, RestZ()};
        ctx.cuePose.Butt = {0, -2.4f, 0.2f};
        ctx.cuePose.Draw = 0.5f;
        ctx.cuePose.CueStopped = true;
        // This velocity, the struck flag and the two fractions below are leftovers a guide has to
        // put back. The fractions are neither 0 nor 1, so a plain reset of the tick state would
        // show up in the comparisons.
        ctx.cuePose.CueVelocity = {0.25f, -0.5f, 0};
        ctx.simulation.CueHasStruck = true;
        ctx.simulation.EarliestFraction = 0.75f;
        ctx.simulation.RemainingFraction = 0.125f;
    }

    // The white's centre over the cloth, as a guide records it.
    Vec3 Recorded(const BallRecord& b) const {
        // Moves from the centre down by one radius and up 1 mm, so a ball whose centre is at
        // height R gives z = 0.001, the height the straight guide's end has as well.
        return {b.Position.x, b.Position.y, b.Position.z - ctx.physics.BallRadius + 0.001f};
    }

    // Bound to the context in the base class, which is constructed before this member, so it sees
    // each change the guide functions make there.
    GuideState& guides = ctx.guides;
};

// Compares representations, not values: 0.0f and -0.0f differ here, and a NaN equals an identical
// NaN. Padding would be compared too, so use it only on types without any.
template <typename T>
bool SameBytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Covers the motion, rest and event fields plus the first contact's ball. Fields such as Spot,
// Colour and the other contacts are not compared here; WorldBytes includes them.
bool SameBall(const BallRecord& a, const BallRecord& b) {
    return SameBytes(a.Position, b.Position) && SameBytes(a.Velocity, b.Velocity) &&
           SameBytes(a.Spin, b.Spin) && SameBytes(a.SpinOffset, b.SpinOffset) &&
           a.AtRest == b.AtRest && a.Supported == b.Supported && a.OnTable == b.OnTable &&
           a.EventCount == b.EventCount && SameBytes(a.EventTime, b.EventTime) &&
           a.CushionTouched == b.CushionTouched && SameBytes(a.Orientation, b.Orientation) &&
           a.Contacts[1].OtherBall == b.Contacts[1].OtherBall && a.Name == b.Name;
}

bool SameCue(const CuePose& a, const CuePose& b) {
    return SameBytes(a.Tip, b.Tip) && SameBytes(a.Butt, b.Butt) && SameBytes(a.CueVelocity, b.CueVelocity) &&
           SameBytes(a.RefPoint, b.RefPoint) && a.CueStopped == b.CueStopped &&
           a.CueVisible == b.CueVisible && SameBytes(a.Draw, b.Draw);
}

TEST_F(GuidesTest, TrueGuideFollowsTheLiveShotAndLeavesTheTableAsItWas) {
    SetUpShot();
    // These copies must be taken before the guide starts, since growing it works through the same
    // context.
    const TableState before = ctx.table;
    const CuePose cueBefore = ctx.cuePose;
    const float earliest = ctx.simulation.EarliestFraction;
    const float remaining = ctx.simulation.RemainingFraction;

    StartTrueGuides(Live(), ctx.cuePose);
    ASSERT_TRUE(guides.GrowingGuide);
    // The bound of 100 calls ends the loop even if the guide never finishes; the check after it
    // then reports that instead of the test hanging.
    for (int frame = 0; frame < 100 && guides.GrowingGuide; ++frame) GrowTrueGuides(Live(), 10);
    EXPECT_FALSE(guides.GrowingGuide);
    EXPECT_EQ(guides.GuideHitBall, 2);

    for (int i = 1; i <= ctx.table.NumBalls; ++i) EXPECT_TRUE(SameBall(Ball(i), before.Balls[i])) << i;
    EXPECT_TRUE(SameCue(ctx.cuePose, cueBefore));
    EXPECT_TRUE(SameBytes(ctx.simulation.EarliestFraction, earliest));
    EXPECT_TRUE(SameBytes(ctx.simulation.RemainingFraction, remaining));
    EXPECT_FALSE(ctx.sound.Muted);

    // The live shot with the same cue velocity (its strike hides the guide).
    const GuideRecord g = guides.Guides[1];
    ASSERT_GT(g.Count, 3);
    // The direction runs from RefPoint to the white's centre, and the factor 0.5 on the next line
    // is the Draw from SetUpShot. Another speed or direction would break the bytewise match with
    // the guide.
    const Vec3 aim = Vec3Sub(Ball(1).Position, ctx.cuePose.RefPoint);
    ctx.cuePose.CueVelocity = Vec3Scale(Vec3Normalize(aim), 0.5f * ctx.physics.Maxd / 4.1f);
    ctx.cuePose.CueStopped = false;
    // SetUpShot left this true to test that it survives the guide. It has to be cleared here, with
    // CueStopped, for the cue to play a fresh strike.
    ctx.simulation.CueHasStruck = false;
    ctx.cuePose.CueFade = 1;
    StopAllBalls(Live());
    ctx.simulation.RemainingFraction = 1;
    Ball(1).Supported = false;
    int recorded = 0;
    // The guide's first point is the tick after the strike's.
    bool struck = false;
    // Compares Count - 1 points: the last one is left out because there the white has met
    // something. The cap of 200 ticks ends the loop if the strike never comes.
    for (int tick = 0; tick < 200 && recorded < g.Count - 1; ++tick) {
        cycle(Live());
        // Ticks in which the white still waits for the cue have no point in the guide, so they
        // count towards the cap but not towards recorded.
        if (Ball(1).AtRest) continue;
        if (!struck) {
            struck = true;
            continue;
        }
        // Up to its first contact, the point under the white of every tick.
        ASSERT_TRUE(Ball(2).AtRest) << "met ball 2 before the guide's last point";
        const Vec3 at = Recorded(Ball(1));
        const Vec3 point = g.Points[static_cast<size_t>(recorded)];
        EXPECT_TRUE(SameBytes(at, point)) << recorded << ": " << at.x << " " << at.y << " " << at.z
                                          << " guide " << point.x << " " << point.y << " " << point.z;
        ++recorded;
    }
    // Fails when the loop ran out of ticks first, which would otherwise pass with few or no points
    // compared.
    EXPECT_EQ(recorded, g.Count - 1);
}

// Every byte of the simulation a guide could change, guides apart: all 31
// ball slots field by field, the pockets, the parameters, the tick state,
// the table in play and the cue.
class WorldBytes {
public:
    // Adds fields one at a time instead of copying whole records, so indeterminate padding and the
    // internal pointers of strings stay out of the comparison. A field added to one of these
    // records is not covered until it is listed here.
    explicit WorldBytes(const PhysicsWorld& w) {
        const TableState& t = w.table;
        Add(t.BaulkPoint, t.DRadius, t.YellowSpot, t.GreenSpot, t.NumBalls);
        for (const PocketRecord& p : t.Pockets) {
            Add(p.Centre, p.AimPoint, p.SpareVector, p.SpareSingle, p.CaptureRadius, p.CaptureRadiusSq);
        }
        // Walks all slots, not just those up to NumBalls, so a ball out of play is covered too.
        for (const BallRecord& b : t.Balls) AddBall(b);
        bytes.append(reinterpret_cast<const char*>(t.CollisionVertices.data()),
                     static_cast<qsizetype>(t.CollisionVertices.size() * sizeof(Vec3)));
        const PhysicsParams& p = w.physics;
        Add(p.CyclesPerSecond, p.BallRadius, p.BallMass, p.Maxv, p.Maxd, p.gstep, p.AccuratePhysics, p.SelectedCueBall);
        const SimulationState& s = w.simulation;
        Add(s.RemainingFraction, s.EarliestFraction, s.CueHasStruck, s.CueCushionCount, s.ObjectCushionCount, s.PickedTriangleCount);
        // Records the addresses only: replacing the scene or zone is noticed, a change inside one
        // is not.
        Add(w.inPlay.Scene.get(), w.inPlay.Zone.get(), w.inPlay.KeptScene.get());
        Add(w.inPlay.TableFrame.TableLength, w.inPlay.TableFrame.TableAxis, w.inPlay.TableFrame.SideAxis);
        bytes += w.inPlay.Venue.toUtf8();
        const CuePose& c = w.cue;
        Add(c.TipRadius, c.ProfileRadii, c.ButtRadius, c.Reserved1, c.CueLength, c.Spin, c.RefPoint, c.Tip, c.Butt, c.CueVisible, c.CueStopped, c.CueVelocity, c.CueFading, c.Reserved2, c.CueFade, c.BaseDir, c.Yaw, c.Pitch, c.Draw, c.Reserved3, c.CueContact);
    }
    QByteArray bytes;

private:
    // The comma fold appends the arguments from left to right, so two snapshots line up byte for
    // byte. Pass plain data only; a QString would add its pointer instead of its text and has to
    // go through toUtf8.
    template <typename... T>
    void Add(const T&... v) {
        (bytes.append(reinterpret_cast<const char*>(&v), sizeof(v)), ...);
    }
    void AddBall(const BallRecord& b) {
        Add(b.Position, b.Spot, b.Velocity, b.SpinOffset, b.Spin, b.Inertia, b.Mass, b.Colour, b.OnTable, b.Value, b.CushionTouched, b.Respot, b.EventTime, b.EventCount, b.Orientation, b.AtRest, b.Sliding, b.Group, b.Supported, b.RestingInPocket);
        // The separators keep text from sliding between neighbours unnoticed: names "ab" and "c"
        // would otherwise give the same bytes as "a" and "bc".
        bytes += b.Name.toUtf8() + '|' + b.NumberLabel.toUtf8() + '|';
        for (const ContactRecord& c : b.Contacts) {
            Add(c.Normal, c.MaterialIndex, c.EdgeFlag, c.Point, c.EdgeCentre, c.EdgeStart, c.EdgeEnd, c.PlaneIndex, c.TriangleIndex, c.OtherBall, c.CueContact);
        }
    }
};

TEST_F(GuidesTest, GuidesDrawnWhileAimingLeaveTheLiveWorldByteIdentical) {
    SetUpShot();
    // A ball out of play still falling, and the state of the last shot's
    // end: nothing of it may move or change while guides are drawn.
    BallRecord& parked = ctx.table.Ball(ctx.table.NumBalls + 1);
    parked.Position = {0.3f, 0.4f, -0.5f};
    parked.Velocity = {0, 0, -0.01f};
    parked.AtRest = false;
    parked.Supported = false;
    // Nonzero counts, because a guide that cleared them or added its own contacts would go unseen
    // if they started at 0 and were reset.
    ctx.simulation.CueCushionCount = 3;
    ctx.simulation.ObjectCushionCount = 2;
    Ball(1).CushionTouched = true;
    const QByteArray before = WorldBytes(ctx.world).bytes;

    StartTrueGuides(Live(), ctx.cuePose);
    ASSERT_TRUE(guides.GrowingGuide);
    for (int frame = 0; frame < 100 && guides.GrowingGuide; ++frame) {
        GrowTrueGuides(Live(), 10);
        // Compared after each call, not just at the end: live code runs between frames, so a
        // half-grown guide must already have put everything back.
        EXPECT_EQ(WorldBytes(ctx.world).bytes, before) << "frame " << frame;
    }
    ASSERT_EQ(guides.GuideHitBall, 2);
    EXPECT_GT(guides.Guides[1].Count, 3);
    MakeStraightguides(Live());
    EXPECT_EQ(WorldBytes(ctx.world).bytes, before);
}

TEST_F(GuidesTest, AGuideOfMoreThan25PointsGrowsOneTickACall) {
    SetUpShot();
    // Off the line x = 0 of the shot, so the white does not run into ball 2 while the points are
    // counted.
    Place(2, 0.6f, 1.5f);
    ctx.cuePose.Draw = 0.05f;
    // The tip starts 1 mm from the white's surface.
    ctx.cuePose.Tip.y = -1.0f - ctx.physics.BallRadius - 0.001f;
    StartTrueGuides(Live(), ctx.cuePose);
    GrowTrueGuides(Live(), 100);
    // The first call goes on until the count has passed 25 and stops at 26. From there each call
    // adds a single point, so the second gives 27 despite the same argument.
    EXPECT_EQ(guides.Guides[1].Count, 26);
    GrowTrueGuides(Live(), 100);
    EXPECT_EQ(guides.Guides[1].Count, 27);
    EXPECT_TRUE(guides.GrowingGuide);
}

TEST_F(GuidesTest, StraightGuideIsCutAtTheCushionAndFindsTheBallBeyond) {
    Place(1, 0, 1.0f);
    const float R = ctx.physics.BallRadius;
    // Drawn back 2 cm: a 1.5 m guide, cut at the top cushion.
    ctx.cuePose.RefPoint = {0, 1.0f - R - 0.02f, RestZ()};
    MakeStraightguides(Live());
    // A reference, unlike the copy in the true guide test, so the checks further down see what
    // later calls write.
    const GuideRecord& g = guides.Guides[1];
    EXPECT_NEAR(g.Length, 1.5f, 1e-5);
    // Length keeps the full 1.5 m while the end point is cut: 1.5 m on from y = 1.0 would be 2.5,
    // beyond kHalfLength.
    EXPECT_NEAR(g.Points[1].y, kHalfLength, 1e-4);
    EXPECT_EQ(g.Points[1].z, 0.001f);
    EXPECT_EQ(guides.GuideHitBall, 0);

    // A ball straight ahead, nearer than the cushion: the guide ends where
    // the white meets it, and the ball's path goes straight on.
    Place(2, 0, 1.4f).Colour = 3;
    ctx.ballColours[3] = static_cast<int32_t>(0xFF112233u);
    ctx.referee.CurrentGame.Level = 1;
    MakeStraightguides(Live());
    EXPECT_EQ(guides.GuideHitBall, 2);
    // Two touching balls have their centres 2R apart, so the white stops that far short of 1.4.
    EXPECT_NEAR(g.Points[1].y, 1.4f - 2 * R, 1e-5);
    const GuideRecord& path = guides.Guides[2];
    // The path takes the colour of the ball it belongs to with the top byte replaced: 0xFF112233
    // becomes 0x80112233.
    EXPECT_EQ(path.LineColour, static_cast<int32_t>(0x80112233u));
    // The table length of 3.6 over 2.1 gives about 1.714 m. From y = 1.4 that would reach 3.11, so
    // the end point is again cut at the cushion.
    EXPECT_NEAR(path.Length, 3.6f / 2.1f, 1e-5);
    EXPECT_NEAR(path.Points[1].y, kHalfLength, 1e-4);

    // The master sees no object-ball path.
    ctx.referee.CurrentGame.Level = 5;
    MakeStraightguides(Live());
    EXPECT_EQ(path.Length, 0);
}

TEST_F(GuidesTest, AnAimThatLeavesTheBallItMetHidesThatBallsPath) {
    Place(1, 0, 1.0f);
    Place(2, 0, 1.4f);
    ctx.referee.CurrentGame.Level = 1;
    const float R = ctx.physics.BallRadius;
    ctx.cuePose.RefPoint = {0, 1.0f - R - 0.02f, RestZ()};
    MakeStraightguides(Live());
    ASSERT_EQ(guides.GuideHitBall, 2);
    ASSERT_GT(guides.Guides[2].Length, 0);

    // Aimed off to the side: nothing is met and the old path is gone.
    ctx.cuePose.RefPoint = {0.02f, 1.0f - R - 0.02f, RestZ()};
    MakeStraightguides(Live());
    EXPECT_EQ(guides.GuideHitBall, 0);
    EXPECT_FALSE(guides.Guides[2].Visible);
    EXPECT_EQ(guides.Guides[2].Length, 0);

    // Back on the ball: its path shows again.
    ctx.cuePose.RefPoint = {0, 1.0f - R - 0.02f, RestZ()};
    MakeStraightguides(Live());
    EXPECT_EQ(guides.GuideHitBall, 2);
    EXPECT_GT(guides.Guides[2].Length, 0);
}

TEST_F(GuidesTest, AStraightGuideAfterALongerTrueGuideShowsItsTwoPointsOnly) {
    // A true guide and an object ball's path drawn to many points before.
    guides.Guides[1].MaxCount = 40;
    guides.Guides[2].MaxCount = 30;
    Place(1, 0, 1.0f);
    Place(2, 0, 1.4f);
    ctx.cuePose.RefPoint = {0, 1.0f - ctx.physics.BallRadius - 0.02f, RestZ()};
    ctx.referee.CurrentGame.Level = 1;
    MakeStraightguides(Live());
    ASSERT_EQ(guides.GuideHitBall, 2);
    EXPECT_EQ(guides.Guides[1].MaxCount, 2);
    EXPECT_EQ(guides.Guides[2].MaxCount, 2);

    // Hiding a guide forgets every point it had.
    guides.Guides[3].MaxCount = 12;
    SetGuideVisible(1, false);
    // Showing guide 3 resets its MaxCount just as hiding guide 1 does, so the count has to be set
    // again after either call.
    SetGuideVisible(3, true);
    EXPECT_EQ(guides.Guides[1].MaxCount, 0);
    EXPECT_EQ(guides.Guides[3].MaxCount, 0);
    guides.Guides[2].MaxCount = 12;
    HideAllGuides();
    EXPECT_EQ(guides.Guides[2].MaxCount, 0);
}

}  // namespace

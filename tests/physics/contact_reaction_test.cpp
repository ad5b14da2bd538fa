/*
 * Checks how balls answer contacts with other balls, cushions, cloth, glass and the cue, and how
 * friction slows them between contacts. Most cases put balls down with Place, write the contact
 * into the ball's record by hand, call React once and compare the velocities and flags left
 * behind. The cue strike goes through Processcontacts, and the glass cases run a whole tick with
 * cycle, which has to find the contacts itself. All of them work on the fixture's ctx, so a case
 * that loops sets its inputs again on each pass.
 */
#include <gtest/gtest.h>

#include "foundation/hive.h"
#include "foundation/settings_table.h"
#include "physics/contact_reaction.h"
#include "physics/friction.h"
#include "physics/glass_smash.h"
#include "physics/guide_state.h"
#include "physics/simulation_tick.h"
#include "physics/physics_world.h"
#include "support/stepping_clock.h"
#include "tick_fixture.h"

namespace {

class ContactReactionTest : public ::testing::Test, protected TickFixture {
protected:
    ContactReactionTest() {
        // The physics entries at their defaults: BallBounce 0.9, Drag 30, Decay 60.
        ResetDefaultSettings(false);
        // The constructor body runs after the members are built, so the installed pointer already
        // refers to a live object.
        InstallSmashes(&smashes);
    }
    // Uninstalls before smashes is destroyed, because a destructor's body runs ahead of its
    // members' destruction.
    ~ContactReactionTest() { InstallSmashes(nullptr); }

    // Ball i's first contact is with ball other.
    void MeetsBall(int i, int other) {
        // Contact slots count from 1. Only the count and OtherBall are written here, so other
        // fields of the slot keep what an earlier step left in them.
        Ball(i).EventCount = 1;
        Ball(i).Contacts[1].OtherBall = static_cast<int16_t>(other);
    }
    // Ball i's first contact is a face of material with normal n.
    void MeetsSurface(int i, const Vec3& n, int16_t material) {
        ContactRecord& c = Ball(i).Contacts[1];
        Ball(i).EventCount = 1;
        // Clears the whole slot first, so no ball number or cue flag from an earlier contact
        // survives.
        c = ContactRecord{};
        c.Normal = n;
        c.MaterialIndex = material;
        c.TriangleIndex = 1;
        // The touching point lies one radius from the centre, against the normal: with normal (-1,
        // 0, 0) it is on the +x side. It is taken from the current position, so Place has to come
        // first.
        c.Point = Vec3Sub(Ball(i).Position, Vec3Scale(n, ctx.physics.BallRadius));
    }
    void SetBallBounce(float e) { ctx.settings[6].value = e; }
    Material& Cushion() { return ctx.materials.entries[kCushionMaterial]; }

    GuideState& guides = ctx.guides;
    SmashState smashes;
};

TEST_F(ContactReactionTest, StraightFullHitHandsOnTheWhitesVelocity) {
    struct Case {
        float bounce;
        float whiteKeeps;
    };
    // At bounce 0.9 the white is left with -0.1 x 0.08 = -0.008 and the other ball has 0.08, a
    // total of 0.072 or 0.9 of the start. At bounce 1 the white stops dead.
    for (const Case& k : {Case{0.9f, -0.1f}, Case{1.0f, 0.0f}}) {
        SetBallBounce(k.bounce);
        const float d = 2 * ctx.physics.BallRadius;
        Place(1, 0, 0, 0, 0.08f);
        Place(2, 0, d);
        MeetsBall(1, 2);
        React(Live(), 1);
        EXPECT_NEAR(Ball(2).Velocity.y, 0.08f, 1e-7) << k.bounce;
        EXPECT_NEAR(Ball(2).Velocity.x, 0, 1e-7);
        EXPECT_NEAR(Ball(1).Velocity.y, k.whiteKeeps * 0.08f, 1e-7) << k.bounce;
        EXPECT_FALSE(Ball(2).AtRest);
        EXPECT_FALSE(Ball(1).Supported);
        EXPECT_FALSE(Ball(2).Supported);
    }
}

TEST_F(ContactReactionTest, BallsMeetingWithoutSpinKeepBallBounceOfTheirTotalVelocity) {
    SetBallBounce(0.9f);
    const float R = ctx.physics.BallRadius;
    // An off-centre meeting of two moving balls.
    Place(1, 0, 0, 0.03f, 0.07f);
    // The centres are about 1.97 radii apart, a slight overlap. The velocities add up to (0.01,
    // 0.06), so (0.009, 0.054) must remain after the meeting.
    Place(2, 0.8f * R, 1.8f * R, -0.02f, -0.01f);
    const Vec3 before = Vec3Add(Ball(1).Velocity, Ball(2).Velocity);
    MeetsBall(1, 2);
    React(Live(), 1);
    const Vec3 after = Vec3Add(Ball(1).Velocity, Ball(2).Velocity);
    EXPECT_NEAR(after.x, 0.9f * before.x, 1e-7);
    EXPECT_NEAR(after.y, 0.9f * before.y, 1e-7);
    EXPECT_NEAR(after.z, 0, 1e-7);
}

TEST_F(ContactReactionTest, SpinThrowsABallAlongTheBedNeverUpOffIt) {
    // A white with heavy screw (spin about a level axis) and with side meets
    // a ball at rest at a cut: its throw turns it along the bed, and neither
    // ball leaves the bed with any vertical speed.
    ctx.physics.AccuratePhysics = true;
    SetBallBounce(0.9f);
    const float R = ctx.physics.BallRadius;
    for (const Vec3 spin : {Vec3{-0.5f, 0, 0}, Vec3{0.5f, 0, 0}, Vec3{0, 0, 0.3f}, Vec3{-0.4f, 0.2f, 0.2f}}) {
        SCOPED_TRACE(testing::Message() << spin.x << " " << spin.y << " " << spin.z);
        Place(1, 0, 0, 0, 0.1f).Spin = spin;
        Place(2, 0.8f * R, 1.8f * R);
        MeetsBall(1, 2);
        React(Live(), 1);
        // Compared exactly, since even a tiny vertical speed would mean the throw had lifted the
        // ball.
        EXPECT_EQ(Ball(1).Velocity.z, 0);
        EXPECT_EQ(Ball(2).Velocity.z, 0);
    }
}

TEST_F(ContactReactionTest, ABallMeetingTwoAtOnceSplitsTheImpulse) {
    SetBallBounce(1.0f);
    const float R = ctx.physics.BallRadius;
    Place(1, 0, 0, 0, 0.1f);
    // Each object ball's centre is two radii from the white's, as (-1, 1.732) and (1, 1.732) both
    // have length 2. The two also touch each other.
    Place(2, -R, 1.7320508f * R);
    Place(3, R, 1.7320508f * R);
    MeetsBall(1, 2);
    // MeetsBall sets the count to 1, so it can be raised to 2 only after that call.
    Ball(1).EventCount = 2;
    Ball(1).Contacts[2].OtherBall = 3;
    React(Live(), 1);
    // Each gets half the impulse of its own pair: along its line of centres.
    EXPECT_NEAR(Ball(2).Velocity.x, -Ball(3).Velocity.x, 1e-6);
    EXPECT_GT(Ball(2).Velocity.y, 0);
    // The ratio of y to x is that of the line from the white's centre to ball 2, which proves the
    // direction of the impulse and not just its sign.
    EXPECT_NEAR(Ball(2).Velocity.y / Ball(2).Velocity.x, -1.7320508f, 1e-3);
}

TEST_F(ContactReactionTest, CushionBounceKeepsRestitutionTimesDragOfTheIncomingSpeed) {
    struct Case {
        float bounce;
        int16_t drag;
    };
    // Bounce scales only the speed into the cushion, while drag scales both components. For 0.75
    // and 20, x becomes -0.75 x 0.8 x 0.1 = -0.06 and y becomes 0.8 x 0.02 = 0.016.
    for (const Case& k : {Case{0.5f, 0}, Case{0.75f, 20}, Case{1.0f, 50}}) {
        Cushion().bounce = k.bounce;
        Cushion().drag = k.drag;
        Place(1, kHalfWidth - ctx.physics.BallRadius - 0.001f, 0, 0.1f, 0.02f);
        MeetsSurface(1, {-1, 0, 0}, kCushionMaterial);
        React(Live(), 1);
        const float keep = 1 - k.drag / 100.0f;
        EXPECT_NEAR(Ball(1).Velocity.x, -k.bounce * keep * 0.1f, 1e-7) << k.bounce;
        EXPECT_NEAR(Ball(1).Velocity.y, keep * 0.02f, 1e-7) << k.bounce;
        EXPECT_FALSE(Ball(1).Supported);
    }
}

TEST_F(ContactReactionTest, CushionTouchesAreCountedForTheStruckAndTheFirstBallHit) {
    ctx.referee.FirstBallHit = 2;
    for (int i = 1; i <= 3; ++i) {
        Place(i, kHalfWidth - ctx.physics.BallRadius - 0.001f, -1.0f + i * 0.2f, 0.05f, 0);
        MeetsSurface(i, {-1, 0, 0}, kCushionMaterial);
        React(Live(), static_cast<int16_t>(i));
        EXPECT_TRUE(Ball(i).CushionTouched);
    }
    // Three balls touched, yet each counter stands at one: ball 3 is neither the struck ball nor
    // the first one hit, so its touch marks only its own record.
    EXPECT_EQ(ctx.simulation.CueCushionCount, 1);
    EXPECT_EQ(ctx.simulation.ObjectCushionCount, 1);
}

TEST_F(ContactReactionTest, SimpleSpinIsSpentAtTheFirstCushion) {
    // Full bounce returns the whole 0.1, so what differs from -0.1 comes from the spin offset: 0.1
    // x 15 x 0.01 = 0.015, leaving -0.085.
    Cushion().bounce = 1;
    BallRecord& b = Place(1, kHalfWidth - ctx.physics.BallRadius - 0.001f, 0, 0.1f, 0);
    b.SpinOffset = {0, 0.01f};
    MeetsSurface(1, {-1, 0, 0}, kCushionMaterial);
    React(Live(), 1);
    // Reflected, then 15 x the offset of the incoming velocity added.
    EXPECT_NEAR(Ball(1).Velocity.x, -0.1f + 0.1f * 15 * 0.01f, 1e-7);
    EXPECT_EQ(Ball(1).SpinOffset.y, 0);
}

TEST_F(ContactReactionTest, ABallLandingOnTheBedSettlesOnlyWhenCloseEnough) {
    struct Case {
        float aboveRest;  // z - BallRadius
        float x;          // across the bed; -0.8 lies over the corner pocket
        bool supported;
        float vz;
    };
    const float R = ctx.physics.BallRadius;
    // On the live world, and on a copy (a computer's trial) while the live
    // ball lies at the other place: only the landing ball's own world counts.
    for (const bool onCopy : {false, true}) {
        // 0.00005 above rest settles and 0.0005 does not. The third case is just as low as the
        // first but lies over the pocket, so it loses its vertical speed without gaining support.
        for (const Case& k : {Case{0.00005f, 0.3f, true, 0}, Case{0.0005f, 0.3f, false, 0.001f},
                              Case{0.00005f, -0.8f, false, 0}}) {
            BallRecord& b = Place(1, k.x, -1.7f + (k.x < 0 ? 0 : 1), 0.01f, 0);
            b.Supported = false;
            b.Position.z = R + k.aboveRest;
            b.Velocity.z = -0.5f * ctx.physics.gstep;
            MeetsSurface(1, {0, 0, 1}, kClothMaterial);
            ctx.materials.entries[kClothMaterial].bounce = 0;
            // Copied once the contact is complete and before the live ball is moved, so the copy
            // holds the landing ball.
            PhysicsWorld copy = Live();
            // Swaps the live ball to the opposite kind of place. Support looked up from the live
            // ball would then give the wrong answer in every case where the height alone does not
            // decide.
            if (onCopy) Place(1, k.x < 0 ? 0.3f : -0.8f, k.x < 0 ? -0.7f : -1.7f, 0, 0);
            PhysicsWorld& w = onCopy ? copy : Live();
            React(w, 1);
            const BallRecord& landed = w.table.Ball(1);
            EXPECT_EQ(landed.Supported, k.supported) << k.aboveRest << " " << k.x << " copy " << onCopy;
            EXPECT_NEAR(landed.Velocity.z, k.vz, 1e-9) << k.aboveRest << " " << k.x << " copy " << onCopy;
            if (k.supported) EXPECT_EQ(landed.Position.z, R + 0.0001f);
        }
    }
}

TEST_F(ContactReactionTest, TheCueStrikesTheBallAndAWrongBallIsAFoul) {
    ctx.shotRecord.PowerPercent = 50;
    for (const int16_t struck : {int16_t{1}, int16_t{2}}) {
        ctx.physics.SelectedCueBall = struck;
        ctx.referee.ShotFouled = false;
        ctx.referee.FoulSoundPlayed = false;
        Place(1, 0, 0);
        Place(2, 0.3f, 0).Value = 6;
        ctx.cuePose.CueVelocity = {0, 0.02f, 0};
        // Starts as true so that the later check shows the strike clearing it.
        ctx.cuePose.CueStopped = true;
        Ball(struck).EventCount = 1;
        Ball(struck).EventTime = 0.5f;
        Ball(struck).Contacts[1].CueContact = true;
        // Matches the ball's EventTime, so this contact is the one due when Processcontacts runs.
        ctx.simulation.EarliestFraction = 0.5f;
        Processcontacts(Live());
        EXPECT_NEAR(Ball(struck).Velocity.y, 0.082f, 1e-7);
        EXPECT_FALSE(Ball(struck).AtRest);
        EXPECT_FALSE(Ball(struck).Contacts[1].CueContact);
        // The cue bounces back off the ball and rises.
        EXPECT_NEAR(ctx.cuePose.CueVelocity.y, -0.014f, 1e-7);
        EXPECT_EQ(ctx.cuePose.CueVelocity.z, 0.02f);
        EXPECT_FALSE(ctx.cuePose.CueStopped);
        EXPECT_TRUE(ctx.cuePose.CueFading);
        EXPECT_TRUE(ctx.cuePose.CueContact);
        EXPECT_EQ(ctx.referee.ShotFouled, struck != 1);
        EXPECT_EQ(ctx.referee.WrongBallStruck, struck != 1);
        EXPECT_EQ(ctx.referee.FoulSoundPlayed, struck != 1);
        // The foul is worth the Value of the ball wrongly struck, set to 6 above.
        if (struck != 1) EXPECT_EQ(ctx.referee.worstfoul, 6);
    }
}

TEST_F(ContactReactionTest, ASecondCueTouchIsAMiscueReportedOncePerShot) {
    ctx.simulation.CueHasStruck = false;
    for (int touch = 1; touch <= 2; ++touch) {
        Place(1, 0, 0, 0, 0.04f);
        ctx.cuePose.CueVelocity = {0, 0.02f, 0};
        // Ball numbers start at 1, so 0 names no ball and leaves the contact to the cue flag set
        // next.
        MeetsBall(1, 0);
        Ball(1).Contacts[1].CueContact = true;
        React(Live(), 1);
        // Halfway between the ball's 0.04 and the cue's 0.02. Both are set again on each pass, so
        // the second touch must give the same result as the first.
        EXPECT_NEAR(Ball(1).Velocity.y, 0.03f, 1e-7);
        EXPECT_EQ(ctx.cuePose.CueVelocity.z, 0.01f);
        EXPECT_EQ(ctx.cuePose.CueVelocity.y, 0);
    }
    EXPECT_TRUE(ctx.simulation.CueHasStruck);
    EXPECT_TRUE(ctx.referee.ShotFouled);
    // Two touches, one box: the first only sets CueHasStruck, and the second finds it set. ASSERT
    // ends the test here on a wrong size, before boxes[0] is read.
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].title, QStringLiteral("Miscue !"));
    EXPECT_EQ(window.boxes[0].prompt,
              QStringLiteral("The cueball hit the cue twice, due to spin or rebound"));
}

// Stands in for the network and keeps each datagram in order. Its id deliberately contains ^ and
// ], characters the message uses for its own structure.
class RecordingSmashLink : public SmashReportLink {
public:
    QString myGUID() const override { return QStringLiteral("id^1]"); }
    void SendWinSocketData(const QString& datagram) override { sent << datagram; }
    QStringList sent;
};

TEST_F(ContactReactionTest, GlassBreaksOnceASecondWithTheSettingOnAndIsAnnouncedAfterTheTick) {
    // The program's clock stands still: both balls meet the glass in the
    // same second however slowly the tick runs.
    SteppingClock clock(0);
    RecordingSmashLink link;
    InstallSmashReport(&link);
    ctx.materials.entries[kCushionMaterial].name = QStringLiteral("Glass");
    ctx.inPlay.Venue = QStringLiteral("Bar^Room");
    for (const bool on : {false, true}) {
        ctx.hive.SetValue(QStringLiteral("smash"), on ? QStringLiteral("Y") : QStringLiteral("N"));
        // Puts the last smash well before the clock's 0, so the once-a-second limit cannot hold
        // back the first ball.
        smashes.LastSmash = -10;
        // The gap to the cushion is 0.05 and the ball moves 0.1 in a tick, so it arrives within
        // the single cycle call.
        Place(1, kHalfWidth - ctx.physics.BallRadius - 0.05f, 0, 0.1f, 0);
        Place(2, kHalfWidth - ctx.physics.BallRadius - 0.05f, 0.5f, 0.1f, 0);
        cycle(Live());
        // Both balls bounced; only the first broke a pane.
        EXPECT_LT(Ball(1).Velocity.x, 0);
        EXPECT_LT(Ball(2).Velocity.x, 0);
    }
    // Removed before the ASSERTs below, which return early on failure and would leave a pointer to
    // the dead local link.
    InstallSmashReport(nullptr);
    ASSERT_EQ(smashes.SmashCount, 1);
    EXPECT_NEAR(smashes.SmashMarks[1].Position.x, kHalfWidth + 0.005f, 1e-5);
    ASSERT_EQ(link.sent.size(), 1);
    // Separators inside the fields are replaced, or the receiver would split them wrongly: id^1]
    // is sent as id~1| and Bar^Room as Bar~Room.
    EXPECT_TRUE(link.sent[0].startsWith(QStringLiteral("SMASH^id~1|^Bar~Room^1.0"))) << link.sent[0].toStdString();
    EXPECT_TRUE(link.sent[0].endsWith(QStringLiteral("]")));
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].title, QStringLiteral("Smashing !"));
    EXPECT_TRUE(window.boxes[0].prompt.endsWith(QStringLiteral(" metres")));
    EXPECT_TRUE(smashes.PendingMessage.isEmpty());
}

// A surface is glass by its name in any case, and by no other name.
TEST_F(ContactReactionTest, OnlyASurfaceNamedGlassInAnyCaseBreaks) {
    SteppingClock clock(0);
    RecordingSmashLink link;
    InstallSmashReport(&link);
    ctx.hive.SetValue(QStringLiteral("smash"), QStringLiteral("Y"));
    // The spelling with two long s letters matters because Unicode case folding turns each into a
    // plain s, so a comparison that folds would take it for glass. The trailing space shows that
    // names are not trimmed.
    const struct {
        const char16_t* name;
        bool glass;
    } cases[] = {{u"glass", true},    {u"GLASS", true},  {u"gLaSs", true},
                 {u"Glasses", false}, {u"grass", false}, {u"Cloth", false},
                 {u"glas", false},    {u"glaſſ", false}, {u"glass ", false}};
    for (const auto& c : cases) {
        const QString name = QString::fromUtf16(c.name);
        SCOPED_TRACE(name.toStdString());
        ctx.materials.entries[kCushionMaterial].name = name;
        // The clock never moves between cases, so without this an earlier smash would block the
        // next one.
        smashes.LastSmash = -10;
        const int32_t before = smashes.SmashCount;
        Place(1, kHalfWidth - ctx.physics.BallRadius - 0.05f, 0, 0.1f, 0);
        cycle(Live());
        EXPECT_LT(Ball(1).Velocity.x, 0);
        EXPECT_EQ(smashes.SmashCount - before, c.glass ? 1 : 0);
    }
    InstallSmashReport(nullptr);
}

TEST_F(ContactReactionTest, DecayVelocitySlowsARollingBall) {
    BallRecord& b = Place(1, 0, 0, 0.1f, 0);
    DecayVelocity(Live(), 1);
    // x 0.993, then 0.00007 less.
    EXPECT_NEAR(b.Velocity.x, 0.09923f, 1e-7);
    // A ball at rest is left alone: the second call must not take anything more off the 0.09923.
    b.AtRest = true;
    DecayVelocity(Live(), 1);
    EXPECT_NEAR(b.Velocity.x, 0.09923f, 1e-7);
}

TEST_F(ContactReactionTest, AccurateFrictionTurnsSlidingIntoRolling) {
    ctx.physics.AccuratePhysics = true;
    ctx.materials.entries[kClothMaterial].friction = 0.01f;
    const float C = 40;
    // Rolling already: the contact point does not slide; only resistance
    // and air drag act, the same amount off velocity and spin.
    const float v = 0.05f;
    BallRecord& b = Place(1, 0, 0, v, 0);
    // Crossed with the upward axis, this spin gives (v, 0, 0), equal to the velocity, which is the
    // condition for rolling without sliding.
    b.Spin = {0, v, 0};
    ASSERT_NEAR(Vec3Cross(b.Spin, {0, 0, 1}).x, v, 1e-9);
    DecayVelocity(Live(), 1);
    EXPECT_FALSE(b.Sliding);
    const double R = ctx.physics.BallRadius;
    const double air = (v * C) * (v * C) * 1.225 * 0.47 * 3.14159265 * R * R / (C * 0.25) * 1.2;
    const double k = (air + 0.0075) / C;
    // The loss k is shared out, 0.286 of it from the velocity and 0.714 from the spin.
    EXPECT_NEAR(b.Velocity.x, v - k * 0.286, 1e-8);
    EXPECT_NEAR(b.Spin.y, v - k * 0.714, 1e-8);

    // Sliding without spin: friction moves speed into spin.
    BallRecord& s = Place(2, 0.3f, 0, 0.05f, 0);
    DecayVelocity(Live(), 2);
    EXPECT_TRUE(s.Sliding);
    EXPECT_GT(s.Spin.y, 0);
    // Ball 1 started at the same 0.05, so its k serves here too: sliding has to cost more speed
    // than rolling resistance and air drag do.
    EXPECT_LT(s.Velocity.x, 0.05f - k * 0.286);

    // Almost stopped: velocity goes to zero in one call.
    BallRecord& slow = Place(3, -0.3f, 0, 0.00001f, 0);
    slow.Spin = {0, 0.00001f, 0};
    DecayVelocity(Live(), 3);
    // Resistance alone would take at least 0.0075 / 40 x 0.286, about 0.00005, from a speed of
    // 0.00001. The velocity must end at exactly zero and not turn backwards.
    EXPECT_TRUE(SameVec(slow.Velocity, {0, 0, 0}));
}

}  // namespace

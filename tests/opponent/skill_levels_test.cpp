// The skill menu, the shot difficulty and the random error every computer
// strike receives by its level.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "foundation/hive.h"
#include "foundation/random.h"
#include "rules/shot_control_state.h"
#include "opponent/skill_levels.h"
#include "rules/rules_recorders.h"

namespace {

constexpr double kPi = 3.14159265358979;

// The fixture installs its own generator as the random source, so a test can seed rng, run the
// code, and compare with a second RandomSource given the same seed. Player 2 is at the table, with
// the white at the origin.
class SkillLevelTest : public ::testing::Test, protected RulesFixture {
protected:
    // With the white at the origin, a RefPoint's x and y are already its offset from the white,
    // which the angle and power checks below rely on.
    SkillLevelTest() {
        SetRandomSource(&rng);
        R = ctx.physics.BallRadius;
        ctx.table.NumBalls = 3;
        ctx.table.Ball(1).Position = {0, 0, R};
        ctx.table.Ball(2).Position = {1.83f, 0, R};
        ctx.physics.SelectedCueBall = 1;
        ctx.guides.GuideHitBall = 2;
        ctx.referee.CurrentPlayer = 2;
        ctx.referee.CurrentGame.GameType = kFullSnooker;
    }
    // The random source points at the member rng, so it must be unhooked here, before the members
    // are destroyed.
    ~SkillLevelTest() override { SetRandomSource(nullptr); }

    // Clearing first leaves at most one item ticked, whatever the previous row did; an empty item
    // leaves no level at all.
    void Tick(const QString& item) {
        ui.menuChecked.clear();
        if (!item.isEmpty()) ui.menuChecked[item] = true;
    }
    // Difficulty 2 (capped): the butt 2 m up and out over the rail.
    void HardestShot() {
        ctx.cuePose.Butt.z = 2.0f;
        ShotControl().CueSideClear = true;
    }

    RandomSource rng{1234};
    float R = 0;
};

// The handlers run one after another on the same ui, so each must also remove the tick left by the
// row before.
TEST_F(SkillLevelTest, EachSkillItemSetsItsRowAndAsksTheStakes) {
    struct Case {
        void (*click)();
        const char* item;
        int16_t level;
        bool accurate, guides;
    } cases[] = {
        {MnuNovice_Click, "MnuNovice", 1, false, false},
        {MnuAmateur_Click, "MnuAmateur", 2, false, false},
        {MnuClub_Click, "MnuClub", 3, true, true},
        {MnuPro_Click, "MnuPro", 4, true, true},
        {MnuMaster_Click, "MnuMaster", 5, true, false},
        {MnuMaster_Click, "MnuMaster", 5, true, false},  // clicked again: all of it again
    };
    link.userId = 9;
    for (const Case& c : cases) {
        link.sends.clear();
        ctx.hive.SetValue(QStringLiteral("Level"), QStringLiteral("x"));
        // Both flags start opposite to the expected value, and the stored level starts as "x", so
        // a handler that leaves one of them alone fails.
        ctx.physics.AccuratePhysics = !c.accurate;
        ctx.referee.TrueGuides = !c.guides;
        c.click();
        EXPECT_EQ(ui.Ticked(), QStringList{QString::fromLatin1(c.item)});
        EXPECT_EQ(ctx.hive.GetValue(QStringLiteral("Level"), QString()), QString::number(c.level));
        EXPECT_EQ(ctx.referee.CurrentGame.Level, c.level);
        EXPECT_EQ(ctx.physics.AccuratePhysics, c.accurate) << c.item;
        EXPECT_EQ(ctx.referee.TrueGuides, c.guides) << c.item;
        // arg() replaces every %1, so level 3 expects STAKES^9^3^2^3^1^0. The sends were cleared
        // for this row, so the repeated Master click must send again.
        EXPECT_EQ(link.sends, QStringList{QStringLiteral("result: STAKES^9^%1^2^%1^1^0]").arg(c.level)});
    }
}

TEST_F(SkillLevelTest, DifficultyAddsItsTermsAndStopsAtTwo) {
    struct Case {
        const char* name;
        int16_t currentBreak;
        // In the "plain" row only this distance counts: 0.366 m gives 0.03, so 1.83 m, five times
        // as far, gives the 0.15 in the next row's sum.
        float metX;       // the ball the guide meets, along x from the white
        float side;       // sideways spin, in radii
        float chalk;      // chalk-spot height, in radii
        bool overRail;
        float butt;       // metres above the bed
        // "every term" sums to 1.522, below the cap, so a missing term would show. "heavy" goes
        // past the cap and must return exactly 2.
        float expected;
    } cases[] = {
        {"plain", 0, 0.366f, 0, 1.05f, false, 0.15f, 0.03f},
        {"every term", 40, 1.83f, 0.5f, 2.05f, true, 0.25f, 0.1f + 0.15f + 0.5f + 0.25f + 0.4f + 0.122f},
        {"heavy", 100, 3.66f, 0.8f, 0.2f, true, 0.6f, 2.0f},
    };
    for (const Case& c : cases) {
        ctx.referee.CurrentBreak = c.currentBreak;
        ctx.table.Ball(2).Position.x = c.metX;
        // The spin is negative in x, yet its term must still add to the difficulty.
        ctx.cuePose.Spin.x = -c.side * R;
        ctx.shotRecord.ChalkSpot.z = c.chalk * R;
        ShotControl().CueSideClear = c.overRail;
        ctx.cuePose.Butt.z = c.butt;
        EXPECT_NEAR(ShotDifficulty(), c.expected, 1e-5) << c.name;
    }
}

TEST_F(SkillLevelTest, TheAimAndPowerErrorFollowTheLevel) {
    struct Case {
        const char* name;
        const char* item;
        int32_t gameType;
        int16_t currentBreak, score1, score2;
        int32_t mode, kind, lastKind;
        // E is the full width of the aim error in degrees, so 0.65 turns the line by at most 0.325
        // either way. The power factor runs from 1 - lo to 1 + hi, for Novice 0.9 to 1.15.
        double E, lo, hi;
    } cases[] = {
        {"Novice on a 40 break, scores level", "MnuNovice", kFullSnooker, 40, 10, 10, 110, 0, 0, 0.65, 0.1, 0.15},
        {"Amateur 50 behind", "MnuAmateur", kFullSnooker, 0, 60, 10, 110, 0, 0, 0.05, 0.025, 0.05},
        {"Novice at pool: no lead term", "MnuNovice", kPool, 40, 0, 10, 110, 0, 0, 0.45, 0.1, 0.15},
        {"Club", "MnuClub", kFullSnooker, 0, 0, 0, 110, 1, 0, 0.25, 0.05, 0.075},
        {"Pro", "MnuPro", kNineBall, 0, 0, 0, 110, 0, 0, 0.2, 0.0125, 0.05},
        {"Master: no power error", "MnuMaster", kFullSnooker, 0, 0, 0, 110, 0, 0, 0.3, 0, 0},
        {"first escape", "MnuPro", kFullSnooker, 0, 0, 0, 110, 2, 0, 1.0, 0.025, 0.05},
        {"escape after an escape", "MnuPro", kFullSnooker, 0, 0, 0, 110, 2, 2, 0.2, 0.0125, 0.05},
        {"in mode 1 the power bounds halve", "MnuClub", kFullSnooker, 0, 0, 0, 1, 0, 0, 0.25, 0.025, 0.0375},
    };
    for (const Case& c : cases) {
        HardestShot();
        Tick(QString::fromLatin1(c.item));
        ctx.referee.CurrentGame.GameType = c.gameType;
        ctx.referee.CurrentBreak = c.currentBreak;
        ctx.referee.Player(1).Score = c.score1;
        ctx.referee.Player(2).Score = c.score2;
        ctx.referee.Breakshot = false;
        ui.currentMode = c.mode;
        // Must be set before the call, which replaces it with this shot's kind. For a Pro, an
        // escape after another kind of shot has E 1.0, but one after an escape only 0.2.
        ctx.computer.LastShotKind = c.lastKind;
        // E, lo and hi hold only at the capped difficulty, so the row is worthless if this fails.
        // The cap also hides the difficulty that a 40 break would add.
        ASSERT_EQ(ShotDifficulty(), 2.0f) << c.name;

        rng.Seed(77);
        RandomSource script(77);
        // The draw order matters: the first number turns the aim, the second scales the power.
        const double r1 = script.Rnd(), r2 = script.Rnd();
        CuePose cue;
        cue.RefPoint = {-0.2f, 0.05f, 0.04f};
        const Vec3 before = cue.RefPoint;
        ApplySkillError(cue, c.kind);

        const double bx = before.x, by = before.y;
        const double ax = cue.RefPoint.x, ay = cue.RefPoint.y;
        // atan2 of the cross and dot products gives the signed turn from the old offset to the new
        // one, and stays accurate for angles this small, where acos would not.
        const double angle = std::atan2(bx * ay - by * ax, bx * ax + by * ay);
        const double factor = std::hypot(ax, ay) / std::hypot(bx, by);
        EXPECT_NEAR(angle, (r1 - 0.5) * c.E / 360 * 2 * kPi, 1e-6) << c.name;
        EXPECT_NEAR(factor, 1 - c.lo + (c.lo + c.hi) * r2, 1e-6) << c.name;
        // The height above the white's centre scales with the power.
        EXPECT_NEAR(cue.RefPoint.z - R, (before.z - R) * factor, 1e-6) << c.name;
        EXPECT_EQ(ctx.computer.LastShotKind, c.kind) << c.name;
        // Both generators must now stand at the same place. This holds for Master too, whose power
        // stays unchanged but still uses up its draw.
        EXPECT_EQ(rng.Rnd(), script.Rnd()) << c.name << ": two numbers drawn";
    }
    // The difficulty is told on the help line.
    ASSERT_FALSE(window.boxes.empty());
    EXPECT_EQ(window.boxes.back().prompt, QStringLiteral("difficulty:2"));
    EXPECT_EQ(window.boxes.back().buttons, 627);
}

// On the break only the power may vary; with no level ticked the strike stays as it was and a
// message says so.
TEST_F(SkillLevelTest, TheBreakKeepsItsLineAndNoLevelKeepsTheShot) {
    struct Case {
        const char* name;
        const char* item;
        bool breakshot;
        bool sameLine;
        bool samePower;
        bool told;
    } cases[] = {
        {"the break at Novice", "MnuNovice", true, true, false, false},
        {"the same at Novice off the break", "MnuNovice", false, false, false, false},
        {"no skill ticked", "", false, true, true, true},
    };
    for (const Case& c : cases) {
        window.plainMessages.clear();
        Tick(QString::fromLatin1(c.item));
        ctx.referee.Breakshot = c.breakshot;
        ctx.referee.CurrentBreak = 0;
        ui.currentMode = 110;
        // The rows that expect a change depend on this seed: a first draw of 0.5, for example,
        // would give no turn at all.
        rng.Seed(5);
        RandomSource script(5);
        // Two numbers are skipped because the call must use two even when it drops the turn or
        // finds no level.
        script.Rnd();
        script.Rnd();
        CuePose cue;
        // At height R the offset above the white's centre is zero, so scaling the power leaves z
        // alone.
        cue.RefPoint = {-0.2f, 0.05f, R};
        ApplySkillError(cue, 0);
        // The offset from the white keeps its direction.
        const double angle = std::atan2(-0.2 * cue.RefPoint.y - 0.05 * cue.RefPoint.x,
                                        -0.2 * cue.RefPoint.x + 0.05 * cue.RefPoint.y);
        EXPECT_EQ(std::fabs(angle) < 1e-6, c.sameLine) << c.name;
        EXPECT_EQ(std::fabs(cue.RefPoint.x + 0.2f) < 1e-7f, c.samePower) << c.name;
        EXPECT_EQ(window.plainMessages.contains(QStringLiteral(": No difficulty chosen")), c.told)
            << c.name;
        EXPECT_EQ(rng.Rnd(), script.Rnd()) << c.name;
    }
}

TEST_F(SkillLevelTest, TheSameSeedGivesTheSamePoseToTheBit) {
    Tick(QStringLiteral("MnuPro"));
    HardestShot();
    CuePose a, b;
    a.RefPoint = b.RefPoint = {-0.17f, 0.09f, 0.05f};
    rng.Seed(31);
    ApplySkillError(a, 0);
    // The first call moved the generator on, so it needs the same seed again before the second.
    rng.Seed(31);
    ApplySkillError(b, 0);
    // Comparing bytes allows no rounding tolerance and even tells 0.0 from -0.0.
    EXPECT_EQ(std::memcmp(&a.RefPoint, &b.RefPoint, sizeof(Vec3)), 0);
}

}  // namespace

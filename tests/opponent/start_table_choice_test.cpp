// The 9 Ball search on the shipped start table, whose pockets take balls:
// the pot stage's acceptance by the lowest ball and the skill level.
#include <gtest/gtest.h>

#include "foundation/random.h"
#include "foundation/settings_table.h"
#include "foundation/vector_math.h"
#include "opponent/nine_ball_shot_choice.h"
#include "opponent/pot_list.h"
#include "opponent/self_play.h"
#include "opponent/trial_shots.h"
#include "platform/system/clock.h"
#include "rules/game_menus.h"
#include "rules/players.h"
#include "rules/referee_state.h"
#include "rules/rules_window.h"
#include "context/game_context.h"
#include "support/start_table_shots.h"
#include "support/test_folders.h"
#include "turn_recorders.h"
#include "physics/physics_world.h"

namespace {

class StartTableChoiceTest : public ::testing::Test {
protected:
    StartTableChoiceTest() : computerUi(events) {
        platform::SetClock(&clock);
        start_table::CopyBuiltTable(QStringLiteral(FELTMARK_BUILT_DATA_DIR "/"), folders.programFolder);
        ResetDefaultSettings(true);
        setupplayers();
        InstallComputerWindow(&computerUi);
    }
    ~StartTableChoiceTest() override {
        InstallComputerWindow(nullptr);
        platform::SetClock(nullptr);
    }

    // A 9 Ball game at level, the computer on turn after the break, only the
    // white and balls on the table, each at rest on the bed.
    void Setup(int16_t level, std::initializer_list<std::pair<int, Vec3>> balls, Vec3 white) {
        SelfPlaySetup setup;
        setup.gameType = kNineBall;
        setup.levels = {level, level};
        setup.maxTurns = 0;
        play.PlayFrame(setup);
        const QStringList items = SkillMenuItems();
        for (int i = 0; i < items.size(); ++i) RulesUi().SetMenuChecked(items[i], i == level - 1);
        ctx.referee.Breakshot = false;
        ctx.computer.InComputerGo = true;
        const float z = ctx.physics.BallRadius + 0.0001f;
        for (int i = 2; i <= ctx.table.NumBalls; ++i) ctx.table.Ball(i).OnTable = false;
        for (const auto& [i, p] : balls) Put(i, {p.x, p.y, z});
        Put(1, {white.x, white.y, z});
        computerUi.commentary.clear();
    }
    void Put(int i, const Vec3& p) {
        BallRecord& b = ctx.table.Ball(i);
        b.Position = p;
        b.Velocity = {};
        b.OnTable = true;
        b.AtRest = true;
        b.Respot = false;
    }
    QStringList Lines() const {
        QStringList out;
        for (const QString& c : computerUi.commentary)
            if (c.endsWith(QStringLiteral("|0|0"))) out << c.section(QLatin1Char('|'), 0, 0);
        return out;
    }
    // A point d metres from the -x, -y corner pocket's aim point along the diagonal.
    Vec3 FromCorner(float d) {
        Vec3 corner{};
        for (const PocketRecord& p : ctx.table.Pockets)
            if (p.AimPoint.x < corner.x || (p.AimPoint.x == corner.x && p.AimPoint.y < corner.y)) corner = p.AimPoint;
        const Vec3 in = Vec3Normalize({1, 1, 0});
        return Vec3Add({corner.x, corner.y, 0}, Vec3Scale(in, d));
    }

    platform::FixedClock clock;
    GameContext ctx;
    TestFolders folders;
    QStringList events;
    RecordingComputerWindow computerUi;
    SelfPlay play;
};

TEST_F(StartTableChoiceTest, ThePotStageAcceptsByTheLowestBallAndTheLevel) {
    // A straight pot into the corner; the white then lies with the next ball
    // hidden behind a wall of balls, or the 9 alone is left.
    struct Case {
        const char* name;
        int16_t level;
        bool nineOnly;
        bool potted;
    } cases[] = {
        {"the 9 as lowest ball, Master", 5, true, true},
        {"nothing in view after the pot, Novice", 1, false, true},
        {"nothing in view after the pot, Master", 5, false, false},
    };
    for (const Case& c : cases) {
        const Vec3 object = FromCorner(0.25f), white = FromCorner(0.6f);
        if (c.nineOnly) {
            Setup(c.level, {{10, object}}, white);
        } else {
            // Ball 3 boxed in by the 9 and others against the far cushion.
            Setup(c.level, {{2, object}, {3, {1.6f, 0.75f, 0}}, {4, {1.6f - 0.065f, 0.75f, 0}},
                            {5, {1.6f, 0.75f - 0.065f, 0}}, {6, {1.6f - 0.065f, 0.75f - 0.065f, 0}},
                            {10, {1.6f - 0.13f, 0.75f, 0}}, {7, {1.6f, 0.75f - 0.13f, 0}}},
                  white);
        }
        ChooseNineBallShot();
        const QStringList lines = Lines();
        // The plant of the 9 is tried only while a lower ball is left.
        EXPECT_EQ(lines.contains(QStringLiteral("Planting the 9")), !c.nineOnly) << c.name;
        const qsizetype at = lines.indexOf(QStringLiteral("Potting"));
        const bool potted = at >= 0 && at + 1 < lines.size() &&
                            lines[at + 1] == QStringLiteral("Potting ") + ctx.table.Ball(c.nineOnly ? 10 : 2).Name;
        EXPECT_EQ(potted, c.potted) << c.name << ": " << lines.join(QLatin1Char(',')).toStdString();
    }
}

TEST_F(StartTableChoiceTest, APlantOfTheNineIsStruckWithTheCuesOwnSpin) {
    // The white, the 1-ball and the 9 in a line with the corner pocket: the
    // first plant trial drops the 9 off the 1-ball, struck with the spin the
    // cue already had, and is played.
    const float R = ctx.physics.BallRadius;
    Setup(5, {{10, FromCorner(0.2f)}, {2, FromCorner(0.4f)}}, FromCorner(0.7f));
    // The 9 on the corner pocket's axis, in front of the jaws.
    const PocketRecord* corner = nullptr;
    for (const PocketRecord& p : ctx.table.Pockets)
        if (!corner || p.AimPoint.x < corner->AimPoint.x ||
            (p.AimPoint.x == corner->AimPoint.x && p.AimPoint.y < corner->AimPoint.y))
            corner = &p;
    Vec3 axis = Vec3Sub(corner->AimPoint, corner->Centre);
    axis.z = 0;
    Vec3 nine = Vec3Add(corner->AimPoint, Vec3Scale(Vec3Normalize(axis), 0.2f));
    nine.z = ctx.table.Ball(10).Position.z;
    Put(10, nine);
    ClsPotlist list;
    int16_t added = 0;
    EvaluatePotLine(Live(), list, 10, 0.95f, 2, 1, added);
    ASSERT_GT(list.count, 0);
    // The list holds where a ball is sent to pot the 9 (a radius past the
    // contact point): the 1-ball goes in front of the 9 on that line, the
    // white behind it.
    const Vec3 Q = list.PositionAt(1);
    const Vec3 contact = Vec3Sub(Q, Vec3Scale(Vec3Normalize(Vec3Sub(Q, ctx.table.Ball(2).Position)), R));
    Vec3 line = Vec3Sub(contact, nine);
    line.z = 0;
    line = Vec3Normalize(line);
    Put(2, Vec3Add(nine, Vec3Scale(line, 2 * R + 0.005f)));
    Put(1, Vec3Add(nine, Vec3Scale(line, 4 * R + 0.1f)));
    const Vec2 spin{0.006f, -0.004f};
    ctx.cuePose.Spin = spin;
    std::vector<TrialRecord> trials;
    WatchTrials([&](const TrialRecord& t) { trials.push_back(t); });

    const CuePose pose = ChooseNineBallShot();
    WatchTrials(nullptr);

    EXPECT_EQ(Lines(), QStringList{QStringLiteral("Planting the 9")});
    ASSERT_EQ(trials.size(), 1u);
    EXPECT_EQ(trials[0].maxObjectCushions, 1);
    EXPECT_GE(trials[0].shotPoints, 10);
    EXPECT_EQ(trials[0].spin.x, spin.x);
    EXPECT_EQ(trials[0].spin.y, spin.y);
    EXPECT_FALSE(IsEmptyPose(pose));
    // The pose kept is the cue as that stroke left it, spin and all.
    EXPECT_TRUE(ctx.cuePose.Spin.x != 0 || ctx.cuePose.Spin.y != 0);
}

TEST_F(StartTableChoiceTest, APerfectSnookerIsPlayedEvenWhenTheTableCouldBeHandedBack) {
    // After the other side's push-out, a pot that leaves the next ball boxed
    // in is refused at Master but is a perfect snooker: it is played, not
    // handed back.
    const Vec3 object = FromCorner(0.25f), white = FromCorner(0.6f);
    Setup(5, {{2, object}, {3, {1.6f, 0.75f, 0}}, {4, {1.6f - 0.065f, 0.75f, 0}},
              {5, {1.6f, 0.75f - 0.065f, 0}}, {6, {1.6f - 0.065f, 0.75f - 0.065f, 0}},
              {10, {1.6f - 0.13f, 0.75f, 0}}, {7, {1.6f, 0.75f - 0.13f, 0}}},
          white);
    ctx.referee.ShootAgainAsked = true;
    const int16_t onTurn = ctx.referee.CurrentPlayer;

    const CuePose pose = ChooseNineBallShot();

    EXPECT_FALSE(IsEmptyPose(pose));
    EXPECT_EQ(ctx.referee.CurrentPlayer, onTurn);
    const QStringList lines = Lines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.last(), QStringLiteral("Snookering")) << lines.join(QLatin1Char(',')).toStdString();
}

TEST_F(StartTableChoiceTest, TheBreakIsTriedUntilATrialComesBackClean) {
    // The full rack: break trials at full power, each at a fresh offset,
    // until the first with outcome 0, which is played.
    SelfPlaySetup setup;
    setup.gameType = kNineBall;
    setup.levels = {5, 5};
    setup.maxTurns = 0;
    play.PlayFrame(setup);
    ctx.computer.InComputerGo = true;
    ASSERT_TRUE(ctx.referee.Breakshot);
    std::vector<TrialRecord> trials;
    WatchTrials([&](const TrialRecord& t) { trials.push_back(t); });
    // A seed whose first offsets break without a clean result.
    Rng().Seed(2);

    const CuePose pose = ChooseNineBallShot();
    WatchTrials(nullptr);

    ASSERT_GT(trials.size(), 1u) << "the fixture needs a break tried again";
    EXPECT_LT(trials.size(), 100u);
    for (size_t i = 0; i < trials.size(); ++i) {
        EXPECT_FLOAT_EQ(trials[i].power, 1.0f) << i;
        EXPECT_EQ(trials[i].outcome == 0, i + 1 == trials.size()) << i;
        EXPECT_TRUE(i == 0 || !Vec3Equal(trials[i].aim, trials[i - 1].aim)) << i;
    }
    EXPECT_FALSE(IsEmptyPose(pose));
    EXPECT_TRUE(Lines().isEmpty());
}

}  // namespace

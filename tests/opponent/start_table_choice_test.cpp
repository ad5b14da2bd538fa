// The 9 Ball search on the shipped start table, whose pockets take balls:
// the pot stage's acceptance by the lowest ball and the skill level.
#include <gtest/gtest.h>

#include "foundation/settings_table.h"
#include "foundation/vector_math.h"
#include "opponent/nine_ball_shot_choice.h"
#include "opponent/self_play.h"
#include "platform/system/clock.h"
#include "rules/game_menus.h"
#include "rules/players.h"
#include "rules/referee_state.h"
#include "rules/rules_window.h"
#include "shell/game_context.h"
#include "support/start_table_shots.h"
#include "support/test_folders.h"
#include "turn_recorders.h"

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

}  // namespace

// Full-power break-offs struck for real on the shipped start table, ended in
// the frame loop's order: the referee's verdict must follow from what the
// balls did.
#include <gtest/gtest.h>

#include <QFile>
#include <cmath>

#include "foundation/vector_math.h"
#include "shot_driver.h"

namespace {

const QString kBuiltData = QStringLiteral(FELTMARK_BUILT_DATA_DIR);

// Copies the built start table and material library into the program folder
// that holds file.
void CopyShippedTable(const QString& file) {
    const QString tables = file.left(file.lastIndexOf(QLatin1Char('/')) + 1);
    const QString program = tables.left(tables.size() - QStringLiteral("tables/").size());
    struct Copy {
        QString from, to;
    } copies[] = {{kBuiltData + QStringLiteral("/tables/snooker7.scn"), file},
                  {kBuiltData + QStringLiteral("/tables/snooker7.set"),
                   file.left(file.size() - 3) + QStringLiteral("set")},
                  {kBuiltData + QStringLiteral("/materials.dat"), program + QStringLiteral("materials.dat")}};
    for (const Copy& c : copies) {
        QFile::remove(c.to);
        ASSERT_TRUE(QFile::copy(c.from, c.to)) << c.from.toStdString();
    }
}

class StartTableShotTest : public ShotDriver, public ::testing::Test {
protected:
    StartTableShotTest() { startTable = CopyShippedTable; }
};

TEST_F(StartTableShotTest, ABreakOffEndsWithTheVerdictTheBallsCallFor) {
    // From the D: straight up the table, where the brown, blue and pink
    // stand in the way, and thin on the pack's outside reds.
    struct Case {
        const char* name;
        float whiteY;
        int target;  // 0 the apex red, +1 / -1 the red furthest out on that side
        float thin;  // the aim moved this far beyond the target's centre, outwards
    } const cases[] = {
        {"over the brown at the apex red", 0.0f, 0, 0.0f},
        {"thin off the left side of the pack", 0.15f, 1, 0.04f},
        {"fuller off the left side of the pack", 0.15f, 1, 0.02f},
        {"thin off the right side of the pack", -0.15f, -1, 0.04f},
        {"from beside the yellow", 0.28f, 1, 0.03f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewGame(kFullSnooker);
        const int reds = ctx.referee.NumReds;
        ASSERT_EQ(reds, 15);
        int target = 2;
        for (int i = 2; i <= reds + 1; ++i) {
            const Vec3& p = Ball(i).Position;
            const Vec3& t = Ball(target).Position;
            if (c.target == 0 ? p.x < t.x : c.target * p.y > c.target * t.y + 1e-4f ||
                                                (std::fabs(p.y - t.y) <= 1e-4f && p.x < t.x))
                target = i;
        }
        const float baulk = ctx.inPlay.TableFrame.FootPoint.x + 0.737f;
        PlaceWhite(baulk - 0.1f, c.whiteY);
        Vec3 aim = Vec3Sub(Ball(target).Position, Ball(1).Position);
        aim.y += c.target * c.thin;
        aim.z = 0;
        ResetRecords();
        ASSERT_TRUE(StrikeReal(Vec3Scale(Vec3Normalize(aim), 6.0f), 8000));

        for (int i = 1; i <= ctx.table.NumBalls; ++i) EXPECT_TRUE(Ball(i).AtRest) << i;
        // Down: in a pocket, or fallen below the bed.
        const auto down = [&](int i) { return !Ball(i).OnTable || Ball(i).Position.z < 0; };
        int redsDown = 0, coloursDown = 0;
        for (int i = 2; i <= ctx.table.NumBalls; ++i)
            if (down(i)) ++(i <= reds + 1 ? redsDown : coloursDown);
        const int16_t first = ctx.referee.FirstBallHit;
        const bool firstIsColour = first > reds + 1;
        const bool foul = firstIsColour || first == 0 || down(1) || coloursDown > 0;
        if (foul) {
            // The turn passes and the other player gets at least 4, or the
            // value of the colour hit first.
            EXPECT_EQ(ctx.referee.CurrentPlayer, 2);
            EXPECT_GE(P(2).Score, firstIsColour ? std::max(4, first - reds - 1 + 1) : 4);
            EXPECT_EQ(P(1).Score, 0);
        } else if (redsDown > 0) {
            EXPECT_EQ(ctx.referee.CurrentPlayer, 1);
            EXPECT_EQ(ctx.referee.CurrentBreak, redsDown);
        } else {
            EXPECT_EQ(ctx.referee.CurrentPlayer, 2);
            EXPECT_EQ(P(1).Score + P(2).Score, 0);
        }
    }
}

}  // namespace

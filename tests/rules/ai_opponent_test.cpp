// The computer opponent's id from the ticked skill item, and the stakes
// request that follows it.
#include <gtest/gtest.h>

#include "opponent/ai_opponent.h"
#include "rules_recorders.h"

namespace {

class AiOpponentTest : public ::testing::Test, protected RulesFixture {};

TEST_F(AiOpponentTest, TheTickedSkillItemGivesTheIdAndTheStakesAreAsked) {
    struct Case {
        QStringList ticked;
        int32_t id;
    } cases[] = {
        {{QStringLiteral("MnuNovice")}, 1},
        {{QStringLiteral("MnuClub")}, 3},
        {{QStringLiteral("MnuMaster")}, 5},
        {{}, 77},  // none ticked: the id stays
        {{QStringLiteral("MnuAmateur"), QStringLiteral("MnuPro")}, 4},  // the last ticked one wins
    };
    for (const Case& c : cases) {
        ui.menuChecked.clear();
        for (const QString& item : c.ticked) ui.menuChecked[item] = true;
        link.sends.clear();
        link.userId = 42;
        ctx.referee.CurrentGame.OpponentID = 77;
        ctx.referee.CurrentGame.GameType = 4;
        ctx.referee.CurrentGame.Level = 2;
        SetAIOppoid();
        EXPECT_EQ(ctx.referee.CurrentGame.OpponentID, c.id) << c.ticked.join(' ').toStdString();
        EXPECT_EQ(link.sends, QStringList{QStringLiteral("result: STAKES^42^%1^4^2^1^0]").arg(c.id)});
    }
}

}  // namespace

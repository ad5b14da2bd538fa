// The score panel: its texts and game line, the balls on and their row,
// the minimised window and the failure path.
#include <gtest/gtest.h>

#include "physics/physics_params.h"
#include "platform/gfx/d3dx_font.h"
#include "render/make_resources.h"
#include "render/score_panel.h"
#include "rules/racks.h"
#include "rules/rules_recorders.h"

namespace {

// Sets up players, balls and game flags in the rules fixture and checks what the score panel would
// show. Most tests need no device, because PanelTexts, GameLine and BallRow return texts and icons
// as plain data; the last one runs the panel itself without an engine. BallsOnFlags works out
// which balls are on, and BallRow turns those flags into a row of icons, so the table and the
// referee's flags must be set before it is called.
class ScorePanelTest : public ::testing::Test, protected RulesFixture {
protected:
    ScorePanelTest() {
        ctx.referee.Player(1).Name = QStringLiteral("Ann");
        ctx.referee.Player(2).Name = QStringLiteral("Bob");
    }
    void Rack(int32_t type) {
        ctx.referee.CurrentGame.GameType = type;
        Setupballs(type);
    }
    // The panel's texts as "text@left-right/top font format".
    QStringList Texts(int32_t W, int32_t H) {
        QStringList out;
        for (const PanelText& t : PanelTexts(W, H))
            out << QStringLiteral("%1@%2-%3/%4 f%5 %6")
                       .arg(t.text)
                       .arg(t.rect.Left)
                       .arg(t.rect.Right)
                       .arg(t.rect.Top)
                       .arg(t.font)
                       .arg(t.format == platform::DT_RIGHT ? QStringLiteral("right") : QStringLiteral("centre"));
        return out;
    }
    QList<int> Shown(const std::vector<BallIcon>& icons) {
        QList<int> balls;
        for (const BallIcon& i : icons) balls << i.ball;
        return balls;
    }
};

// Colours are held as signed 32-bit numbers, so both of these come out negative.
constexpr int32_t kWhite = static_cast<int32_t>(0xFFFFFFFFu);
constexpr int32_t kDimmed = static_cast<int32_t>(0x80A08060u);

}  // namespace

// The two figures add up to 30, so 12 at stake reads +12/-18. Against a person 25 still counts,
// while 4 and 26 both read +0/-0. Against the computer there is no such cut-off: 3 reads +3/-27
// and 0 reads +0/-30.
TEST_F(ScorePanelTest, TheGameLineByOpponentStakeAndMode) {
    struct Case {
        const char* name;
        bool computer2;
        int16_t wouldWin;
        bool forPoints;
        // In mode 116 the points are shown even though forPoints is false; in mode 2 the flag
        // decides.
        int32_t mode;
        // With both Novice and Master ticked the line says Master. With none ticked the level and
        // its dash are left out.
        std::vector<const char*> ticked;
        const char* line;
    } cases[] = {
        {"another person, for fun", false, 0, false, 2, {}, "For Fun     "},
        {"another person, nothing at stake", false, 0, true, 2, {}, "For Points     (+0/-0)      "},
        {"another person, 12 at stake", false, 12, true, 2, {}, "For Points     (+12/-18)      "},
        {"another person, stake below 5", false, 4, true, 2, {}, "For Points     (+0/-0)      "},
        {"another person, stake 25", false, 25, true, 2, {}, "For Points     (+25/-5)      "},
        {"another person, stake above 25", false, 26, true, 2, {}, "For Points     (+0/-0)      "},
        {"the computer, nothing at stake", true, 0, true, 2, {"MnuClub"}, "Club - For Points     (+0/-30)      "},
        {"the computer for fun", true, 12, false, 2, {"MnuPro"}, "Professional - For Fun     "},
        {"the opening question shows points", true, 0, false, 116, {"MnuNovice", "MnuMaster"},
         "Master - For Points     (+0/-30)      "},
        {"no level ticked", true, 3, false, 116, {}, "For Points     (+3/-27)      "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, or a level ticked earlier would still be named.
        ui.menuChecked.clear();
        for (const char* item : c.ticked) ui.menuChecked[QString::fromLatin1(item)] = true;
        ctx.referee.Player(2).IsComputer = c.computer2;
        ctx.referee.CurrentGame.WouldWin = c.wouldWin;
        ctx.referee.CurrentGame.ForPoints = c.forPoints;
        ui.currentMode = c.mode;
        // The spaces at the end belong to the line and are compared too.
        EXPECT_EQ(GameLine(), QString::fromLatin1(c.line));
    }
}

TEST_F(ScorePanelTest, SnookerTextsAndNoGameLineForTwoPeopleHere) {
    Rack(kFullSnooker);
    ctx.referee.CurrentPlayer = 2;
    ctx.referee.CurrentBreak = 45;
    ctx.referee.Player(1).Score = 12;
    ctx.referee.Player(2).Score = 60;
    // Odd sizes bring out the rounding. The side columns fit two and three fifths of the width:
    // 0.4 * 341 = 136.4 gives 136 and 0.6 * 341 = 204.6 gives 205.
    EXPECT_EQ(Texts(341, 121), (QStringList{
                                   "Next Ball@0-341/60 f2 centre",
                                   "Bob@0-341/6 f4 centre",
                                   "45@0-341/38 f3 centre",
                                   "Ann@0-136/38 f2 centre",
                                   "12@0-136/60 f2 centre",
                                   "Bob@205-341/38 f2 centre",
                                   "60@205-341/60 f2 centre",
                               }));
    ctx.referee.FreeBallFlag = true;
    // A computer opponent is enough to bring in the game line. It goes in as the fourth text,
    // ahead of the two players' names and scores.
    ctx.referee.Player(2).IsComputer = true;
    const QStringList texts = Texts(341, 121);
    EXPECT_EQ(texts.at(0), QStringLiteral("Free Ball@0-341/60 f2 centre"));
    EXPECT_EQ(texts.at(3), QStringLiteral("For Fun     @0-341/100 f1 right"));
}

TEST_F(ScorePanelTest, PoolShootsAtItsOwnHeightAndCountsLegs) {
    Rack(kPool);
    // In Pool a player's score is shown as score/legs, hence 2/5 and 0/5 below.
    ctx.referee.Legs = 5;
    ctx.referee.Player(1).Score = 2;
    // Puts "free ball" in the place where snooker shows the break.
    ctx.referee.FreeShotPending = true;
    ctx.referee.FreeBallFlag = true;  // not a snooker word: Pool always says "Shoot"
    ctx.referee.CurrentGame.OpponentIndex = 3;  // on line: the game line shows
    EXPECT_EQ(Texts(400, 100), (QStringList{
                                   "Shoot@0-400/55 f2 centre",
                                   "Ann@0-400/5 f4 centre",
                                   "free ball@0-400/35 f3 centre",
                                   "For Fun     @0-400/83 f1 right",
                                   "Ann@0-160/36 f2 centre",
                                   "2/5@0-160/51 f2 centre",
                                   "Bob@240-400/36 f2 centre",
                                   "0/5@240-400/51 f2 centre",
                               }));
}

TEST_F(ScorePanelTest, TheBreakShowsOneRedCentred) {
    Rack(kFullSnooker);
    ctx.referee.Breakshot = true;
    std::vector<int16_t> flags = BallsOnFlags();
    const std::vector<BallIcon> icons = BallRow(170, 84, 10, flags);
    ASSERT_EQ(Shown(icons), QList<int>{12});
    // With R = 10 the icon starts at 170 - 10 = 160 and is 2R = 20 wide. Its top is y - R/2 = 84 -
    // 5 = 79, so the row does not centre on y.
    EXPECT_EQ(icons[0].rect.Left, 160);
    EXPECT_EQ(icons[0].rect.Right, 180);
    EXPECT_EQ(icons[0].rect.Top, 79);
    EXPECT_EQ(icons[0].rect.Bottom, 99);
    EXPECT_EQ(icons[0].colour, kWhite);
}

TEST_F(ScorePanelTest, RedsShowAsOneBallAndAFreeBallOffersEveryBallOnTheTable) {
    Rack(kFullSnooker);
    std::vector<int16_t> flags = BallsOnFlags();
    EXPECT_EQ(Shown(BallRow(170, 84, 10, flags)), QList<int>{2});

    ctx.referee.FreeBallFlag = true;
    // Ball 19 drops out of the row. Ball 5 is a red, and as ball 2 stands for all the reds its
    // loss does not show.
    ctx.table.Ball(19).OnTable = false;
    ctx.table.Ball(5).OnTable = false;
    flags = BallsOnFlags();
    const std::vector<BallIcon> icons = BallRow(170, 84, 8, flags);
    EXPECT_EQ(Shown(icons), (QList<int>{2, 17, 18, 20, 21, 22}));
    // Six balls 2.1 R apart, centred on x: the first centre at x - 5.25 R.
    EXPECT_EQ(icons.front().rect.Left, 120);
    EXPECT_EQ(icons.back().rect.Left, 204);
    // Read after BallRow has run: these reds are still on the table, yet carry no flag.
    for (int i = 6; i <= 16; ++i) EXPECT_EQ(flags[static_cast<size_t>(i)], 0) << i;
}

TEST_F(ScorePanelTest, NineBallShowsTheLowestInFullAndTheRestDimmed) {
    Rack(kNineBall);
    // Leaves balls 5 to 10, so 5 is now the lowest and the only one in full colour.
    for (int i = 2; i <= 4; ++i) ctx.table.Ball(i).OnTable = false;
    std::vector<int16_t> flags = BallsOnFlags();
    const std::vector<BallIcon> icons = BallRow(200, 50, 8, flags);
    ASSERT_EQ(Shown(icons), (QList<int>{5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(icons.front().colour, kWhite);
    for (size_t i = 1; i < icons.size(); ++i) EXPECT_EQ(icons[i].colour, kDimmed) << icons[i].ball;
}

TEST_F(ScorePanelTest, RectanglesRoundHalvesToEven) {
    Rack(kFullSnooker);
    ctx.referee.Breakshot = true;
    std::vector<int16_t> flags = BallsOnFlags();
    // x - R = 2.5 and y - R/2 = 3.5; 2R = 5.
    const BallIcon icon = BallRow(5, 4.75f, 2.5f, flags).at(0);
    // 2.5 goes down to 2 and 3.5 up to 4, both to the even number. The size 5 is then added to the
    // rounded edge: rounding 7.5 and 8.5 by themselves would give 8 and 8, not 7 and 9.
    EXPECT_EQ(icon.rect.Left, 2);
    EXPECT_EQ(icon.rect.Right, 7);
    EXPECT_EQ(icon.rect.Top, 4);
    EXPECT_EQ(icon.rect.Bottom, 9);
}

TEST_F(ScorePanelTest, MinimisedKeepsTheRequestAndNoEngineDrawsNothing) {
    DrawingResources res;
    ScorePanel panel(res);
    int sends = 0;
    panel.sendscores = [&] { ++sends; };
    res.RefreshPanel = true;
    ui.minimised = true;
    panel.ShowScoresAndBreak();
    // The request outlasts the minimised window, so the panel can still be brought up to date once
    // the window is back.
    EXPECT_TRUE(res.RefreshPanel);
    ui.minimised = false;
    panel.ShowScoresAndBreak();
    // Without an engine the request is used up all the same, though nothing is drawn.
    EXPECT_FALSE(res.RefreshPanel);
    EXPECT_EQ(sends, 0);  // no engine: no live scores either
}

// The moderators' buttons on a scripted lobby: the lines they queue from the
// answers of their boxes, what they refuse, and the ban and block panel.
#include <QLocale>

#include "online/room/moderation.h"
#include "grid_fixture.h"
#include "support/recording_lobby_controls.h"

namespace {

// Each test presses a moderator's button through its handler, with the box answers, the recent
// players text and the current grid row scripted beforehand, then compares the lines queued for
// the server. In those lines ^ parts the fields and ] ends the line, so the same characters in
// typed text go out as ~ and |. State in Lobby() and the controls lasts through a test, and the
// panel test builds on it: opening the panel queues a list request, the test fills in a row, and a
// double click queues the lift and hides the panel.
class ModerationTest : public GridLobbyFixture {
protected:
    // The default locale belongs to the whole process, so the German one set below would otherwise
    // reach later tests and change how they read "1.5".
    ~ModerationTest() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(ModerationTest, BanAsksIdReasonAndLengthAndSendsOnlyALengthAboveZero) {
    Lobby().SelectedPlayerID = 17;
    controls.recentPlayers = QStringLiteral("17 - x");
    // No answers are scripted for this press, so each box returns the default it offers, and those
    // defaults make up the line.
    BtnBan_Click();
    EXPECT_EQ(Lines(Queued()), "BAN^17^Inappropriate behaviour in the Waiting Room^ 24]");
    EXPECT_EQ(Lines(controls.boxes), Lines({"Banning | Enter ID of player to ban | 17",
                                            "Banning 17 - x | Reason | Inappropriate behaviour in the Waiting Room",
                                            "Length of ban | Length in hours | 24"}));
    EXPECT_EQ(Lines(controls.calls), "Press BtnBan");

    // The length goes out with a leading blank and no zero before the point: "0.25" becomes "
    // .25". An empty ID is still sent, while an empty or cancelled reason, or a length that is not
    // a number above zero, queues nothing.
    const struct {
        QString id, reason, length, line;
    } cases[] = {
        {"17", "spam", "1.5", "BAN^17^spam^ 1.5]"},
        {"", "a^b]", "2", "BAN^^a~b|^ 2]"},
        {"1^2", "x", "0.25", "BAN^1~2^x^ .25]"},
        {"17", "x", "0", ""},
        {"17", "x", "-2", ""},
        {"17", "x", "", ""},
        {"17", "x", "soon", ""},
        {"17", "x", RecordingLobbyControls::kCancel, ""},
        {"17", "", "24", ""},
        {"17", RecordingLobbyControls::kCancel, "24", ""},
    };
    for (const auto& c : cases) {
        ctx.room.RoomQue.clear();
        controls.boxes.clear();
        controls.answers = {c.id, c.reason, c.length};
        BtnBan_Click();
        EXPECT_EQ(Lines(Queued()), c.line.toStdString()) << c.reason.toStdString() << " " << c.length.toStdString();
        // No reason, no length question.
        EXPECT_EQ(controls.boxes.size(), c.reason.isEmpty() || c.reason == RecordingLobbyControls::kCancel ? 2 : 3);
    }
}

TEST_F(ModerationTest, TheBansLengthIsReadInTheUsersLocale) {
    // With a comma as the decimal sign, "1,5" must still leave with a point, since the server's
    // line does not follow the user's locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(BanHours(QStringLiteral("1,5")), QStringLiteral(" 1.5"));
    EXPECT_EQ(BanHours(QStringLiteral(" 24 ")), QStringLiteral(" 24"));
    EXPECT_EQ(BanHours(QStringLiteral("-1,5")), QString());
}

TEST_F(ModerationTest, KickAlwaysKicksTheSelectedIdWithTheEscapedReason) {
    // Nobody is selected yet, so the ID is 0 and the line is queued all the same. Cancelling the
    // reason does not stop a kick either, unlike a ban: it only leaves the field empty.
    BtnKick_Click();
    controls.answers = {RecordingLobbyControls::kCancel};
    BtnKick_Click();
    Lobby().SelectedPlayerID = 9;
    controls.answers = {QStringLiteral("a^b]")};
    BtnKick_Click();
    EXPECT_EQ(Lines(Queued()), Lines({"KICK^0^Inappropriate behaviour]", "KICK^0^]", "KICK^9^a~b|]"}));
    EXPECT_EQ(controls.boxes.first(), QStringLiteral("Kicking | Please give a reason: | Inappropriate behaviour"));
}

TEST_F(ModerationTest, GrantRevokeShoutAndBlockTakeTheirPlayerAndTextOrRefuse) {
    controls.right = QStringLiteral("BEANS");
    // The leading blank makes the ID come out empty, and the grant is still queued as
    // GRANT^^BEANS]. "nobody" further down yields no line from either button, and a single message
    // for the two presses.
    controls.recentPlayers = QStringLiteral(" 17 - x");
    BtnGrant_Click();
    controls.recentPlayers = QStringLiteral("17 - x");
    controls.right = QStringLiteral("KICK");
    BtnRevoke_Click();
    controls.recentPlayers = QStringLiteral("nobody");
    BtnGrant_Click();
    BtnRevoke_Click();
    EXPECT_EQ(Lines(controls.systemMessages), "ERROR - Select a player in the recent players list to grant rights to.");

    BtnShout_Click();  // no composer document yet
    controls.hasComposeBody = true;
    // The document now exists but its body is empty, which still queues SHOUT^]; only a missing
    // document stops the line.
    BtnShout_Click();
    controls.composeBody = QStringLiteral("<b>Closing</b> at 10^]");
    BtnShout_Click();

    BtnBlock_Click();  // no player rows
    AddPlayer(17, QStringLiteral("Anne"));
    BtnBlock_Click();  // no current row
    ASSERT_EQ(window.boxes.size(), 2u);
    EXPECT_EQ(window.boxes[0].prompt, QStringLiteral("Select a player in the grid, before pressing the 'block' button"));
    EXPECT_EQ(window.boxes[0].title, QStringLiteral("Block Who ?"));
    // Row 0 holds the titles, so 1 is the first player.
    controls.gridRow = 1;
    BtnBlock_Click();
    EXPECT_EQ(Lines(Queued()),
              Lines({"GRANT^^BEANS]", "REVOKE^17^KICK]", "SHOUT^]", "SHOUT^<b>Closing</b> at 10~|]", "BLOCK^17]"}));
}

TEST_F(ModerationTest, ThePanelShowsTheBanListThenTheBlockListAndADoubleClickLiftsByColour) {
    BtnUnBan_Click();
    EXPECT_TRUE(controls.panelVisible);
    EXPECT_EQ(controls.panelLeft, 50);
    EXPECT_EQ(controls.panelWidth, 800);
    EXPECT_EQ(controls.blockGridLeft, 150);
    // At 15 units a pixel the 800 pixel panel is 12000 wide; less 150 on either side that leaves
    // 11700, which the five column widths add up to. The block panel follows the same sum: 400 *
    // 15 - 300 = 5700 = 1710 + 3990.
    EXPECT_EQ(controls.blockGridWidth, 11700);
    EXPECT_EQ(controls.panelCaption, QStringLiteral("Remove a BAN"));
    EXPECT_EQ(controls.panelLabel, QStringLiteral("Double click a row to LIFT A BAN"));
    EXPECT_EQ(controls.panelLabelWidth, 9360);
    EXPECT_EQ(controls.blockColumnWidths, QList<int>({1170, 2340, 2340, 3510, 2340}));
    LobbyGrid& g = Lobby().Blockgrid;
    ASSERT_EQ(g.Cols(), 5);
    EXPECT_EQ(g.Text(0, 4), QStringLiteral("Expires"));
    // The server's answer, as the reader fills it: one red ban row.
    const int ban = g.AddRow();
    g.SetText(ban, 0, QStringLiteral("22"));
    // The colour is what tells a ban from a block on the double click. Red sits in the low byte
    // here.
    g.SetRowBackColour(ban, 0x0000FF);
    // The click lands in column 3, yet the ID is taken from column 0.
    Blockgrid_DblClick(ban, 3);
    EXPECT_FALSE(controls.panelVisible);

    controls.panelLeft = 70;
    BtnUnblock_Click();
    EXPECT_EQ(controls.panelLeft, 70);
    EXPECT_EQ(controls.panelWidth, 400);
    EXPECT_EQ(controls.blockGridWidth, 5700);
    EXPECT_EQ(controls.panelCaption, QStringLiteral("Remove a BLOCK"));
    EXPECT_EQ(controls.panelLabel, QStringLiteral("Double click a row to unblock"));
    EXPECT_EQ(controls.blockColumnWidths, QList<int>({1710, 3990}));
    // Only the title row may remain: a ban row left over would sit in the block list.
    ASSERT_EQ(g.Rows(), 1);
    ASSERT_EQ(g.Cols(), 2);
    EXPECT_EQ(g.Text(0, 0), QStringLiteral("Signature"));
    EXPECT_EQ(g.Text(0, 1), QStringLiteral("Player Name"));
    const int block = g.AddRow();
    g.SetText(block, 0, QStringLiteral("Sig^x"));
    // The panel has to stay open after this for the next click to count.
    Blockgrid_DblClick(0, 0);  // the titles lift nothing
    Blockgrid_DblClick(block, 1);
    EXPECT_EQ(Lines(Queued()), Lines({"LISTBANS]", "UNBAN^22]", "LISTBLOCKS]", "UNBLOCK^Sig~x]"}));
    EXPECT_FALSE(controls.panelVisible);
    Command1_Click();
    EXPECT_FALSE(controls.panelVisible);
}

}  // namespace

// The player grid under the player's mouse on a scripted lobby: the flag
// strip and its tip, translating the post from the tip, sorting, selecting
// and the profile request with its form.
#include "online/room/player_grid.h"
#include "online/room/player_list.h"
#include "platform/system/translator.h"
#include "grid_fixture.h"

namespace {

// Marks what it translated, so a test sees both languages.
class MarkingTranslator : public platform::Translator {
public:
    // The text is appended after arg() has run, so a %1 within the post would stay as typed. A
    // post "<p>hello</p>" taken from en to FR comes back as "[en>FR]<p>hello</p>".
    QString Translate(const QString& text, const QString& from, const QString& to) override {
        return QStringLiteral("[%1>%2]").arg(from, to) + text;
    }
};

class PlayerGridTest : public GridLobbyFixture {
protected:
    // Translator and installer are global to the process. The click test begins by expecting no
    // translator, so one left behind by another test would break it.
    ~PlayerGridTest() override {
        platform::RemoveTranslator();
        platform::SetTranslatorInstaller(nullptr);
    }
    // Twips of a point x pixels right of column 2's left edge, in row r.
    static int X(int dx) { return (60 + dx) * 15; }
    // Rows are 300 twips high and the point lies 45 into the row: row 1 gives 345, which is 23
    // pixels at 15 twips each.
    static int Y(int row) { return row * 300 + 45; }
    void InstallMarkingTranslator() {
        // The installer has to be in place before InstallTranslator is called, as it supplies the
        // object. It ignores the name it is given, so "test" is arbitrary.
        platform::SetTranslatorInstaller([](const QString&) { return std::make_unique<MarkingTranslator>(); });
        ASSERT_TRUE(platform::InstallTranslator(QStringLiteral("test")));
    }
};

TEST_F(PlayerGridTest, TheTipShowsStrictlyInsideTheFlagStrip) {
    AddPlayer(17, QStringLiteral("Anne"));
    // Both edges of the strip are outside: 0 and 21 hide the tip, 1 and 20 show it. The last case
    // follows two hidden ones, so it also checks that the tip comes back.
    const struct {
        int dx;
        bool shown;
    } cases[] = {{0, false}, {1, true}, {20, true}, {21, false}, {-5, false}, {10, true}};
    for (const auto& c : cases) {
        grid_MouseMove(0, 0, X(c.dx), Y(1));
        EXPECT_EQ(controls.tipVisible, c.shown) << c.dx;
        EXPECT_EQ(Lobby().TipRow, c.shown ? 1 : 0) << c.dx;
    }
    // Shown, it follows the pointer: the grid's corner + pointer + (15, 10).
    grid_MouseMove(0, 0, X(10), Y(1));
    // X(10) is 1050 twips or 70 pixels and Y(1) is 23 pixels; the grid's corner is at (8, 8), so
    // the tip lands at (93, 41).
    EXPECT_EQ(controls.tipAt, QPoint(8 + 70 + 15, 8 + 23 + 10));
}

TEST_F(PlayerGridTest, TheTipOffersATranslationOnlyIntoAnotherLanguageAndLooksUpOnlyOnARowChange) {
    AddPlayer(17, QStringLiteral("Anne"), QStringLiteral("fr"), QStringLiteral("Fran\u00e7ais"));
    AddPlayer(18, QStringLiteral("Ben"), QStringLiteral("EN"), QStringLiteral("English"));
    grid_MouseMove(0, 0, X(5), Y(1));
    EXPECT_EQ(controls.tipLabel, QStringLiteral("Fran\u00e7ais\r\nClick to translate your post to FR"));
    EXPECT_EQ(controls.tipLabelWidth, controls.tipWidth - 5);
    EXPECT_EQ(Lobby().TranslateTo, QStringLiteral("FR"));
    // The lookup also writes the upper-case code back to the player, who was added with "fr".
    EXPECT_EQ(Lobby().RoomPlayers[FindPlayerById(Lobby(), 17)].LanguageCode, QStringLiteral("FR"));
    // Within the same row only the tip moves.
    Lobby().RoomPlayers[FindPlayerById(Lobby(), 17)].LanguageName = QStringLiteral("changed");
    // Y(1) + 30 is 375, still within row 1, so the changed name must not show up in the label.
    grid_MouseMove(0, 0, X(6), Y(1) + 30);
    EXPECT_EQ(controls.tipLabel, QStringLiteral("Fran\u00e7ais\r\nClick to translate your post to FR"));
    // The own language, in any case: the title alone and nothing to translate into.
    grid_MouseMove(0, 0, X(5), Y(2));
    EXPECT_EQ(controls.tipLabel, QStringLiteral("English"));
    EXPECT_TRUE(Lobby().TranslateTo.isEmpty());
    EXPECT_EQ(Lobby().TipRow, 2);
}

TEST_F(PlayerGridTest, AClickOnTheTipTranslatesThePostWithATranslatorAndChangesNothingWithout) {
    AddPlayer(17, QStringLiteral("Anne"), QStringLiteral("fr"), QStringLiteral("Fran\u00e7ais"));
    controls.hasComposeBody = true;
    controls.composeBody = QStringLiteral("<p>hello</p>");
    Lobby().PostLang = QStringLiteral("en");
    // The move comes first because it shows the tip and sets TranslateTo, which the clicks below
    // depend on.
    grid_MouseMove(0, 0, X(5), Y(1));

    grid_MouseDown(1, 0, X(5), Y(1));  // no translator installed
    EXPECT_EQ(controls.composeBody, QStringLiteral("<p>hello</p>"));
    EXPECT_EQ(Lobby().PostLang, QStringLiteral("en"));
    EXPECT_EQ(controls.tipLabel, QStringLiteral("Done."));
    EXPECT_EQ(Lobby().SelectedPlayerID, 0);  // the click went to the tip

    InstallMarkingTranslator();
    grid_MouseDown(1, 0, X(5), Y(1));
    EXPECT_EQ(controls.composeBody, QStringLiteral("[en>FR]<p>hello</p>"));
    EXPECT_EQ(Lobby().PostLang, QStringLiteral("FR"));
    EXPECT_EQ(controls.tipLabel, QStringLiteral("Done."));

    // An empty post is left alone.
    controls.composeBody.clear();
    // The click before left this at "FR"; starting from "en" again lets the check see a wrong
    // change.
    Lobby().PostLang = QStringLiteral("en");
    grid_MouseDown(1, 0, X(5), Y(1));
    EXPECT_TRUE(controls.composeBody.isEmpty());
    EXPECT_EQ(Lobby().PostLang, QStringLiteral("en"));
}

TEST_F(PlayerGridTest, SortingTwiceTurnsTheMarkerAndTheSelectionIsRecolouredAndAskedAgain) {
    AddPlayer(17, QStringLiteral("Cleo"));
    AddPlayer(18, QStringLiteral("Anne"));
    AddPlayer(19, QStringLiteral("Ben"), QStringLiteral("en"), QStringLiteral("English"), QStringLiteral("a&b=c"));
    // The title needs a text for the sort marker to stand in front of. A second sort replaces the
    // marker, giving "< Name" and not "< > Name".
    Lobby().grid.SetText(0, 2, QStringLiteral("Name"));
    // 30 pixels is beyond the flag strip, so the press selects the row. The profile is requested
    // only when the button is released.
    grid_MouseDown(1, 0, X(30), Y(3));  // Ben
    EXPECT_EQ(Lobby().SelectedPlayerID, 19);
    EXPECT_EQ(controls.gridRow, 3);
    EXPECT_EQ(Lobby().grid.At(3, 0).backColour, kSelectedRowColour);
    grid_MouseUp(1, 0, X(30), Y(3));
    ASSERT_EQ(controls.profileRequests.size(), 1);
    EXPECT_TRUE(controls.profileRequests[0].contains(QStringLiteral("HisID=19&"))) << controls.profileRequests[0].toStdString();
    EXPECT_TRUE(controls.profileRequests[0].contains(QStringLiteral("&HisGUID=a%26b%3Dc&")))
        << "each value is form-encoded: " << controls.profileRequests[0].toStdString();

    // A press on the title row sorts, and the current row becomes 0. The selection survives
    // because it is held as a player ID, not as a row number, so Ben is found again at row 2.
    grid_MouseDown(1, 0, X(30), Y(0));
    EXPECT_EQ(Lobby().grid.Text(0, 2), QStringLiteral("> Name"));
    EXPECT_EQ(controls.gridRow, 0);
    const int row = FindGridRowById(Lobby(), 19);
    EXPECT_EQ(row, 2);  // Anne, Ben, Cleo
    grid_MouseUp(1, 0, X(30), Y(0));
    EXPECT_EQ(Lobby().grid.At(row, 0).backColour, kSelectedRowColour);
    ASSERT_EQ(controls.profileRequests.size(), 2);
    EXPECT_TRUE(controls.profileRequests[1].contains(QStringLiteral("HisID=19&")));

    grid_MouseDown(1, 0, X(30), Y(0));
    EXPECT_EQ(Lobby().grid.Text(0, 2), QStringLiteral("< Name"));
    // Descending gives Cleo, Ben, Anne: Ben keeps the middle row, and Cleo's move from 3 to 1
    // shows that the order did turn.
    EXPECT_EQ(FindGridRowById(Lobby(), 19), 2);
    EXPECT_EQ(FindGridRowById(Lobby(), 17), 1);
    // Selecting another player gives the old row its colour back.
    grid_MouseDown(1, 0, X(30), Y(1));
    EXPECT_EQ(Lobby().SelectedPlayerID, 17);
    EXPECT_EQ(Lobby().grid.At(2, 0).backColour, kFreeRowColour);
}

TEST_F(PlayerGridTest, WithNoPlayersOnlyTheMouseUpAsksTheEmptyProfile) {
    ctx.referee.CurrentGame.GameType = 2;
    ctx.referee.CurrentGame.Level = 3;
    // Row 0 with no players: the press adds no sort marker, and the move shows no tip although 5
    // pixels lies inside the strip.
    grid_MouseDown(1, 0, X(5), Y(0));
    grid_MouseMove(0, 0, X(5), Y(0));
    EXPECT_FALSE(controls.tipVisible);
    EXPECT_EQ(Lobby().grid.Text(0, 2), QString());
    EXPECT_TRUE(controls.profileRequests.isEmpty());
    grid_MouseUp(1, 0, X(5), Y(0));
    // With nobody selected the request still goes out, with HisID=0 and an empty HisGUID; gt and
    // lvl come from the current game set above.
    EXPECT_EQ(Lines(controls.profileRequests),
              "http://127.0.0.1:8080/support/miniprofile2.aspx HisID=0&myID=5&lan=ENG&gt=2&lvl=3&HisGUID=&myGUID=own-guid");
    EXPECT_EQ(controls.profileHeaders, QStringLiteral("Content-Type: application/x-www-form-urlencoded\r\n"));
    // The pane takes the lower half of the grid, once.
    EXPECT_EQ(controls.profileRect, QRect(8, 208, 600, 200));
    EXPECT_EQ(controls.gridRect.height(), 200);
    EXPECT_EQ(Lines(controls.calls), Lines({"ProfileToFront", "ClearGridToolTip"}));
    grid_MouseUp(1, 0, X(5), Y(0));
    // A second release must not halve the grid again, which would leave 100.
    EXPECT_EQ(controls.gridRect.height(), 200);
}

TEST_F(PlayerGridTest, TheProfileFormEncodesEachValueOnItsOwnInWindows1252) {
    Hive().SetValue(QStringLiteral("lang"), QStringLiteral("FRA"));
    ctx.link.myGUID = QStringLiteral("caf\u00e9 1");
    AddPlayer(17, QStringLiteral("Anne"), QStringLiteral("en"), QStringLiteral("English"), QStringLiteral("a&b=c"));
    RoomPlayer& p = Lobby().RoomPlayers[FindPlayerById(Lobby(), 17)];
    // In Windows-1252 é is the single byte E9, where UTF-8 would give C3 A9, and the blank becomes
    // %20, not a plus sign. Encoding value by value keeps the form's own & and = intact while
    // those inside the GUID are escaped.
    EXPECT_EQ(ProfileFormBody(p), QByteArray("HisID=17&myID=5&lan=FRA&gt=0&lvl=0&HisGUID=a%26b%3Dc&myGUID=caf%E9%201"));
}

}  // namespace

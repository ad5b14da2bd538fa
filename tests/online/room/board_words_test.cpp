// The room's rights, ban and block list and page words on a loaded lobby
// whose controls and panes record what they were asked.
#include "online/room/board_words.h"
#include "online/room/lobby_pages.h"
#include "lobby_fixture.h"
#include "lobby_model_log.h"

namespace {

using BoardWordsTest = LobbyFixture;

// Feeds room messages to a loaded lobby and checks what they do to its controls, block list and
// browser pages. Rights words show, hide or disable buttons, ban and block words add rows to one
// shared grid, and score and board words write markup into the loaded pages. Order matters for the
// board: a post that arrives before its page waits in PendingBoardHtml until the page's completion
// call writes it. Errors raised while a word is handled end up in the fault log, which the tests
// read back.
const QString kBoardPage = QStringLiteral("<html><body><h1>Noticeboard</h1></body></html>");

// Right names are matched with their case, so "ban" grants nothing, and a name without a control
// of its own passes without a fault. PROMOTEKICKER shows the same button as GRANT^KICK.
TEST_F(BoardWordsTest, GrantShowsTheRightsControlsAndRevokeHidesOnlyItsOwn) {
    struct Row {
        const char* message;
        const char* asked;
    } rows[] = {
        {"GRANT^BAN", "Show BtnBan"},
        {"GRANT^UNBAN", "Show BtnUnBan"},
        {"GRANT^SHRED", ""},
        {"GRANT^KICK", "Show BtnKick"},
        {"GRANT^GAG", "Disable BtnPost"},
        {"GRANT^SUPER", "Show BtnGrant|Show BtnRevoke|Show RightCombo"},
        {"GRANT^SHOUT", "Show BtnShout"},
        {"GRANT^PAY", "Show BtnPay"},
        {"GRANT^BEANS", ""},
        {"GRANT^ban", ""},
        {"PROMOTEKICKER", "Show BtnKick"},
        {"REVOKE^BAN", "Hide BtnBan"},
        {"REVOKE^UNBAN", "Hide BtnUnBan"},
        {"REVOKE^KICK", "Hide BtnKick"},
        {"REVOKE^SUPER", "Hide BtnGrant|Hide BtnRevoke|Hide RightCombo"},
        // Posting stays barred; the other rights change nothing either.
        {"REVOKE^GAG", ""},
        {"REVOKE^SHOUT", ""},
        {"REVOKE^PAY", ""},
        {"REVOKE^LURK", ""},
    };
    for (const Row& r : rows) {
        controls.calls.clear();
        Read(QString::fromLatin1(r.message));
        EXPECT_EQ(controls.calls.join(QLatin1Char('|')).toStdString(), r.asked) << r.message;
    }
    EXPECT_TRUE(Faults().isEmpty());
}

TEST_F(BoardWordsTest, LurkTwiceAddsLurkTwiceAndSendsItAsTheUsersChoice) {
    Model().SetStatusList({"Free", "Busy", "Away", "Playing", "Watching"});
    Model().SetStatusIndex(0);
    Read(QStringLiteral("GRANT^LURK"));
    Read(QStringLiteral("GRANT^LURK"));
    // The word does not look for an entry already there. The five base statuses take 0 to 4, so
    // the first Lurk lands at 5 and the second at 6, and both are selected and reported to the
    // room in turn.
    EXPECT_EQ(Model().StatusList().join(QLatin1Char(',')), QStringLiteral("Free,Busy,Away,Playing,Watching,Lurk,Lurk"));
    EXPECT_EQ(Model().StatusIndex(), 6);
    EXPECT_EQ(Lines(Queued()), "STATUS^Lurk^5]\nSTATUS^Lurk^6]");
}

TEST_F(BoardWordsTest, BanRowsAreRedAndABlockRowAfterThemWhite) {
    // The UnBan button gives the list its five ban columns first.
    Lobby().Blockgrid.SetCols(5);
    Read(QStringLiteral("BAN^ 17 ^sig1^ Bob ^Spam^ 2026-12-16 "));
    Read(QStringLiteral("BAN^18^sig2^Cid^Rude^2026-12-17"));
    Read(QStringLiteral("BAN^19^sig3^Dee^Rude^2026-12-18"));
    Read(QStringLiteral("BLOCK^ sig4 ^ Eve "));
    const LobbyGrid& g = Lobby().Blockgrid;
    // Four rows under the heading row make five. Blanks around a field are trimmed, so " Bob " is
    // stored as "Bob".
    ASSERT_EQ(g.Rows(), 5);
    EXPECT_EQ(g.Text(1, 0), QStringLiteral("17"));
    EXPECT_EQ(g.Text(1, 2), QStringLiteral("Bob"));
    EXPECT_EQ(g.Text(1, 4), QStringLiteral("2026-12-16"));
    for (int r = 1; r <= 3; ++r)
        for (int c = 0; c < 5; ++c) EXPECT_EQ(g.At(r, c).backColour, kBanRowColour) << r << "," << c;
    EXPECT_EQ(g.Text(4, 0), QStringLiteral("sig4"));
    EXPECT_EQ(g.Text(4, 1), QStringLiteral("Eve"));
    // The ban colour must stay with the ban rows; a block row added after them may not inherit it
    // from the row above.
    for (int c = 0; c < 5; ++c) EXPECT_EQ(g.At(4, c).backColour, LobbyGrid::kWindowColour);
    EXPECT_TRUE(Faults().isEmpty());
}

TEST_F(BoardWordsTest, ABanOnTheTwoColumnBlockListFillsWhatItCanAndLogsTheRest) {
    Read(QStringLiteral("BAN^17^sig^Bob^Spam^soon"));
    const LobbyGrid& g = Lobby().Blockgrid;
    ASSERT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.Text(1, 1), QStringLiteral("sig"));
    EXPECT_EQ(g.At(1, 1).backColour, kBanRowColour);
    // Two of the five fields have a column. The other three log a fault apiece and the handler
    // carries on, so the row and its colour are still in place.
    EXPECT_EQ(Faults().size(), 3);
    EXPECT_TRUE(Faults().first().endsWith(QStringLiteral(" processing BAN")));
}

TEST_F(BoardWordsTest, LiveScoresAndScoreUpdateWriteIntoTheScoresPage) {
    // No page yet: nothing, and nothing logged.
    Read(QStringLiteral("LIVESCORES^<p>none</p>"));
    Read(QStringLiteral("SCOREUPDATE^g5^1 - 0"));
    EXPECT_TRUE(Faults().isEmpty());

    controls.Load(QStringLiteral("LiveScores"), QStringLiteral("http://h/rooms/1/scores7.htm"),
                  QStringLiteral("<html><body><p>Live scores</p></body></html>"));
    // The g5 cell arrives inside this table, so the score update after it finds its element only
    // because the table is already in the page.
    Read(QStringLiteral("LIVESCORES^<table><tr><td>Ann v Bob</td><td id=\"g5\">0 - 0</td></tr></table>"));
    Read(QStringLiteral("SCOREUPDATE^g5^12 - 40"));
    // Unlike SHRED, a score for an absent id is not a fault.
    Read(QStringLiteral("SCOREUPDATE^g6^1 - 1"));  // not on the page: nothing
    EXPECT_EQ(controls.docs[QStringLiteral("LiveScores")]->getElementById(QStringLiteral("g5"))->innerHTML(),
              QStringLiteral("12 - 40"));
    EXPECT_TRUE(controls.Body(QStringLiteral("LiveScores")).contains(QStringLiteral("Ann v Bob")));
    EXPECT_TRUE(Faults().isEmpty());
}

// What the room writes into the lobby's pages is somebody's post or score:
// nothing in it may run, fetch from elsewhere or act on a click.
TEST_F(BoardWordsTest, ThePagesTheRoomWritesKeepNoScriptHandlerOrScriptLink) {
    controls.Load(QStringLiteral("LiveScores"), QStringLiteral("http://h/rooms/1/scores7.htm"),
                  QStringLiteral("<html><body><p id=\"g5\">0 - 0</p></body></html>"));
    controls.Load(QStringLiteral("NoticeBoard"), kBoardUrl, kBoardPage);
    // After this call the board holds its document, so BOARDMESSAGE below writes into the page at
    // once instead of leaving its markup waiting.
    NoticeBoard_DocumentComplete(kBoardUrl);
    const QString hostile = QStringLiteral(
        "<script>steal()</script><img src=\"x.png\" onerror=\"steal()\"><a href=\"javascript:steal()\">j</a>"
        "<iframe src=\"http://evil/\"></iframe><b onmouseover=steal()>kept</b>");
    struct Row {
        const char* word;
        const char* pane;
    } rows[] = {
        {"SCOREUPDATE^g5^", "LiveScores"},
        {"LIVESCORES^", "LiveScores"},
        {"BOARDMESSAGE^", "NoticeBoard"},
        {"NOTICEBOARD^", "NoticeBoard"},
    };
    QStringList shown;
    LogLobbyModel(Lobby().model, shown);
    for (const Row& r : rows) {
        // NOTICEBOARD navigates the pane again and waits for the result, so the page has to be
        // loaded from inside that wait, and not before the Navigate entry shows that the word has
        // asked for it.
        if (QString::fromLatin1(r.word) == QStringLiteral("NOTICEBOARD^"))
            window.script = [&] {
                if (shown.contains(QStringLiteral("Navigate NoticeBoard ") + kBoardUrl))
                    controls.Load(QStringLiteral("NoticeBoard"), kBoardUrl, kBoardPage);
            };
        Read(QString::fromLatin1(r.word) + hostile);
        window.script = nullptr;
        const QString body = controls.Body(QString::fromLatin1(r.pane)).toLower();
        // The harmless text has to survive, or a word that wrote nothing would pass the checks
        // below. The body is lowered first because the page gives its tags back in capitals.
        EXPECT_TRUE(body.contains(QStringLiteral("kept"))) << r.word << body.toStdString();
        for (const char* bad : {"script", "steal", "onerror", "onmouseover", "iframe", "evil"})
            EXPECT_FALSE(body.contains(QString::fromLatin1(bad))) << r.word << " kept " << bad << ": " << body.toStdString();
    }
}

TEST_F(BoardWordsTest, ShredRemovesThePostAndAnAbsentIdIsLoggedWithNothingChanged) {
    controls.Load(QStringLiteral("NoticeBoard"), kBoardUrl,
                  QStringLiteral("<html><body><div id=\"p1\">one</div><div id=\"p2\">two</div></body></html>"));
    Read(QStringLiteral("SHRED^p1"));
    const QString after = controls.Body(QStringLiteral("NoticeBoard"));
    EXPECT_FALSE(after.contains(QStringLiteral("one")));
    EXPECT_TRUE(after.contains(QStringLiteral("two")));
    Read(QStringLiteral("SHRED^p9"));
    EXPECT_EQ(controls.Body(QStringLiteral("NoticeBoard")), after);
    // The missing element raises error 91, which is logged with the word's name; the earlier
    // removal of p1 stands and the rest of the page is untouched.
    EXPECT_EQ(Lines(Faults()), "91 Object variable or With block variable not set processing SHRED");
}

TEST_F(BoardWordsTest, ABoardMessageBeforeThePageWaitsAndShowsWhenThePageLoads) {
    Read(QStringLiteral("BOARDMESSAGE^<div id=\"p1\">early</div>"));
    EXPECT_EQ(Lobby().PendingBoardHtml, QStringLiteral("<div id=\"p1\">early</div>"));
    controls.Load(QStringLiteral("NoticeBoard"), kBoardUrl, kBoardPage);
    // Another page's completion leaves it waiting.
    NoticeBoard_DocumentComplete(QStringLiteral("http://h/other.htm"));
    EXPECT_FALSE(Lobby().PendingBoardHtml.isEmpty());
    // The board's own address releases the waiting markup: it is appended after the page's
    // heading, PendingBoardHtml is emptied so the post cannot appear twice, and BoardDocument is
    // set to the loaded page.
    NoticeBoard_DocumentComplete(kBoardUrl);
    EXPECT_TRUE(Lobby().PendingBoardHtml.isEmpty());
    EXPECT_EQ(Lobby().BoardDocument, controls.docs[QStringLiteral("NoticeBoard")]);
    EXPECT_TRUE(controls.Body(QStringLiteral("NoticeBoard")).endsWith(QStringLiteral("early</DIV>")));
    EXPECT_EQ(controls.calls.last(), QStringLiteral("Scroll 1000000"));

    // Later posts go at the end, scrolled to unless scrolling is suspended.
    controls.calls.clear();
    Read(QStringLiteral("BOARDMESSAGE^<div id=\"p2\">second</div>"));
    EXPECT_TRUE(controls.Body(QStringLiteral("NoticeBoard")).endsWith(QStringLiteral("second</DIV>")));
    EXPECT_EQ(Lines(controls.calls), "Scroll 1000000");
    controls.suspend = true;
    controls.calls.clear();
    Read(QStringLiteral("BOARDMESSAGE^<div id=\"p3\">third</div>"));
    EXPECT_TRUE(controls.Body(QStringLiteral("NoticeBoard")).endsWith(QStringLiteral("third</DIV>")));
    EXPECT_TRUE(controls.calls.isEmpty());
    EXPECT_TRUE(Lobby().PendingBoardHtml.isEmpty());
}

TEST_F(BoardWordsTest, ABoardMessageOnAnEmptyBoardWaitsForTheNextLoad) {
    controls.Load(QStringLiteral("NoticeBoard"), kBoardUrl, QStringLiteral("<html><body></body></html>"));
    NoticeBoard_DocumentComplete(kBoardUrl);
    Read(QStringLiteral("BOARDMESSAGE^<p>x</p>"));
    // An empty body counts as a page that is not ready, even after its completion call, so the
    // post is held back rather than written.
    EXPECT_EQ(Lobby().PendingBoardHtml, QStringLiteral("<p>x</p>"));
    EXPECT_EQ(controls.Body(QStringLiteral("NoticeBoard")), QString());
}

TEST_F(BoardWordsTest, TheWholeBoardReloadsThePageAndWritesIntoItsBody) {
    // The page comes while the word waits.
    QStringList shown;
    LogLobbyModel(Lobby().model, shown);
    window.script = [&] {
        // Checking for an existing document keeps the script, which runs repeatedly during the
        // wait, from loading a fresh page over the one in use.
        if (!controls.docs.contains(QStringLiteral("NoticeBoard")) &&
            shown.contains(QStringLiteral("Navigate NoticeBoard ") + kBoardUrl))
            controls.Load(QStringLiteral("NoticeBoard"), kBoardUrl, kBoardPage);
    };
    Read(QStringLiteral("NOTICEBOARD^<h1>Main Room</h1><div id=\"p1\">hello</div>"));
    window.script = nullptr;
    EXPECT_EQ(controls.calls.first(), QStringLiteral("Stop NoticeBoard"));
    EXPECT_EQ(Lines(shown), ("Navigate NoticeBoard " + kBoardUrl).toStdString());
    EXPECT_TRUE(roomWindow.calls.isEmpty());
    EXPECT_EQ(Lobby().BoardDocument, controls.docs[QStringLiteral("NoticeBoard")]);
    // The new markup replaces the whole body: the "Noticeboard" heading of kBoardPage is gone,
    // where BOARDMESSAGE would have added to the end.
    EXPECT_EQ(controls.Body(QStringLiteral("NoticeBoard")), QStringLiteral("<H1>Main Room</H1>\r\n<DIV id=\"p1\">hello</DIV>"));
    EXPECT_EQ(controls.calls.last(), QStringLiteral("Scroll 1000000"));
    // The load's own completion appends what it still holds.
    EXPECT_EQ(Lobby().PendingBoardHtml, QStringLiteral("<h1>Main Room</h1><div id=\"p1\">hello</div>"));
    EXPECT_TRUE(Faults().isEmpty());
}

TEST_F(BoardWordsTest, TheWholeBoardWithNoPageGivesUpAfterTenSecondsAndKeepsTheBoard) {
    const double start = clock.MonotonicSeconds();
    Read(QStringLiteral("NOTICEBOARD^<h1>Main Room</h1>"));
    // The word lets kBoardPageWait pass twice without a document and then fails with error 91. Its
    // markup has been stored by then, so a later completion of the page can still show it.
    EXPECT_NEAR(clock.MonotonicSeconds() - start, 2 * kBoardPageWait, 0.05);
    EXPECT_EQ(Lobby().PendingBoardHtml, QStringLiteral("<h1>Main Room</h1>"));
    EXPECT_EQ(Lines(Faults()), "91 Object variable or With block variable not set processing NOTICEBOARD");

    // A page whose body stays empty: the word writes after 5 s.
    controls.Load(QStringLiteral("NoticeBoard"), kBoardUrl, QStringLiteral("<html><body></body></html>"));
    const double second = clock.MonotonicSeconds();
    Read(QStringLiteral("NOTICEBOARD^<h1>Main Room</h1>"));
    // Here the document exists and just its body is empty, so only the fill wait passes. The
    // markup is then written anyway, whereas BOARDMESSAGE would go on holding its post.
    EXPECT_NEAR(clock.MonotonicSeconds() - second, kBoardFillWait, 0.05);
    EXPECT_EQ(controls.Body(QStringLiteral("NoticeBoard")), QStringLiteral("<H1>Main Room</H1>"));
}

}  // namespace

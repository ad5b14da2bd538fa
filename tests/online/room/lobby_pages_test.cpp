// The links of the lobby's three panes, the gallery game, the profile's
// challenge and close links, and the two text services, on a loaded lobby
// whose controls and the parts it calls record what they were asked.
#include "foundation/hive.h"
#include "online/room/lobby_pages.h"
#include "online/room/page_text.h"
#include "physics/guides.h"
#include "platform/system/translator.h"
#include "platform/system/web_opener.h"
#include "rules/referee_state.h"
#include "lobby_fixture.h"
#include "online/link/link_state.h"
#include "online/link/scripted_relay.h"

namespace {

// Answers with the target language in front of the text, so "[de]bonjour" shows both that the
// translator ran and which language it was asked for.
class StubTranslator : public platform::Translator {
public:
    QString Translate(const QString& text, const QString& from, const QString& to) override {
        // Written before the failure is raised, so a failed request is counted in asked as well.
        asked << text + QLatin1Char('|') + from + QLatin1Char('|') + to;
        if (fail) RaiseError(QStringLiteral("Service unavailable"), 5);
        return QStringLiteral("[") + to + QStringLiteral("]") + text;
    }
    bool fail = false;
    QStringList asked;
};

// Only ticked can be set by a test; the challenge test sets it and then expects NoAid to be false
// in the issued challenge.
class GuideStub : public GuideWindow {
public:
    bool ObjectBallPathChecked() const override { return ticked; }
    bool CueLineClear() const override { return false; }
    void SetCheckEdges(bool) override {}
    bool ticked = false;
};

class LobbyPagesTest : public LobbyFixture {
protected:
    LobbyPagesTest() {
        // The opener keeps this pointer and writes to opened, so no browser starts and the
        // destructor has to take the opener out again.
        platform::SetWebOpener([this](const QString& url) { opened << url; });
        InstallGuideWindow(&guides);
    }
    ~LobbyPagesTest() override {
        platform::SetWebOpener(nullptr);
        // The installer's lambda holds this fixture and the guide window is a member of it, so
        // both are unhooked here, while the members still exist.
        platform::RemoveTranslator();
        platform::SetTranslatorInstaller(nullptr);
        InstallGuideWindow(nullptr);
    }
    void UseTranslator() {
        platform::SetTranslatorInstaller([this](const QString&) {
            auto t = std::make_unique<StubTranslator>();
            // The raw pointer is taken before ownership leaves with the return. It is null until
            // UseTranslator has run and valid only while that translator stays installed.
            translator = t.get();
            return t;
        });
        ASSERT_TRUE(platform::InstallTranslator(QStringLiteral("x")));
    }
    StubTranslator* translator = nullptr;
    GuideStub guides;
    QStringList opened;
};

TEST_F(LobbyPagesTest, NoticeboardLinks) {
    controls.Load(QStringLiteral("NoticeBoard"), kBoardUrl,
                  QStringLiteral("<html><body><div id=\"p3\"><span id=\"t3\">bonjour</span></div></body></html>"));
    // cancel is the expected return value: true keeps the pane from loading the address. In the
    // second row the id "p3]KICK^9" is queued as "p3|KICK~9", because "]" ends a message and "^"
    // separates its fields; left as they were, they would form a second message. Cancelled links
    // of the file, javascript and mailto kinds must not reach the browser either.
    struct Row {
        QString url;
        bool cancel;
        const char* queued;
        const char* opened;
    } rows[] = {
        {"http://h:8080/rooms/1//SHRED?p3", true, "SHRED^p3]", ""},
        // The id stays one field whatever the page wrote.
        {"http://h/SHRED?p3]KICK^9", true, "SHRED^p3|KICK~9]", ""},
        // Lower case is no shred link: it leaves for the desktop's browser.
        {"http://h/shred?p3", true, "", "http://h/shred?p3"},
        {kBoardUrl, false, "", ""},
        {"about:blank", false, "", ""},
        {"http:///", false, "", ""},
        {"About:Blank", true, "", ""},
        {"https://example.org/a", true, "", "https://example.org/a"},
        {"file:///etc/passwd", true, "", ""},
        {"javascript:alert(1)", true, "", ""},
        {"mailto:x@y.z", true, "", ""},
    };
    for (const Row& r : rows) {
        opened.clear();
        EXPECT_EQ(NoticeBoard_BeforeNavigate2(r.url), r.cancel) << r.url.toStdString();
        // Queued also empties the queue, so a message from one row cannot show up in the next.
        EXPECT_EQ(Lines(Queued()), r.queued) << r.url.toStdString();
        EXPECT_EQ(Lines(opened), r.opened) << r.url.toStdString();
    }
}

TEST_F(LobbyPagesTest, TranslationLinksTranslateThePostInPlaceOnlyWhenATranslatorAnswers) {
    controls.Load(QStringLiteral("NoticeBoard"), kBoardUrl,
                  QStringLiteral("<html><body><div id=\"p3\"><span id=\"t3\">bonjour #1</span></div></body></html>"));
    // Looks the post up again at each call, so it shows the text as the last link left it.
    const auto post = [&] { return controls.docs[QStringLiteral("NoticeBoard")]->getElementById("t3")->innerHTML(); };
    // No translator installed: the post stays as it was, the link cancelled.
    EXPECT_TRUE(NoticeBoard_BeforeNavigate2(QStringLiteral("http://h/TL?t3!fr")));
    EXPECT_EQ(post(), QStringLiteral("bonjour #1"));

    UseTranslator();
    Hive().SetValue(QStringLiteral("MessageLang"), QStringLiteral("de"));
    // The link names the post and its source language, "t3" and "fr"; the target "de" comes from
    // the MessageLang value. The "#" of the post goes out as "%23", and the stub's answer shows it
    // unchanged.
    EXPECT_TRUE(NoticeBoard_BeforeNavigate2(QStringLiteral("http://h/TL?t3!fr")));
    EXPECT_EQ(post(), QStringLiteral("[de]bonjour %231"));
    // Ending in "!": an empty source language.
    EXPECT_TRUE(NoticeBoard_BeforeNavigate2(QStringLiteral("http://h/TL?t3!")));
    // The text sent is the first translation's result, since that now stands in the post. The
    // empty field between the two bars is the source language.
    EXPECT_EQ(translator->asked.last(), QStringLiteral("[de]bonjour %231||de"));
    // Without "!", or naming no post: nothing changes.
    const QString before = post();
    EXPECT_TRUE(NoticeBoard_BeforeNavigate2(QStringLiteral("http://h/TL?t3")));
    EXPECT_TRUE(NoticeBoard_BeforeNavigate2(QStringLiteral("http://h/TL?t9!fr")));
    // With a translator that fails, the link is still cancelled and the post must keep its text
    // instead of showing the error.
    translator->fail = true;
    EXPECT_TRUE(NoticeBoard_BeforeNavigate2(QStringLiteral("http://h/TL?t3!fr")));
    EXPECT_EQ(post(), before);
    // Two answered requests and the failed one; the link without "!" and the one naming t9 never
    // reached the translator.
    EXPECT_EQ(translator->asked.size(), 3);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(LobbyPagesTest, TranslationSendsHashesAsPercent23AndReportsFailures) {
    QString text = QStringLiteral("a#b#");
    bool ok = true;
    // A failure comes back as text beginning with "Error:", so the caller needs ok to tell it from
    // a translation.
    EXPECT_EQ(Translation(text, QStringLiteral("fr"), QStringLiteral("en"), &ok),
              QStringLiteral("Error:No translation component is installed at 2"));
    EXPECT_FALSE(ok);
    EXPECT_EQ(text, QStringLiteral("a%23b%23"));  // the caller's text too
    UseTranslator();
    text = QStringLiteral("#");
    EXPECT_EQ(Translation(text, QString(), QStringLiteral("en"), &ok), QStringLiteral("[en]%23"));
    EXPECT_TRUE(ok);
    translator->fail = true;
    // The message carries the stub's text but ends in 2, not in the 5 that the stub raised it
    // with.
    EXPECT_EQ(Translation(text, QString(), QStringLiteral("en"), &ok), QStringLiteral("Error:Service unavailable at 2"));
    EXPECT_FALSE(ok);
}

// Keys match by their beginning and in either case, and the value is what follows the key's length
// plus one character. For "lvl" that drops four characters: "lvl=5" gives "5", while "lvlx=3"
// gives "=3". A key that is not found gives an empty text.
TEST_F(LobbyPagesTest, QueryValues) {
    struct Row {
        const char* url;
        const char* key;
        const char* value;
    } rows[] = {
        {"http://h/challenge.htm?lvlx=3&lvl=4", "lvl", "=3"},  // the first pair beginning with the key wins
        {"http://h/challenge.htm?LVL=2&forpoints=1", "lvl", "2"},
        {"http://h/challenge.htm?forpoints=1", "lvl", ""},
        {"lvl=5&x=1", "lvl", "5"},  // no "?": the whole address is the query
        {"http://h/c?wouldwin=12", "WouldWin", "12"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(GetQueryValue(QString::fromLatin1(r.url), QString::fromLatin1(r.key)).toStdString(), r.value) << r.url;
}

TEST_F(LobbyPagesTest, GalleryLinksOpenTheStoredGameUnlessAGameIsInProgress) {
    // The address begins like the board's own, which would load, but the game marker decides:
    // "#GAME", two characters, then the number 42.
    EXPECT_TRUE(NoticeBoard_BeforeNavigate2(QStringLiteral("http://h/rooms/1//noticeboard.htm#GAMEID42")));
    EXPECT_EQ(ctx.referee.GameID, 42);
    EXPECT_TRUE(ctx.referee.GalleryGame);
    // The order matters here: the replay is ended and the game paused before the fetch starts.
    EXPECT_EQ(Lines(calls.calls), "EndActionReplay\nPausedGame 1\nStartGameFetch\nEnergySave 0");
    EXPECT_EQ(Lines(roomWindow.calls), "MinimiseLobby");

    // The two characters after the marker are skipped whatever they are.
    ctx.referee.GameID = 0;
    calls.calls.clear();
    // The profile pane takes the same gallery links as the notice board.
    EXPECT_TRUE(PlayerProfile_BeforeNavigate2(QStringLiteral("http://h/x#GAMExx7")));
    EXPECT_EQ(ctx.referee.GameID, 7);

    // A ranked game or an opponent: the box, and nothing loads.
    for (int i = 0; i < 2; ++i) {
        // Each pass sets one condition alone: first game 99 without an opponent, then opponent 3
        // without a game number. Either one must be enough to refuse.
        ctx.referee.GameID = i == 0 ? 99 : 0;
        ctx.referee.CurrentGame.OpponentIndex = i == 0 ? 0 : 3;
        calls.calls.clear();
        window.boxes.clear();
        EXPECT_TRUE(NoticeBoard_BeforeNavigate2(QStringLiteral("http://h/#GAMEID42")));
        EXPECT_EQ(ctx.referee.GameID, i == 0 ? 99 : 0);
        EXPECT_TRUE(calls.calls.isEmpty());
        ASSERT_EQ(window.boxes.size(), 1u);
        EXPECT_EQ(window.boxes[0].title, QStringLiteral("Game in progress"));
        EXPECT_TRUE(window.boxes[0].prompt.startsWith(QStringLiteral("You can't load a game from the gallery whilst")));
    }
}

TEST_F(LobbyPagesTest, SpectateLinks) {
    // The watch request goes to the relay: both ids divided by 7, then this
    // player's index and the game.
    ScriptedRelay relay;
    ctx.link.ServerIP = QStringLiteral("127.0.0.1");
    ctx.link.MyIndex = 5;
    // The relay is a local socket on a port of its own, so the remote port is set from it; Bind(0)
    // takes a free port for this side.
    ctx.link.UDPsocket = std::make_unique<platform::DatagramSocket>();
    ctx.link.UDPsocket->SetRemotePort(relay.socket.localPort());
    ctx.link.UDPsocket->Bind(0);
    // An empty watch marks a link that is cancelled but otherwise ignored: one with too few
    // fields, or with an id too large for 32 bits. Fractions are rounded to the even neighbour at
    // a half before the division: 2.5 becomes 2 and 2/7 is 0.2857..., 3.5 becomes 4 and 4/7 is
    // 0.5714...
    struct Row {
        const char* url;
        const char* watch;
    } rows[] = {
        {"http://h/rooms/1/spectate!70!140!9", "WATCH^10^20^5^9"},
        // Fields after the fourth are ignored; numbers are read from their start.
        {"spectate!70!140!9!1!2", "WATCH^10^20^5^9"},
        {"spectate! 2.5!3.5x!12ab", "WATCH^0.285714285714286^0.571428571428571^5^12"},
        {"spectate!70!140", ""},
        {"spectate!99999999999!1!1", ""},
    };
    for (const Row& r : rows) {
        roomWindow.calls.clear();
        window.boxes.clear();
        relay.lines.clear();
        ctx.link.Spectating = false;
        ctx.referee.SpectateGameID = 0;
        EXPECT_TRUE(LiveScores_BeforeNavigate2(QString::fromLatin1(r.url))) << r.url;
        const bool went = *r.watch != 0;
        EXPECT_EQ(ctx.link.Spectating, went) << r.url;
        if (went) {
            // The datagram arrives some time after the call returns, so the relay is polled up to
            // a limit.
            ASSERT_TRUE(Until([&] { return relay.Read(); }, kMustComeMs)) << r.url;
            EXPECT_EQ(relay.lines.join(QLatin1Char('\n')), QString::fromLatin1(r.watch)) << r.url;
            // Counting from 0 with WATCH as the first field, section 4 is the game: 9 in
            // "WATCH^10^20^5^9".
            EXPECT_EQ(ctx.referee.SpectateGameID, QString::fromLatin1(r.watch).section(QLatin1Char('^'), 4).toInt());
        }
        EXPECT_EQ(roomWindow.calls.contains(QStringLiteral("MinimiseLobby")), went) << r.url;
        ASSERT_EQ(window.boxes.size(), went ? 1u : 0u) << r.url;
        if (went) {
            EXPECT_EQ(window.boxes[0].prompt, QStringLiteral("Connecting to game.. this may take a few seconds"));
            EXPECT_EQ(window.boxes[0].buttons, 627);
        }
    }
    // Other live-score links load in the pane.
    EXPECT_FALSE(LiveScores_BeforeNavigate2(QStringLiteral("http://h/rooms/1/scores7.htm")));
}

TEST_F(LobbyPagesTest, ProfileLinksCloseChallengeOrLoad) {
    // Record 2 is the one CheckChallengeTarget will report through targetIndex, so the challenge
    // must take its opponent from here.
    Lobby().RoomPlayers[2].ID = 17;
    Lobby().RoomPlayers[2].Name = QStringLiteral("Bob");
    ctx.referee.CurrentGame.Venue = QStringLiteral("snooker7.scn");
    ctx.referee.CurrentGame.GameType = 2;
    calls.targetIndex = 2;
    // The close page is allowed to load; the pane is hidden only when
    // PlayerProfile_NavigateComplete2 sees that the page has arrived.
    EXPECT_FALSE(PlayerProfile_BeforeNavigate2(QStringLiteral("http://h/support/CLOSE.HTM")));
    EXPECT_FALSE(PlayerProfile_BeforeNavigate2(QStringLiteral("http://h/support/miniprofile2.aspx")));

    // One challenge at a time.
    Lobby().CanChallenge = false;
    // The refusal comes before the target is checked, so no call is recorded, yet the link is
    // still cancelled.
    EXPECT_TRUE(PlayerProfile_BeforeNavigate2(QStringLiteral("http://h/Challenge.htm?lvl=3&forpoints=1&wouldwin=12")));
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].prompt, QStringLiteral("You can only issue one challenge at a time !"));
    EXPECT_EQ(window.boxes[0].title, QStringLiteral("Not so fast"));
    EXPECT_TRUE(calls.calls.isEmpty());

    Lobby().CanChallenge = true;
    guides.ticked = true;
    // Three sources meet in the issued challenge: level, points and winnings from the link, the
    // opponent from the room's record, venue and game type from the current game.
    EXPECT_TRUE(PlayerProfile_BeforeNavigate2(QStringLiteral("http://h/challenge.htm?lvl=3&forpoints=True&wouldwin=12")));
    EXPECT_EQ(Lines(calls.calls), "CheckChallengeTarget\nCompleteChallenge");
    const ChallengeInfo& c = ctx.referee.IssuedChallenge;
    EXPECT_EQ(c.OpponentID, 17);
    EXPECT_EQ(c.OpponentName, QStringLiteral("Bob"));
    EXPECT_FALSE(c.NoAid);
    EXPECT_FALSE(c.Handicap);
    EXPECT_EQ(c.Level, 3);
    EXPECT_TRUE(c.ForPoints);
    EXPECT_EQ(c.Venue, QStringLiteral("snooker7.scn"));
    EXPECT_EQ(c.GameType, 2);
    EXPECT_EQ(c.WouldWin, 12);

    // Empty calls mean that the whole link is ignored. In the first row "lvl" finds "lvlx=3" and
    // so reads "=3", which gives level 0 and not 4. A wouldwin that is absent or no number gives
    // 0, but "maybe" is no truth value and 40000 exceeds the 16-bit limit of 32767, and these stop
    // the challenge.
    struct Row {
        const char* query;
        const char* calls;
        int level;
        bool forPoints;
        int wouldWin;
    } rows[] = {
        {"lvlx=3&lvl=4&forpoints=0", "CheckChallengeTarget|CompleteChallenge", 0, false, 0},
        {"LVL=2&forpoints=-1&wouldwin=x", "CheckChallengeTarget|CompleteChallenge", 2, true, 0},
        // Unreadable: ignored before the target is checked.
        {"lvl=2&forpoints=maybe", "", 0, false, 0},
        {"lvl=40000&forpoints=1", "", 0, false, 0},
    };
    for (const Row& r : rows) {
        calls.calls.clear();
        // Reset for each row, so that values left by an earlier challenge cannot satisfy the
        // checks.
        ctx.referee.IssuedChallenge = ChallengeInfo();
        EXPECT_TRUE(PlayerProfile_BeforeNavigate2(QStringLiteral("http://h/challenge.htm?") + QString::fromLatin1(r.query)));
        EXPECT_EQ(calls.calls.join(QLatin1Char('|')).toStdString(), r.calls) << r.query;
        if (*r.calls) {
            EXPECT_EQ(ctx.referee.IssuedChallenge.Level, r.level) << r.query;
            EXPECT_EQ(ctx.referee.IssuedChallenge.ForPoints, r.forPoints) << r.query;
            EXPECT_EQ(ctx.referee.IssuedChallenge.WouldWin, r.wouldWin) << r.query;
        }
    }

    // A refusal of the target leaves the challenge unsent; the player who
    // left (record 0) still reaches CompleteChallenge, which says so.
    calls.calls.clear();
    calls.targetOk = false;
    PlayerProfile_BeforeNavigate2(QStringLiteral("http://h/challenge.htm?lvl=1&forpoints=0"));
    EXPECT_EQ(Lines(calls.calls), "CheckChallengeTarget");
    calls.calls.clear();
    calls.targetOk = true;
    calls.targetIndex = 0;
    PlayerProfile_BeforeNavigate2(QStringLiteral("http://h/challenge.htm?lvl=1&forpoints=0"));
    EXPECT_EQ(Lines(calls.calls), "CheckChallengeTarget\nCompleteChallenge");
    EXPECT_EQ(ctx.referee.IssuedChallenge.OpponentID, 0);
}

TEST_F(LobbyPagesTest, TheCloseProfilePageHidesThePaneAndGivesTheGridItsHeight) {
    // The grid gets the inner height less 200, but at least 100: 600 gives 400, while 250 would
    // give 50 and is raised to 100. Joining the calls also checks that the height is set before
    // the pane is hidden.
    struct Row {
        int inner;
        const char* asked;
    } rows[] = {{600, "GridHeight 400|Hide PlayerProfile"}, {250, "GridHeight 100|Hide PlayerProfile"}};
    for (const Row& r : rows) {
        controls.calls.clear();
        controls.innerHeight = r.inner;
        PlayerProfile_NavigateComplete2(QStringLiteral("http://h/Close.htm"));
        EXPECT_EQ(controls.calls.join(QLatin1Char('|')).toStdString(), r.asked);
    }
    controls.calls.clear();
    // Another page arriving in the pane must leave the pane and the grid as they are.
    PlayerProfile_NavigateComplete2(QStringLiteral("http://h/support/miniprofile2.aspx"));
    EXPECT_TRUE(controls.calls.isEmpty());
}

}  // namespace

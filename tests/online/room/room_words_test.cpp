// The room server's words as the lobby reads them, on a context with a
// recording lobby: the dispatch, the error rule, and each word's steps and
// checks.
#include <QDir>

#include "foundation/hive.h"
#include "foundation/random.h"
#include "online/link/link_state.h"
#include "protocol/wire_messages.h"
#include "online/room/lobby_life.h"
#include "online/room/room_words.h"
#include "platform/sound/wave_player.h"
#include "platform/system/clock.h"
#include "room_fixture.h"

namespace {

// Hands single messages straight to the room's word reader, past the queue, and checks what each
// one changes: stored settings, link and referee state, the lobby's model, and the calls noted by
// a recording window. Read splits a message into fields and passes them on. A step that fails
// writes a log line while the steps after it still run, so tests compare both the faults and the
// effects that remain. Sound goes to a player that only notes the file names, which lets a test
// see what would have been heard.
class RecordingPlayer : public platform::WavePlayer {
public:
    bool sndPlaySound(const QString& file, uint32_t) override {
        played << file;
        return true;
    }
    QStringList played;
};

class RoomWordsTest : public RoomFixture {
protected:
    RoomWordsTest() {
        platform::SetWavePlayer(&player);
        LoadLobbyWindow();
        roomWindow.calls.clear();
    }
    // The destructor body runs before the member player is destroyed, so the player is uninstalled
    // in time.
    ~RoomWordsTest() override { platform::SetWavePlayer(nullptr); }

    // Reads one message as the drain hands it on.
    static void Read(const QString& message) {
        QStringList p;
        ParseCommaList(message, p);
        ReadRoomWord(p);
    }
    // The log lines of the error rule.
    static QStringList Faults() { return LogLines().filter(QStringLiteral(" processing ")); }

    RecordingPlayer player;
};

TEST_F(RoomWordsTest, WordsCountTheirCaseAndRefreshDoesNothing) {
    Read(QStringLiteral("closewr"));
    Read(QStringLiteral("REFRESH"));
    Read(QStringLiteral("UNKNOWN^1"));
    // Three messages without effect: a known word in lower case, REFRESH, and a word the reader
    // does not know, which logs no fault either.
    EXPECT_TRUE(roomWindow.calls.isEmpty());
    Read(QStringLiteral("CLOSEWR"));
    EXPECT_EQ(Lines(roomWindow.calls), "MinimiseLobby");
    EXPECT_TRUE(Faults().isEmpty());
}

TEST_F(RoomWordsTest, YourIdWithThreeFieldsStoresEmptyTextsAndStartsTheKeepAlive) {
    Read(QStringLiteral("YOURID^42^Ann"));
    EXPECT_EQ(ctx.link.UserID, 42);
    EXPECT_EQ(Hive().GetValue(QStringLiteral("ID"), QStringLiteral("x")), QStringLiteral("42"));
    EXPECT_EQ(Hive().GetValue(QStringLiteral("Name"), QStringLiteral("x")), QStringLiteral("Ann"));
    // The fallback x would come back if nothing were stored, so the empty text proves that the
    // missing field was written as empty.
    EXPECT_EQ(Hive().GetValue(QStringLiteral("MessageLang"), QStringLiteral("x")), QString());
    EXPECT_EQ(Hive().GetValue(QStringLiteral("CountryCode"), QStringLiteral("x")), QString());
    EXPECT_EQ(roomWindow.iam, QStringLiteral("Ann"));
    EXPECT_EQ(Lines(roomWindow.calls), Lines({"BuildLanguageFlags ", "StartChatKeepAlive"}));
    EXPECT_TRUE(Faults().isEmpty());
    // A flag code is a bare name or nothing.
    Read(QStringLiteral("YOURID^42^Ann^fr^gb|en|English^../x"));
    EXPECT_EQ(Hive().GetValue(QStringLiteral("CountryCode"), QStringLiteral("x")), QString());
    Read(QStringLiteral("YOURID^42^Ann^fr^gb|en|English^gb"));
    EXPECT_EQ(Hive().GetValue(QStringLiteral("CountryCode"), QStringLiteral("x")), QStringLiteral("gb"));
    EXPECT_EQ(ctx.room.lobby->LanguageList, QStringLiteral("gb|en|English"));
}

TEST_F(RoomWordsTest, AFieldBeyondTheArrayIsLoggedAndTheNextStepRuns) {
    // Ten slots: field 11 of RECENTPLAYER lies within, field 12 of a 10-field line beyond.
    QStringList p;
    ParseCommaList(QStringLiteral("RECENTPLAYER^7"), p);
    // Indexes 0 to 2 remain, so the step that wants field 3 is the one that fails.
    p.resize(3);  // an array that ends at field 2
    ReadRoomWord(p);
    EXPECT_EQ(Lines(Faults()), "9 Subscript out of range processing RECENTPLAYER");
    Read(QStringLiteral("RECENTPLAYER^7^Bob^12:00"));
    EXPECT_EQ(Model().RecentPlayers(), QStringList{"7 - Bob - 12:00"});
}

TEST_F(RoomWordsTest, KickAndMessageShowTheirBoxAndKickLeavesTheRoom) {
    ctx.room.ConnectedToRoom = true;
    ConnectToScripted();
    Read(QStringLiteral("MESSAGE^Hello \u00e9\u20ac^"));
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].prompt, QStringLiteral("Hello \u00e9\u20ac"));
    // An empty title field gets this standard title; KICK below brings its own.
    EXPECT_EQ(window.boxes[0].title, QStringLiteral("A message for you."));
    EXPECT_TRUE(ctx.room.ConnectedToRoom);
    Read(QStringLiteral("KICK^Out^Moderator"));
    ASSERT_EQ(window.boxes.size(), 2u);
    EXPECT_EQ(window.boxes[1].title, QStringLiteral("Moderator"));
    EXPECT_FALSE(ctx.room.ConnectedToRoom);
    EXPECT_TRUE(ui.menuEnabled.value(QStringLiteral("MnuWaitingRoom")));
    // Being kicked clears the flag, enables the menu entry and closes the socket, where MESSAGE,
    // with the same kind of box, leaves the connection alone.
    EXPECT_EQ(ctx.room.RoomSocket.State(), platform::sckStreamClosed);
}

TEST_F(RoomWordsTest, SoundPlaysOnlyInsideTheProgramFolder) {
    Read(QStringLiteral("SOUND^..\\a.wav"));
    // C:a.wav is not an absolute path on Windows but is relative to the current folder of drive C,
    // so a check for a leading slash would miss it.
    Read(QStringLiteral("SOUND^C:a.wav"));
    EXPECT_TRUE(player.played.isEmpty());
    Read(QStringLiteral("SOUND^sounds\\table\\ding.wav"));
    ASSERT_EQ(player.played.size(), 1);
    EXPECT_TRUE(player.played[0].startsWith(folders.programFolder));
    EXPECT_TRUE(player.played[0].endsWith(QStringLiteral("sounds/table/ding.wav")));
}

TEST_F(RoomWordsTest, SurfToOpensOnlyWebAddresses) {
    for (const char* refused : {"file:///x.htm", "javascript:x", "ftp://h/x", "http://"}) Read(QStringLiteral("SURFTO^") + refused);
    EXPECT_TRUE(roomWindow.calls.isEmpty());
    Read(QStringLiteral("SURFTO^http://h/a"));
    Read(QStringLiteral("SURFTO^HTTPS://h/b"));
    EXPECT_EQ(Lines(roomWindow.calls), Lines({"OpenWebAddress http://h/a", "MinimiseMainWindow",
                                              "OpenWebAddress https://h/b", "MinimiseMainWindow"}));
}

TEST_F(RoomWordsTest, HiveWritesOnlyThePlayersOwnSettings) {
    Read(QStringLiteral("HIVE^town^Leeds"));
    EXPECT_EQ(Hive().GetValue(QStringLiteral("Town"), QString()), QStringLiteral("Leeds"));
    for (const char* key : {"ServerIP", "RelayPort", "StartTable", "GUID", "lang", "WebServer"}) {
        Read(QStringLiteral("HIVE^%1^evil").arg(QString::fromLatin1(key)));
        EXPECT_NE(Hive().GetValue(QString::fromLatin1(key), QString()), QStringLiteral("evil")) << key;
        EXPECT_TRUE(LogLines().contains(QStringLiteral("HIVE refused: ") + QString::fromLatin1(key))) << key;
    }
}

TEST_F(RoomWordsTest, YourIpAddsToTheCaptionEachTime) {
    ctx.link.MyIndex = 5;
    Model().SetCaption(QStringLiteral("Main Room"));
    Read(QStringLiteral("YOURIP^1.2.3.4^x"));
    Read(QStringLiteral("YOURIP^5.6.7.8"));
    // The second address is added after the first, while OwnIP below keeps just the latest; the 5
    // after each colon is MyIndex.
    EXPECT_EQ(Model().Caption(), QStringLiteral("Main Room Your IP address is:1.2.3.4:5 Your IP address is:5.6.7.8:5"));
    EXPECT_EQ(ctx.room.OwnIP, QStringLiteral("5.6.7.8"));
}

TEST_F(RoomWordsTest, NumbersStrictAndWideFailTheirStepOnly) {
    ctx.room.ConnectedToRoom = false;
    Read(QStringLiteral("DRESS^12ab^255^Club^Arial^12"));
    // 12ab is refused whole instead of being read as 12, and only the colour step is lost:
    // caption, font and painting still follow. The valid 255 is not kept alone, as HasColours
    // shows.
    EXPECT_EQ(Lines(Faults()), "13 Type mismatch processing DRESS");
    EXPECT_EQ(Lines(roomWindow.calls), Lines({"StartChatKeepAlive", "PaintLobby"}));
    EXPECT_FALSE(Model().HasColours());
    EXPECT_EQ(Model().Caption(), QStringLiteral("Club"));
    EXPECT_EQ(Model().FontName(), QStringLiteral("Arial"));
    EXPECT_EQ(Model().FontSize(), 12.0f);
    Read(QStringLiteral("DRESS^255^65280^Club^Arial^12"));
    ASSERT_TRUE(Model().HasColours());
    EXPECT_EQ(Model().BackColour(), 255);
    EXPECT_EQ(Model().GridColour(), 65280);

    const qsizetype before = Faults().size();
    Read(QStringLiteral("GAMEID^x"));
    // 40000 is a proper number but too large for the rating, so it gives overflow, 6, where the x
    // above gives a mismatch, 13; 1500 fits.
    Read(QStringLiteral("YOURINFO^1^40000^2"));
    Read(QStringLiteral("YOURINFO^1^1500^2"));
    Read(QStringLiteral("GAMEID^ 77 "));
    EXPECT_EQ(Lines(Faults().mid(before)), Lines({"13 Type mismatch processing GAMEID", "6 Overflow processing YOURINFO"}));
    EXPECT_EQ(ctx.room.OwnRating, 1500);
    EXPECT_EQ(ctx.referee.CurrentGame.RoomGameID, 77);
}

TEST_F(RoomWordsTest, GridSwitchesBalanceSettingsAndTheAccount) {
    Read(QStringLiteral("HIDEGRID"));
    EXPECT_FALSE(ctx.room.lobby->grid.Redraw());
    Read(QStringLiteral("SHOWGRID"));
    EXPECT_TRUE(ctx.room.lobby->grid.Redraw());
    Read(QStringLiteral("BALANCE^250"));
    EXPECT_EQ(ctx.room.Balance, 250);
    Read(QStringLiteral("YOURSETTINGS^3^4^1^0^87^Ann"));
    // The break is the fifth field, 87, and the losses below are the second, 4; the word itself is
    // not counted.
    EXPECT_EQ(Hive().GetValue(QStringLiteral("HighestBreak"), QString()), QStringLiteral("87"));
    EXPECT_EQ(Hive().GetValue(QStringLiteral("Losses"), QString()), QStringLiteral("4"));
    Read(QStringLiteral("OPENMYAC"));
    // With nobody selected the balance opens no payment.
    EXPECT_EQ(Lines(roomWindow.calls), Lines({"OpenMyAccount"}));
}

TEST_F(RoomWordsTest, ANudgeShakesTheLobbyTenTimesOnTheProgramsGeneratorAndClock) {
    platform::FixedClock clock(QDateTime(QDate(2026, 12, 15), QTime(9, 5)));
    platform::SetClock(&clock);
    Rng().Seed(7);
    std::vector<float> expected;
    // Ten moves use two draws each, x then y, so twenty are taken in advance; seeding with 7 again
    // makes the shake repeat the same series.
    for (int i = 0; i < 20; ++i) expected.push_back(Rnd());
    Rng().Seed(7);
    roomWindow.position = QPoint(500, 400);
    const double start = clock.MonotonicSeconds();
    Read(QStringLiteral("NUDGE^Bob^Wake up"));
    EXPECT_NEAR(clock.MonotonicSeconds() - start, 1.0, 1e-6);
    const QStringList moves = roomWindow.calls.filter(QStringLiteral("MoveLobby"));
    ASSERT_EQ(moves.size(), 10);
    for (int i = 0; i < 10; ++i) {
        // Each move is measured from the starting place, not from the last move: a draw of 0.25
        // gives x = 500 - 100 + 200 * 0.25 = 450. Move i takes draws 2i and 2i + 1, and the cast
        // drops the fraction.
        EXPECT_EQ(moves[i], QStringLiteral("MoveLobby %1 %2")
                                .arg(static_cast<int>(500 - 100 + 200 * expected[2 * i]))
                                .arg(static_cast<int>(400 - 100 + 200 * expected[2 * i + 1])));
    }
    EXPECT_EQ(roomWindow.calls.first(), QStringLiteral("NudgeLobby"));
    ASSERT_EQ(player.played.size(), 1);
    EXPECT_TRUE(player.played[0].endsWith(QStringLiteral("sounds/table/nudge.wav")));
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].prompt, QStringLiteral("You were nudged by Bob at 09:05\r\n\r\nWake up"));
    EXPECT_EQ(window.boxes[0].title, QStringLiteral("Yoo Hoo !"));
    platform::SetClock(nullptr);
}

TEST_F(RoomWordsTest, LoadDesignLoadsAnotherTableOnlyBetweenFramesAndOnlyByItsBareName) {
    folders.state.ProgramFolder = QStringLiteral(FELTMARK_BUILT_DATA_DIR) + QLatin1Char('/');
    ctx.referee.CurrentGame.Venue = QStringLiteral("snooker7.scn");
    ctx.referee.CurrentGame.GameType = 2;
    Read(QStringLiteral("LOADDESIGN^SNOOKER7.SCN"));  // the same table
    Read(QStringLiteral("LOADDESIGN^..\\x.scn"));
    Read(QStringLiteral("LOADDESIGN^tables/snooker7.scn"));
    // None of the three loaded a table: the first differs from the open one only in case, the
    // other two carry a folder.
    EXPECT_EQ(ui.resizedAt, 0);
    ctx.referee.CurrentGame.Venue = QStringLiteral("other.scn");
    // The venue now differs and the name is bare, so the score of 4 alone holds the table back.
    ctx.referee.Player(2).Score = 4;  // during a frame
    Read(QStringLiteral("LOADDESIGN^snooker7.scn"));
    EXPECT_EQ(ui.resizedAt, 0);
    EXPECT_EQ(ctx.referee.CurrentGame.Venue, QStringLiteral("other.scn"));
    ctx.referee.Player(2).Score = 0;
    Read(QStringLiteral("LOADDESIGN^snooker7.scn"));
    EXPECT_EQ(ctx.referee.CurrentGame.Venue, QStringLiteral("snooker7.scn"));
    EXPECT_EQ(ui.resizedAt, 0.15);
    // The refused names and the refused moment are passed over quietly, with no fault logged.
    EXPECT_TRUE(Faults().isEmpty());
}

}  // namespace

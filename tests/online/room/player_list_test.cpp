// The room's player list on a context with a recording lobby: PLAYER,
// PLAYERLEFT and STATUS lines, the rows' contents, pictures and colours,
// sorting with its markers, and the selected player's highlight.
#include "foundation/translation.h"
#include "protocol/wire_messages.h"
#include "online/room/lobby_life.h"
#include "online/room/player_list.h"
#include "online/room/room_words.h"
#include "room_fixture.h"

namespace {

// Feeds caret-separated room lines through Read into the room's reader, then checks the two places
// where the lobby keeps its players: the records in RoomPlayers and the rows of the grid. Row 0 of
// the grid holds the titles and the first record sits in slot 1, so both count players from 1.
// Their orders part after a removal, which is why the tests look at each separately. The
// constructor loads the lobby window before it fills the titles, and marks the room as connected
// because STATUS lines are ignored otherwise.
class PlayerListTest : public RoomFixture {
protected:
    PlayerListTest() {
        LoadLobbyWindow();
        // A status number in a line is a position in this list, counted from 0: 1 gives "Busy", 3
        // gives "Playing", and 4 is the last that has a word.
        Model().SetStatusList({"Free", "Busy", "Away", "Playing", "Watching"});
        ctx.room.ConnectedToRoom = true;
        // The one flag file these tests write, so "gb" finds a picture and "fr" does not.
        folders.WriteProgramFile(QStringLiteral("flags/gb.gif"), "GIF89a");
        LobbyGrid& g = Lobby().grid;
        const char* titles[] = {"", "", "Name", "Town", "Status", "Comments", ""};
        // Column 6, the ids, gets an empty title, so a sort marker stands there alone as "> ".
        for (int c = 0; c < 7; ++c) g.SetText(0, c, QString::fromLatin1(titles[c]));
    }
    LobbyState& Lobby() { return *ctx.room.lobby; }
    static void Read(const QString& message) {
        QStringList p;
        ParseCommaList(message, p);
        ReadRoomWord(p);
    }
    // A PLAYER line of 27 fields.
    static QString Player(int id, const QString& name, const QString& guid, int status = 0, int level = 9,
                          const QString& country = QStringLiteral("gb")) {
        // Slot 0 is filler that mid(1) drops again. It lets the indices below be the field numbers
        // counted from 1: f[24], the id, is the 24th field of the line.
        QStringList f(28);
        f[1] = QStringLiteral("PLAYER");
        f[2] = name;
        f[6] = QStringLiteral("2026-12-15T09:00:00");
        f[12] = name + QStringLiteral("ton");
        f[13] = QStringLiteral("hi");
        f[14] = guid;
        f[15] = QStringLiteral("7.0.0");
        f[17] = QStringLiteral("1500");
        f[20] = country;
        f[21] = QStringLiteral("English");
        f[23] = QString::number(status);
        f[24] = QString::number(id);
        f[25] = QString::number(level);
        f[26] = QStringLiteral("e");
        return f.mid(1).join(QLatin1Char('^'));
    }
    QStringList Column(int col) {
        QStringList c;
        for (int r = 1; r < Lobby().grid.Rows(); ++r) c << Lobby().grid.Text(r, col);
        return c;
    }
    // Picks out the log lines of fields or words that failed while a room line was read, such as
    // "9 Subscript out of range processing PLAYER".
    static QStringList Faults() { return LogLines().filter(QStringLiteral(" processing ")); }
};

TEST_F(PlayerListTest, PlayerLinesFillRecordsAndRowsAndOneGuidKeepsOneRow) {
    Read(Player(11, "Ann", "g1"));
    Read(Player(12, "Bob", "g2", 1, 7));
    // Carries the GUID of the first line, so it overwrites Ann's record and row in place: new
    // name, status 3, and no third player.
    Read(Player(11, "Ann2", "g1", 3));
    EXPECT_EQ(Lobby().PlayerCount, 2);
    EXPECT_EQ(Lobby().grid.Rows(), 3);
    EXPECT_EQ(Column(2), QStringList({"    Ann2", "    Bob"}));
    EXPECT_EQ(Column(3), QStringList({"Ann2ton", "Bobton"}));
    EXPECT_EQ(Column(4), QStringList({"Playing", "Busy"}));
    EXPECT_EQ(Column(6), QStringList({"11", "12"}));
    const RoomPlayer& ann = Lobby().RoomPlayers[1];
    EXPECT_EQ(ann.Rating, 1500);
    // The single letter "e" of the line is kept as two characters, padded with a space.
    EXPECT_EQ(ann.LanguageCode, QStringLiteral("e "));
    EXPECT_EQ(ann.Date6, QDateTime::fromString("2026-12-15T09:00:00", Qt::ISODate));
    EXPECT_EQ(Lobby().grid.At(1, 1).picture, QStringLiteral("pics\\shield.png"));
    // Bob came with level 7 and gets the red shield, where Ann's level 9 gives the plain one.
    EXPECT_EQ(Lobby().grid.At(2, 1).picture, QStringLiteral("pics\\shield_red.png"));
    EXPECT_EQ(Lobby().grid.At(1, 2).picture, QStringLiteral("flags\\gb.gif"));
    EXPECT_EQ(Lobby().grid.At(1, 0).backColour, kPlayingRowColour);
    EXPECT_EQ(Lobby().grid.At(2, 6).backColour, kBusyRowColour);
    EXPECT_TRUE(Faults().isEmpty());
    // A flag that is no bare name, or has no picture, shows none.
    Read(Player(13, "Cy", "g3", 0, 9, "../x"));
    // A bare name, but no flags/fr.gif exists, so the picture stays empty just as for "../x".
    Read(Player(14, "Di", "g4", 0, 9, "fr"));
    EXPECT_EQ(Lobby().grid.At(3, 2).picture, QString());
    EXPECT_EQ(Lobby().grid.At(4, 2).picture, QString());
}

TEST_F(PlayerListTest, ShortLinesFailTheirMissingFieldsAndSkipLevelAndLanguage) {
    // 24 fields: no level (0, the red shield).
    QStringList f = Player(11, "Ann", "g1").split(QLatin1Char('^')).mid(0, 24);
    Read(f.join(QLatin1Char('^')));
    EXPECT_EQ(Lobby().RoomPlayers[1].Level, 0);
    EXPECT_EQ(Lobby().grid.At(1, 1).picture, QStringLiteral("pics\\shield_red.png"));
    // 20 fields: 21 to 24 and 27 are logged, 25 and 26 skipped, the rest run.
    const qsizetype before = Faults().size();
    Read(Player(12, "Bob", "g2").split(QLatin1Char('^')).mid(0, 20).join(QLatin1Char('^')));
    QStringList expected;
    for (int i = 0; i < 5; ++i) expected << QStringLiteral("9 Subscript out of range processing PLAYER");
    EXPECT_EQ(Lines(Faults().mid(before)), Lines(expected));
    // The record is added although the id, field 24, is among the missing ones: a failed field
    // does not stop the rest of the line.
    EXPECT_EQ(Lobby().PlayerCount, 2);
    EXPECT_EQ(Lobby().RoomPlayers[2].Name, QStringLiteral("Bob"));
}

TEST_F(PlayerListTest, TheHundredAndFirstPlayerGrowsTheArrayToOneHundredAndTwentyOne) {
    for (int i = 1; i <= 101; ++i) Read(Player(i, QStringLiteral("P%1").arg(i), QStringLiteral("g%1").arg(i)));
    EXPECT_EQ(Lobby().PlayerCount, 101);
    // 122 elements are the indices 0 to 121. Slot 0 holds no player, so the array now has room for
    // 121 of them.
    EXPECT_EQ(Lobby().RoomPlayers.size(), 122u);
    EXPECT_EQ(Lobby().RoomPlayers[1].Name, QStringLiteral("P1"));
    EXPECT_EQ(Lobby().RoomPlayers[101].Name, QStringLiteral("P101"));
}

TEST_F(PlayerListTest, PlayerLeftRemovesTheRowAndMovesTheLastRecord) {
    Read(Player(11, "Ann", "g1"));
    Read(QStringLiteral("PLAYERLEFT^99"));  // absent: nothing changes
    EXPECT_EQ(Lobby().PlayerCount, 1);
    EXPECT_EQ(Lobby().grid.Rows(), 2);
    Read(QStringLiteral("PLAYERLEFT^11"));  // the only one: the title row stays
    EXPECT_EQ(Lobby().PlayerCount, 0);
    EXPECT_EQ(Lobby().grid.Rows(), 1);
    Read(Player(11, "Ann", "g1"));
    Read(Player(12, "Bob", "g2"));
    Read(Player(13, "Cy", "g3"));
    Read(QStringLiteral("PLAYERLEFT^11"));
    EXPECT_EQ(Lobby().PlayerCount, 2);
    // Cy, the last record, fills the freed slot 1, so the records run Cy, Bob while the grid keeps
    // 12, 13. A record's index is therefore not its row, and does not stay the same after a
    // PLAYERLEFT.
    EXPECT_EQ(Lobby().RoomPlayers[1].Name, QStringLiteral("Cy"));
    EXPECT_EQ(Column(6), QStringList({"12", "13"}));
}

TEST_F(PlayerListTest, SortingMarksItsColumnAndTogglesTheOrder) {
    Read(Player(11, "Bob", "g1"));
    Read(Player(12, "Ann", "g2"));
    Read(Player(13, "Cy", "g3"));
    // The first sort of a column is ascending and marked ">"; sorting the same column again turns
    // it to descending with "<".
    SortGridByColumn(Lobby(), 2);
    EXPECT_EQ(Lobby().grid.Text(0, 2), QStringLiteral("> Name"));
    EXPECT_EQ(Column(2), QStringList({"    Ann", "    Bob", "    Cy"}));
    SortGridByColumn(Lobby(), 2);
    EXPECT_EQ(Lobby().grid.Text(0, 2), QStringLiteral("< Name"));
    EXPECT_EQ(Column(2), QStringList({"    Cy", "    Bob", "    Ann"}));
    // Another column starts ascending again, and the marker leaves the Name title.
    SortGridByColumn(Lobby(), 6);  // ids compare as numbers
    EXPECT_EQ(Lobby().grid.Text(0, 2), QStringLiteral("Name"));
    EXPECT_EQ(Lobby().grid.Text(0, 6), QStringLiteral("> "));
    EXPECT_EQ(Column(6), QStringList({"11", "12", "13"}));
    // A new player's line keeps the sort.
    Read(Player(9, "Zed", "g4"));
    // The new id 9 goes to the top, although as text "9" would come after "13".
    EXPECT_EQ(Column(6), QStringList({"9", "11", "12", "13"}));
}

TEST_F(PlayerListTest, TheSelectionIsYellowOverBusyAndTheOwnRowLightBlue) {
    // Set before the lines are read, because the row of player 13 is expected in its own colour as
    // soon as its line has arrived.
    ctx.link.UserID = 13;
    Read(Player(11, "Ann", "g1", 1));
    Read(Player(12, "Bob", "g2"));
    Read(Player(13, "Me", "g3"));
    EXPECT_EQ(Lobby().grid.At(3, 0).backColour, kOwnRowColour);
    Lobby().SelectedPlayerID = 11;
    HighlightSelectedPlayer(Lobby());
    EXPECT_EQ(Lobby().grid.At(1, 0).backColour, kSelectedRowColour);
    Lobby().SelectedPlayerID = 12;
    HighlightSelectedPlayer(Lobby());
    // Moving the selection gives row 1 back the colour of its status, so the highlight must not
    // replace what the row's colour is worked out from.
    EXPECT_EQ(Lobby().grid.At(1, 0).backColour, kBusyRowColour);
    EXPECT_EQ(Lobby().grid.At(2, 0).backColour, kSelectedRowColour);
}

TEST_F(PlayerListTest, StatusLinesFollowOnlyWhileConnected) {
    Read(Player(11, "Ann", "g1"));
    Read(QStringLiteral("STATUS^11^Busy^1"));
    EXPECT_EQ(Column(4), QStringList({"Busy"}));
    EXPECT_EQ(Lobby().grid.At(1, 0).backColour, kBusyRowColour);
    Read(QStringLiteral("STATUS^77^Away^2"));  // unknown: nothing
    const qsizetype before = Faults().size();
    // Status 9 lies beyond the five words, so the lookup for the grid fails with error 381.
    Read(QStringLiteral("STATUS^11^x^9"));  // no such status
    EXPECT_EQ(Lines(Faults().mid(before)), "381 Invalid property array index processing STATUS");
    ctx.room.ConnectedToRoom = false;
    Read(QStringLiteral("STATUS^11^Away^2"));
    // Still 9 from the failed line: the record takes the number before the word is looked up, so
    // the record and the grid's "Busy" now disagree. The line with status 2 changed neither, as
    // the room was no longer connected.
    EXPECT_EQ(Lobby().RoomPlayers[1].Status, 9);
    EXPECT_EQ(Column(4), QStringList({"Busy"}));
}

TEST_F(PlayerListTest, ADoubleClickExplainsHowToChallenge) {
    grid_DblClick();
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].title, QStringLiteral("Not so fast"));
}

}  // namespace

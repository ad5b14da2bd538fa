/*
 * Pins down the byte layout of a stored game state and the damage that gets one refused.
 * FullSnooker builds one filled state, which the tests alter, write with WriteGameSnapshot and
 * read back with ReadGameSnapshot. The bytes pass straight from one to the other without a file on
 * disk, and a refusal arrives as a ProgramError whose description says what is wrong. Some damage
 * cases patch a good state at fixed offsets, which hold only for its 22 balls and its names of 5
 * and 6 letters.
 */
#include <gtest/gtest.h>

#include <QtEndian>
#include <cmath>
#include <functional>
#include <limits>

#include "platform/system/program_error.h"
#include "shell/game_snapshot_file.h"
#include "integer_fields.h"

namespace {

// Full Snooker: 22 balls, the five default views, names of 5 and 6 letters.
GameSnapshot FullSnooker() {
    GameSnapshot s;
    s.GameType = 2;
    s.LevelDigit = '3';
    s.IAmPlayer = 1;
    s.StartingPlayer = 2;
    s.SelectedCueBall = 1;
    // Each ball gets its own position, so a shifted or swapped entry shows. Every fourth ball,
    // from 4 to 20, is off the table.
    for (int i = 1; i <= 22; ++i)
        s.balls.push_back({{0.01f * i, -0.02f * i, 0.026f}, i % 4 != 0});
    s.shot.ChalkSpot = {0.1f, 0.2f, 0.3f};
    s.shot.Cueable = true;
    s.cue.CueLength = 1.6f;
    s.cue.Draw = 0.5f;
    s.cue.Spin = {0.001f, -0.002f};
    s.CurrentPlayer = 2;
    s.CurrentBreak = 17;
    s.players[0].Name = QStringLiteral("Alice");
    s.players[0].Score = 40;
    s.players[0].BallOn = 32;
    s.players[1].Name = QStringLiteral("Robert");
    s.players[1].Score = 33;
    s.players[1].BallOn = 7;
    s.players[1].IsComputer = true;
    s.FreeBallFlag = true;
    s.NominatedBall = 5;
    for (int16_t i = 1; i <= 5; ++i) {
        CameraRecord c;
        c.position = {0, -2.0f * i, 1};
        c.fov = 0.6f;
        c.CameraType = i;
        s.cameras.push_back(c);
    }
    s.venue = QStringLiteral("snooker7.scn");
    s.Breakshot = true;
    return s;
}

}  // namespace

TEST(GameSnapshotFile, FieldsSitAtTheirOffsetsAndReadBackToTheSameBytes) {
    const GameSnapshot s = FullSnooker();
    const QByteArray bytes = WriteGameSnapshot(s);
    ASSERT_EQ(bytes.size(), 981);
    EXPECT_EQ(GameSnapshotSize(22, 5, s.players[0].Name, s.players[1].Name), 981);
    // ShotRecord at 318 starts with the chalk spot, CuePose at 346 with the tip radius,
    // CurrentPlayer at 500.
    float x;
    // Ten bytes come before the balls and each ball takes 14, so the ShotRecord starts at 10 + 22
    // * 14 = 318. The float is copied unchanged, which is why it can be compared exactly.
    std::memcpy(&x, bytes.constData() + 318, 4);
    EXPECT_EQ(x, 0.1f);
    EXPECT_EQ(IntegerAt(bytes, 500), 2);
    EXPECT_EQ(IntegerAt(bytes, 502), 17);
    // The venue's 20 characters stand before the last 2 bytes, from 981 - 22 = 959. The 12 letters
    // of the name are filled up with 8 blanks.
    EXPECT_EQ(bytes.right(22).left(20), QByteArray("snooker7.scn        "));

    const GameSnapshot back = ReadGameSnapshot(bytes);
    // Equal bytes cover the stored fields together. The checks below pin single values, since a
    // mistake made alike in reading and writing would leave the bytes equal.
    EXPECT_EQ(WriteGameSnapshot(back), bytes);
    EXPECT_EQ(back.balls.size(), 22u);
    EXPECT_FALSE(back.balls[3].OnTable);
    EXPECT_EQ(back.balls[21].position.y, -0.02f * 22);
    EXPECT_EQ(back.players[1].Name, QStringLiteral("Robert"));
    EXPECT_TRUE(back.players[1].IsComputer);
    EXPECT_EQ(back.cameras[4].CameraType, 5);
    EXPECT_TRUE(back.FreeBallFlag);
    EXPECT_TRUE(back.Breakshot);
    EXPECT_EQ(back.LevelDigit, '3');
}

TEST(GameSnapshotFile, AVenueIsCutOrPaddedToTwentyCharacters) {
    GameSnapshot s = FullSnooker();
    s.venue = QStringLiteral("abcdefghijklmnopq.scn");  // 21 characters
    EXPECT_EQ(ReadGameSnapshot(WriteGameSnapshot(s)).venue, QStringLiteral("abcdefghijklmnopq.sc"));
}

TEST(GameSnapshotFile, DamagedOrForeignFilesAreRefusedWithWhatIsWrong) {
    const QByteArray good = WriteGameSnapshot(FullSnooker());
    // From CurrentPlayer at 500: 2 bytes for it, 2 for CurrentBreak, 16 fixed bytes for each of
    // two players, 11 letters of names and 8 more bytes put the nominated ball at 555. Longer
    // names would move it.
    const int ballCount = 8, cueBall = 6, nominated = 500 + 2 + 2 + 2 * 16 + 11 + 8;
    // The bytes are built only when the loop calls the function, and says need only be a part of
    // the error's description.
    struct Case {
        const char* name;
        std::function<QByteArray()> bytes;
        const char* says;
    } cases[] = {
        {"truncated", [&] { return good.left(good.size() - 1); }, "Input past end of file"},
        {"one byte too long", [&] { return good + 'x'; }, "982 bytes where its counts make 981"},
        {"game type 6", [&] { QByteArray b = good; b[0] = 6; return b; }, "game type 6"},
        {"level 6", [&] { QByteArray b = good; b[1] = '6'; return b; }, "level 54"},
        {"31 balls", [&] { QByteArray b = good; PutInteger(b, ballCount, 31); return b; }, "31 balls"},
        {"cue ball 0", [&] { QByteArray b = good; PutInteger(b, cueBall, 0); return b; }, "cue ball 0"},
        {"player 3 on turn", [&] { QByteArray b = good; PutInteger(b, 500, 3); return b; }, "CurrentPlayer 3"},
        {"a name past the end", [&] { QByteArray b = good; PutInteger(b, 504, 2000); return b; },
         "Input past end of file"},
        {"nominated ball n + 1", [&] { QByteArray b = good; PutInteger(b, nominated, 23); return b; },
         "nominated ball 23"},
        {"a position that is no number",
         [&] {
             GameSnapshot s = FullSnooker();
             s.balls[4].position.x = std::numeric_limits<float>::quiet_NaN();
             return WriteGameSnapshot(s);
         },
         "not a number"},
        {"ball on 34",
         [&] {
             // FullSnooker's own 32 is taken, so the refusal comes from the 34 alone.
             GameSnapshot s = FullSnooker();
             s.players[0].BallOn = 34;
             return WriteGameSnapshot(s);
         },
         "ball on 34"},
        {"eleven views",
         [&] {
             GameSnapshot s = FullSnooker();
             s.cameras.resize(11);
             return WriteGameSnapshot(s);
         },
         "11 views"},
        {"a venue in another folder",
         [&] {
             GameSnapshot s = FullSnooker();
             s.venue = QStringLiteral("..\\x.scn");
             return WriteGameSnapshot(s);
         },
         "venue ..\\x.scn"},
        {"a venue with a path",
         [&] {
             GameSnapshot s = FullSnooker();
             s.venue = QStringLiteral("a/b.scn");
             return WriteGameSnapshot(s);
         },
         "venue a/b.scn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The failure is recorded only if nothing was thrown. The bytes are built inside the try
        // as well, so a ProgramError from writing them counts as a refusal too.
        try {
            ReadGameSnapshot(c.bytes());
            ADD_FAILURE() << "taken";
        } catch (const ProgramError& e) {
            EXPECT_TRUE(e.Description().contains(QLatin1String(c.says))) << e.Description().toStdString();
        }
    }
}

TEST(GameSnapshotFile, ABareVenueWithDotsInItsNameIsTaken) {
    GameSnapshot s = FullSnooker();
    s.venue = QStringLiteral("a..b.scn");
    // Two dots without a slash or backslash do not lead out of the folder. trimmed() removes the
    // blanks that fill the 8 letters up to 20.
    EXPECT_EQ(ReadGameSnapshot(WriteGameSnapshot(s)).venue.trimmed(), QStringLiteral("a..b.scn"));
    s.balls.clear();
    s.SelectedCueBall = 1;
    EXPECT_THROW(ReadGameSnapshot(WriteGameSnapshot(s)), ProgramError);  // no ball to strike
}

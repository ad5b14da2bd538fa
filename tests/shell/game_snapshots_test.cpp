/*
 * Saves a game in play to a file, changes the live game and loads the file again, to see what
 * LoadState brings back, what it leaves alone and what it reports. The fixture supplies the live
 * table, referee, views and menus, and records drawing calls and message boxes, so the tests can
 * tell a reloaded table from a kept one. The usual order is PlayALittle, saveState, a change to
 * the live values, then LoadState; without the change, a load that did nothing would pass. Refused
 * files are checked for both the report and an untouched game.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QtEndian>
#include <cmath>
#include <functional>
#include <limits>

#include "foundation/log.h"
#include "physics/guide_state.h"
#include "physics/physics_world.h"
#include "rules/pack_development.h"
#include "shell/game_snapshot_file.h"
#include "shell/game_snapshots.h"
#include "snapshot_fixture.h"
#include "integer_fields.h"

namespace {

using GameSnapshots = snapshot_test::SnapshotFixture<>;
using snapshot_test::NotedDrawing;
using snapshot_test::Xyz;

// The errors reported since the log was last reset.
QStringList Reported() { return ErrorFormText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts); }

}  // namespace

TEST_F(GameSnapshots, AGameSavedAndLoadedComesBackWholeAndAtRest) {
    PlayALittle();
    saveState(host, ar);
    const QByteArray saved = Bytes(ar);
    ASSERT_EQ(saved.size(), 981);  // 22 balls, 5 views, names of 5 and 6 letters
    EXPECT_EQ(IntegerAt(saved, 500), 2);  // CurrentPlayer
    EXPECT_EQ(saved.at(1), '3');          // the Club item is ticked
    EXPECT_FALSE(QFile::exists(ar + QStringLiteral(".tmp")));

    // A copy, because the ball itself is moved next.
    const Vec3 placed = Ball(9).Position;
    // The game moves on: a shot runs, the score and turn change, a camera turns.
    Ball(9).Position = {0.5f, 0.5f, 0.2f};
    Ball(9).Velocity = {0.01f, 0, 0};
    Ball(9).AtRest = false;
    P(1).Score = 0;
    P(2).Name = QStringLiteral("Someone else");
    ctx.referee.CurrentPlayer = 1;
    ctx.referee.CurrentBreak = 0;
    ctx.referee.FreeBallFlag = false;
    ctx.referee.NominatedBall = 0;
    views.view(2).camera.fov = 1.4f;
    // A stale value, so the check after the load can tell whether the figure was worked out again.
    ctx.referee.packDevelopment = -1;

    ASSERT_TRUE(LoadState(host, ar));
    EXPECT_EQ(Xyz(Ball(9).Position), Xyz(placed));
    // The pack's development is the loaded table's, not the game's since.
    EXPECT_EQ(ctx.referee.packDevelopment, PackDeveloped(Live()));
    // This ball was already potted when the game was saved.
    EXPECT_FALSE(Ball(7).OnTable);
    for (int i = 1; i <= ctx.table.NumBalls; ++i) {
        EXPECT_TRUE(Ball(i).AtRest) << i;
        // A potted ball lies where it fell, held by nothing, as it did when saved.
        EXPECT_EQ(Ball(i).Supported, Ball(i).OnTable) << i;
        EXPECT_EQ(Xyz(Ball(i).Velocity), Xyz({})) << i;
    }
    EXPECT_EQ(P(1).Score, 40);
    EXPECT_EQ(P(2).Name, QStringLiteral("Robert"));
    EXPECT_EQ(ctx.referee.CurrentPlayer, 2);
    EXPECT_EQ(ctx.referee.CurrentBreak, 17);
    EXPECT_TRUE(ctx.referee.FreeBallFlag);
    EXPECT_TRUE(ctx.referee.MissFlag);
    EXPECT_EQ(ctx.referee.NominatedBall, 5);
    EXPECT_FLOAT_EQ(views.view(2).camera.fov, 0.7f);
    EXPECT_EQ(State(), saved);  // save, load, save: the same bytes
    EXPECT_TRUE(Reported().isEmpty());
}

TEST_F(GameSnapshots, WithoutCamerasEveryViewKeepsItsOwnAndTheRestStillReads) {
    PlayALittle();
    // True when saved and false before the load, so the true found afterwards comes from the file
    // even though the cameras are skipped.
    ctx.referee.Breakshot = true;
    saveState(host, ar);
    views.view(2).camera.fov = 1.4f;
    ctx.referee.Breakshot = false;
    ASSERT_TRUE(LoadState(host, ar, false));
    // The file holds 0.7 for this view, as the first test shows.
    EXPECT_FLOAT_EQ(views.view(2).camera.fov, 1.4f);
    EXPECT_TRUE(ctx.referee.Breakshot);
    EXPECT_TRUE(drawing.calls.contains(QStringLiteral("Imposterballs 1")));
}

TEST_F(GameSnapshots, CameraEntriesGoOnlyToAViewOfTheSameTypeAndTheRestLoads) {
    PlayALittle();
    saveState(host, ar);
    // Another layout: three views, the second now an overhead.
    views.SetViews(3);
    // The file's second entry has another camera type, so it finds no match here. View 2 keeps its
    // 1.4 while view 1 goes from 1.3 back to the saved 0.6.
    views.view(2).camera.CameraType = 7;
    views.view(2).camera.fov = 1.4f;
    views.view(1).camera.fov = 1.3f;
    drawing.calls.clear();
    ASSERT_TRUE(LoadState(host, ar));
    EXPECT_FLOAT_EQ(views.view(1).camera.fov, 0.6f);
    EXPECT_FLOAT_EQ(views.view(2).camera.fov, 1.4f);
    EXPECT_FLOAT_EQ(views.view(3).camera.fov, 0.8f);
    // The whole list is compared: view 2 gets no call as its camera was not replaced, and no
    // MakeTableMarks appears because the table in play is already the saved one.
    EXPECT_EQ(drawing.calls, (QStringList{QStringLiteral("Imposterballs 1"), QStringLiteral("Imposterballs 3")}));
}

TEST_F(GameSnapshots, WithNoSkillItemTickedTheLevelItselfIsSaved) {
    // A ticked item decides the saved digit, so all of them are cleared to let Level through.
    for (const QString& item : SkillMenuItems()) ui.menuChecked[item] = false;
    ctx.referee.CurrentGame.Level = 4;
    saveState(host, ar);
    EXPECT_EQ(Bytes(ar).at(1), '4');
    // A level of 9 is not written as its own digit. It is stored as '1', and the file still loads.
    ctx.referee.CurrentGame.Level = 9;
    saveState(host, ar);
    EXPECT_EQ(Bytes(ar).at(1), '1');
    EXPECT_TRUE(LoadState(host, ar));
}

TEST_F(GameSnapshots, AnotherTablesStateLoadsThatTableFirst) {
    // The table must exist in the tables folder before the load, which looks it up by the venue in
    // the state.
    shot_driver::WriteDriverTable(folders.programFolder + QStringLiteral("tables/a..b.scn"));
    PlayALittle();
    // The save takes the venue from here. Setting it back afterwards makes the saved table differ
    // from the one in play, which is what calls for loading it.
    InPlay().Venue = QStringLiteral("a..b.scn");
    saveState(host, ar);
    InPlay().Venue = QStringLiteral("Snooker7.scn");
    // A wrong radius, so the right one afterwards must come from the loaded table.
    ctx.physics.BallRadius = 0.02f;
    ui.resizedAt = 0;
    drawing.calls.clear();
    const Vec3 placed = Ball(9).Position;

    ASSERT_TRUE(LoadState(host, ar));
    EXPECT_EQ(InPlay().Venue, QStringLiteral("a..b.scn"));
    // The setting is halved and divided by 1000: a value of 52 would give a radius of 0.026.
    const float radius = ctx.settings[10].value / 2000;  // the table's own ball size
    EXPECT_FLOAT_EQ(ctx.physics.BallRadius, radius);
    EXPECT_EQ(ui.resizedAt, 0.15);
    EXPECT_TRUE(drawing.calls.contains(QStringLiteral("MakeTableMarks 2 0.005")));
    // The saved position holds although a table was loaded on the way, so the balls have to be set
    // after the table.
    EXPECT_EQ(Xyz(Ball(9).Position), Xyz(placed));
    // The spots follow the new radius too; with the 0.02 set above, this would be 0.02002.
    EXPECT_FLOAT_EQ(Ball(9).Spot.z, 1.001f * radius);
}

TEST_F(GameSnapshots, ATableThatCannotBeLoadedReleasesThePlayer) {
    PlayALittle();
    InPlay().Venue = QStringLiteral("abcdefghijklmnopq.scn");  // 21 characters: stored cut to 20
    saveState(host, ar);
    InPlay().Venue = QStringLiteral("Snooker7.scn");
    EXPECT_FALSE(LoadState(host, ar));
    // The table's own box says which file is missing; then the player is released.
    ASSERT_EQ(window.plainMessages.size(), 2);
    EXPECT_TRUE(window.plainMessages[0].endsWith(QStringLiteral("abcdefghijklmnopq.sc is missing")))
        << window.plainMessages[0].toStdString();
    EXPECT_EQ(window.plainMessages[1], QStringLiteral(": Could not load the room/table abcdefghijklmnopq.sc\r\n"
                                                      "You will be released from the game"));
}

TEST_F(GameSnapshots, ABlankVenueReleasesThePlayerWithNothingChanged) {
    PlayALittle();
    InPlay().Venue.clear();
    saveState(host, ar);
    InPlay().Venue = QStringLiteral("Snooker7.scn");
    // A completed load brings every ball to rest, so a ball still moving afterwards shows that the
    // load stopped before touching the table.
    Ball(3).Velocity = {0.01f, 0, 0};
    Ball(3).AtRest = false;
    EXPECT_FALSE(LoadState(host, ar));
    EXPECT_EQ(window.plainMessages,
              QStringList{QStringLiteral(": Error - Venue (table) was blank You will be released from the game")});
    EXPECT_FALSE(Ball(3).AtRest);
}

TEST_F(GameSnapshots, ASpectatorKeepsItsCueAndAlwaysLoadsTheFirstTable) {
    PlayALittle();
    ctx.cuePose.Draw = 0.9f;
    saveState(host, ar);
    // Set only after the save, so the file holds a Draw of 0.9 and the load has something to
    // ignore.
    link.spectating = true;
    ctx.cuePose.Draw = 0.1f;
    views.view(2).camera.fov = 1.4f;
    drawing.calls.clear();
    ASSERT_TRUE(LoadState(host, ar));
    EXPECT_FLOAT_EQ(ctx.cuePose.Draw, 0.1f);
    // A spectator's cameras stay as they are as well, although this call does not ask for that.
    EXPECT_FLOAT_EQ(views.view(2).camera.fov, 1.4f);
    // The same table, loaded again for the first state watched.
    EXPECT_TRUE(drawing.calls.contains(QStringLiteral("MakeTableMarks 2 0.005")));

    // With a first state already received, the same table is not loaded again and nothing is
    // redrawn.
    host.gotSpectateGame = true;
    drawing.calls.clear();
    ASSERT_TRUE(LoadState(host, ar));
    EXPECT_TRUE(drawing.calls.isEmpty());
}

TEST_F(GameSnapshots, DamagedFilesAreRefusedWithNothingChanged) {
    PlayALittle();
    saveState(host, ar);
    const QByteArray good = Bytes(ar);
    const int ballCount = 8, cueBall = 6, nominated = 500 + 2 + 2 + 2 * 16 + 11 + 8;
    const auto withVenue = [&](const char* venue) {
        QByteArray b = good;
        // The venue is replaced in place and padded to its 20 characters. The size stays 981, so
        // the venue is what gets refused and not the length.
        b.replace(b.size() - 22, 20, QByteArray(venue).leftJustified(20, ' '));
        return b;
    };
    struct Case {
        const char* name;
        std::function<QByteArray()> bytes;
        const char* reported;
    } cases[] = {
        {"truncated", [&] { return good.left(good.size() - 1); }, "Input past end of file"},
        {"too long", [&] { return good + 'x'; }, "982 bytes where its counts make 981"},
        {"31 balls", [&] { QByteArray b = good; PutInteger(b, ballCount, 31); return b; }, "31 balls"},
        {"a name past the end", [&] { QByteArray b = good; PutInteger(b, 504, 2000); return b; },
         "Input past end of file"},
        {"cue ball 0", [&] { QByteArray b = good; PutInteger(b, cueBall, 0); return b; }, "cue ball 0"},
        {"nominated n + 1", [&] { QByteArray b = good; PutInteger(b, nominated, 23); return b; },
         "nominated ball 23"},
        {"a position that is no number",
         [&] {
             QByteArray b = good;
             const float nan = std::numeric_limits<float>::quiet_NaN();
             // The x of the fifth ball: past the 10 leading bytes and four balls of 14 bytes, at
             // offset 66.
             std::memcpy(b.data() + 10 + 14 * 4, &nan, 4);
             return b;
         },
         "not a number"},
        {"a venue up a folder", [&] { return withVenue("..\\x.scn"); }, "venue ..\\x.scn"},
        {"a venue in a folder", [&] { return withVenue("a/b.scn"); }, "venue a/b.scn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case must find only its own error, as exactly one is expected below.
        ResetLogForTests();
        Ball(3).Velocity = {0.01f, 0, 0};
        Ball(3).AtRest = false;
        P(1).Score = 12;
        // Taken after the changes above, so it differs from the good file and a partial load would
        // show.
        const QByteArray before = State();
        Write(ar, c.bytes());
        EXPECT_FALSE(LoadState(host, ar));
        const QStringList errors = Reported();
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains(QLatin1String(c.reported))) << errors[0].toStdString();
        EXPECT_TRUE(errors[0].endsWith(QLatin1String(" in LoadState"))) << errors[0].toStdString();
        // Checked apart from State(), since a stored ball has a position and an OnTable flag but
        // nothing about its motion.
        EXPECT_FALSE(Ball(3).AtRest);
        EXPECT_EQ(State(), before);
    }
}

TEST_F(GameSnapshots, AMissingOrShortFileRestoresNothingQuietly) {
    PlayALittle();
    Ball(3).AtRest = false;
    EXPECT_FALSE(LoadState(host, folders.dataFolder + QStringLiteral("none.dat")));
    // At 99 bytes the file counts as no state at all and is passed over without a report, unlike
    // the state cut by one byte in the test above, which is reported.
    Write(ar, QByteArray(99, '\1'));
    EXPECT_FALSE(LoadState(host, ar));
    EXPECT_FALSE(Ball(3).AtRest);
    EXPECT_TRUE(Reported().isEmpty());
}

TEST_F(GameSnapshots, AFailedSaveLeavesNoFileBehind) {
    // An older file stands in the way. It must be gone after the failed save, or a later load
    // would bring back the table of an earlier shot.
    Write(ar, QByteArray("the table before an earlier shot"));
    ctx.table.NumBalls = 31;  // more than a state holds
    saveState(host, ar);
    EXPECT_FALSE(QFile::exists(ar));
    const QStringList errors = Reported();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QLatin1String("Subscript out of range at ")));
    EXPECT_TRUE(errors[0].endsWith(QLatin1String(" in saveState ")));
}

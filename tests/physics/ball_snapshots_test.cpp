/*
 * Checks the two ways of keeping ball positions: numbered files in the data folder, which hold a
 * fixed subset of each ball's fields plus player 1's ball-on code, and in-memory slots, which hold
 * whole records. Most tests rack balls, save, disturb the table, load and compare. Both ways go by
 * the current NumBalls instead of a stored count, so a save and its load must agree on it.
 * Failures arrive as ProgramError, and a failed file load must leave the game as it was.
 */
#include <QFile>
#include <cstring>
#include <gtest/gtest.h>

#include "foundation/profiler.h"
#include "physics/ball_snapshots.h"
#include "physics/physics_fixture.h"
#include "platform/system/program_error.h"

namespace {

// Little-endian bytes, put together by hand.
class Bytes {
public:
    // Truth values are stored through this as two bytes, -1 for true and 0 for false.
    Bytes& Int(int16_t v) { return Raw(&v, 2); }
    Bytes& Float(float v) { return Raw(&v, 4); }
    // Written component by component, so the expected bytes do not depend on the memory layout of
    // Vec3.
    Bytes& Vec(const Vec3& v) { return Float(v.x).Float(v.y).Float(v.z); }
    QByteArray data;

private:
    Bytes& Raw(const void* p, int n) {
        data.append(static_cast<const char*>(p), n);  // the test machine is little-endian
        return *this;
    }
};

class BallSnapshotsTest : public ::testing::Test, protected PhysicsFixture {
protected:
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. A file that
    // will not open therefore gives empty bytes after the failure is recorded.
    QByteArray ReadBallFile(int n) {
        QFile f(folders.dataFolder + QStringLiteral("Balls%1.tmp").arg(n));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
};

TEST_F(BallSnapshotsTest, FileHoldsFortySixBytesPerBallThenTheBallOnCode) {
    Rack(2);
    BallRecord& white = ctx.table.Balls[1];
    white.OnTable = true;
    white.Position = {1.5f, -0.25f, 0.03135f};
    white.Velocity = {0.0625f, 0, -0.5f};
    white.AtRest = false;
    white.Respot = true;
    white.EventTime = 0.75f;
    white.Supported = false;
    white.SpinOffset = {0.01f, -0.02f};
    white.RestingInPocket = true;
    ctx.referee.Players[1].BallOn = 33;

    SaveBallsToFile(7);

    Bytes expected;
    // One ball in file order: OnTable 2 bytes, Position 12, Velocity 12, AtRest 2, Respot 2,
    // EventTime 4, Supported 2, SpinOffset 8 and RestingInPocket 2, which makes 46. Moving a field
    // here breaks the match even though the size stays the same.
    expected.Int(-1).Vec(white.Position).Vec(white.Velocity).Int(0).Int(-1).Float(0.75f).Int(0);
    expected.Float(0.01f).Float(-0.02f).Int(-1);
    ASSERT_EQ(expected.data.size(), 46);
    const BallRecord& b2 = ctx.table.Balls[2];
    // The literal values are those a freshly racked ball carries: at rest, no respot, event time
    // 2, supported and not in a pocket.
    expected.Int(b2.OnTable ? -1 : 0).Vec(b2.Position).Vec(b2.Velocity).Int(-1).Int(0);
    expected.Float(2).Int(-1).Float(b2.SpinOffset.x).Float(b2.SpinOffset.y).Int(0);
    // The ball-on code follows the last ball in use, here at offset 92, so its place depends on
    // NumBalls.
    expected.Int(33);
    EXPECT_EQ(ReadBallFile(7), expected.data);
}

// Saving writes over the start of the file without truncating it. One ball takes 46 bytes and the
// ball-on code 2, so bytes 48 to 99 keep the old filler.
TEST_F(BallSnapshotsTest, SavingOverALongerFileKeepsItsTail) {
    Rack(1);
    folders.WriteDataFile(QStringLiteral("Balls0.tmp"), QByteArray(100, '\xAB'));
    SaveBallsToFile(0);
    const QByteArray file = ReadBallFile(0);
    ASSERT_EQ(file.size(), 100);
    EXPECT_EQ(file.mid(48), QByteArray(52, '\xAB'));
    EXPECT_NE(file.left(48), QByteArray(48, '\xAB'));
}

TEST_F(BallSnapshotsTest, LoadRestoresTheStoredFieldsAndKeepsTheOthers) {
    Rack(3);
    const auto saved = ctx.table.Balls;
    ctx.referee.Players[1].BallOn = 5;
    SaveBallsToFile(1);

    // Every stored field is moved away from its saved value, so a field the load misses shows up.
    // Spin, Name and CushionTouched are changed as well, to prove that the load leaves them alone.
    for (int i = 1; i <= 3; ++i) {
        BallRecord& b = ctx.table.Balls[static_cast<size_t>(i)];
        b.OnTable = !b.OnTable;
        b.Position = {9, 9, 9};
        b.Velocity = {8, 8, 8};
        b.AtRest = !b.AtRest;
        b.Respot = !b.Respot;
        b.EventTime = 0.5f;
        b.Supported = false;
        b.SpinOffset = {7, 7};
        b.RestingInPocket = !b.RestingInPocket;
        b.Spin = {6, 6, 6};         // not in the file
        b.Name = QStringLiteral("changed");
        b.CushionTouched = true;
    }
    ctx.referee.Players[1].BallOn = 32;

    LoadBallsFromFile(1);

    for (int i = 1; i <= 3; ++i) {
        const BallRecord& b = ctx.table.Balls[static_cast<size_t>(i)];
        const BallRecord& was = saved[static_cast<size_t>(i)];
        SCOPED_TRACE(i);
        EXPECT_EQ(b.OnTable, was.OnTable);
        EXPECT_TRUE(SameVec(b.Position, was.Position));
        EXPECT_TRUE(SameVec(b.Velocity, was.Velocity));
        EXPECT_EQ(b.AtRest, was.AtRest);
        EXPECT_EQ(b.Respot, was.Respot);
        EXPECT_EQ(b.EventTime, was.EventTime);
        EXPECT_EQ(b.Supported, was.Supported);
        EXPECT_EQ(b.SpinOffset.x, was.SpinOffset.x);
        EXPECT_EQ(b.SpinOffset.y, was.SpinOffset.y);
        EXPECT_EQ(b.RestingInPocket, was.RestingInPocket);
        EXPECT_TRUE(SameVec(b.Spin, {6, 6, 6}));
        EXPECT_EQ(b.Name, QStringLiteral("changed"));
        EXPECT_TRUE(b.CushionTouched);
    }
    EXPECT_EQ(ctx.referee.Players[1].BallOn, 5);
}

// With three balls saved and two in use, the load reads 92 bytes of balls and takes the next two
// as the ball-on code. Those belong to ball 3's OnTable, so the code becomes -1 and ball 3 itself
// is not touched.
TEST_F(BallSnapshotsTest, FileOfMoreBallsGivesTheBallOnCodeFromTheNextEntry) {
    Rack(3);
    ctx.table.Balls[3].OnTable = true;  // the first two bytes of entry 3: -1
    SaveBallsToFile(2);
    ctx.table.NumBalls = 2;
    ctx.table.Balls[3].Position = {4, 4, 4};

    LoadBallsFromFile(2);

    EXPECT_EQ(ctx.referee.Players[1].BallOn, -1);
    EXPECT_TRUE(SameVec(ctx.table.Balls[3].Position, {4, 4, 4}));
}

// Error 53 stands for a missing file and 62 for reading past its end.
TEST_F(BallSnapshotsTest, MissingOrShortFileIsAnErrorAndChangesNothing) {
    Rack(2);
    const Vec3 before = ctx.table.Balls[1].Position;
    struct Case {
        QByteArray content;  // empty: no file
        int number;
    };
    // For two balls, 66 bytes end inside the second record, while 92 hold both records but lack
    // the ball-on code.
    for (const Case& c : {Case{{}, 53}, Case{QByteArray(46 + 20, '\0'), 62},
                          Case{QByteArray(92, '\0'), 62}}) {
        SCOPED_TRACE(c.number);
        const QString path = folders.dataFolder + QStringLiteral("Balls4.tmp");
        QFile::remove(path);
        if (!c.content.isEmpty()) folders.WriteDataFile(QStringLiteral("Balls4.tmp"), c.content);
        try {
            LoadBallsFromFile(4);
            ADD_FAILURE() << "no error";
        } catch (const ProgramError& e) {
            EXPECT_EQ(e.Number(), c.number);
        }
        // The short files are all zeros, so storing ball 1 as soon as it was read would move it to
        // the origin. The load has to read everything before it changes anything.
        EXPECT_TRUE(SameVec(ctx.table.Balls[1].Position, before));
        EXPECT_EQ(ctx.referee.Players[1].BallOn, 32);
    }
}

TEST_F(BallSnapshotsTest, SlotsRestoreWholeRecords) {
    Rack(3);
    const auto racked = ctx.table.Balls;
    // The call counts are checked below, so they must start from zero.
    ResetProfilerForTests();
    PutBalls(1);
    for (int i = 1; i <= 3; ++i) {
        BallRecord& b = ctx.table.Balls[static_cast<size_t>(i)];
        b.Name = QStringLiteral("moved");
        b.Contacts[1].OtherBall = -1;
        b.Contacts[1].Point = {5, 5, 5};
        b.Orientation.m12 = 0.5f;
        b.Group = 4;
        b.Position = {0, 0, 0};
    }
    // Filling slot 2 with the changed balls before slot 1 is restored shows that the slots do not
    // share storage.
    PutBalls(2);
    Getballs(1);

    for (int i = 1; i <= 3; ++i) {
        const BallRecord& b = ctx.table.Balls[static_cast<size_t>(i)];
        const BallRecord& was = racked[static_cast<size_t>(i)];
        SCOPED_TRACE(i);
        EXPECT_EQ(b.Name, was.Name);
        EXPECT_EQ(b.Contacts[1].OtherBall, was.Contacts[1].OtherBall);
        EXPECT_TRUE(SameVec(b.Contacts[1].Point, was.Contacts[1].Point));
        EXPECT_EQ(b.Orientation.m12, 0.f);
        EXPECT_EQ(b.Group, was.Group);
        EXPECT_TRUE(SameVec(b.Position, was.Position));
    }
    EXPECT_EQ(ctx.snapshots.Slots[2][1].Name, QStringLiteral("moved"));
    EXPECT_EQ(ProfileRecord(ProfileId::PutBalls).calls, 2);
    EXPECT_EQ(ProfileRecord(ProfileId::GetBalls).calls, 1);
    ResetProfilerForTests();
}

// Slot 0 holds all three balls, but with NumBalls lowered to 2 the restore stops at ball 2. Index
// 0 is no ball and is skipped too.
TEST_F(BallSnapshotsTest, SlotsCopyOnlyTheBallsInUse) {
    Rack(3);
    PutBalls(0);
    ctx.table.NumBalls = 2;
    ctx.table.Balls[3].Name = QStringLiteral("third");
    ctx.table.Balls[0].Name = QStringLiteral("unused");
    Getballs(0);
    EXPECT_EQ(ctx.table.Balls[3].Name, QStringLiteral("third"));
    EXPECT_EQ(ctx.table.Balls[0].Name, QStringLiteral("unused"));
}

// Slots run from 0 to 2, so the values on either side must raise error 9 instead of reaching
// outside the array.
TEST_F(BallSnapshotsTest, SlotOrBallIndexOutOfRangeIsSubscriptError) {
    Rack(2);
    for (int16_t slot : {int16_t(-1), int16_t(3)}) {
        SCOPED_TRACE(slot);
        try {
            PutBalls(slot);
            ADD_FAILURE() << "no error";
        } catch (const ProgramError& e) {
            EXPECT_EQ(e.Number(), 9);
        }
        EXPECT_THROW(Getballs(slot), ProgramError);
    }
    // A count beyond the ball array must fail both when filling a slot and when writing a file.
    ctx.table.NumBalls = 31;
    EXPECT_THROW(PutBalls(1), ProgramError);
    EXPECT_THROW(SaveBallsToFile(1), ProgramError);
    ResetProfilerForTests();
}

}  // namespace

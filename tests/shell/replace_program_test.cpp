// Replacing the program file with the downloaded one: the old file kept as
// ".bak", the new one renamed over it only when whole and executable, and a
// folder that cannot be written leaving the old program in place.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "foundation/log.h"
#include "platform/system/clock.h"
#include "recording_startup.h"
#include "shell/command_line.h"
#include "support/test_folders.h"

namespace {

// Runs ProgramUpdater's ReplaceProgramFile on a small program folder in a temporary directory,
// then checks the files' bytes, the recorded messages and the log. The set-up writes an old
// program and a download with different contents, so a read shows which of the two stands under a
// name. Messages land in the recording start-up's call list and time is read from the fixture's
// own clock. The failure tests first spoil the folder, one by removing the download, the other by
// blocking the backup's name.
class ReplaceProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetClock(&clock);
        ResetLogForTests();
        WriteLog(QStringLiteral("test"), true);
        folder = dir.path() + QStringLiteral("/bin/");
        // Opening a QFile for writing creates the file but not its folder, so the folder must
        // exist before the two writes.
        QDir().mkpath(folder);
        Write(folder + "feltmark", "the old program");
        Write(folder + "NewVersion.exe", "the new program, a little longer");
    }
    // Runs before the fixture's members are destroyed, so the global clock pointer is cleared
    // while the clock it points to still exists.
    void TearDown() override {
        platform::SetClock(nullptr);
        ResetLogForTests();
    }
    // A failed ASSERT returns from this helper only; the calling test is marked failed but goes
    // on.
    static void Write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that cannot be opened reads as "<missing>", which keeps it apart from an empty one in
    // a comparison.
    static QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    TestFolders folders;  // the run's log is in its data folder
    platform::FixedClock clock;
    ScopedRecordingStartup startup;
    QTemporaryDir dir;
    QString folder;
};

TEST_F(ReplaceProgramTest, TheNewProgramTakesThePlaceAndTheOldOneIsKept) {
    const double before = clock.MonotonicSeconds();
    ProgramUpdater().ReplaceProgramFile(folder + "feltmark");
    EXPECT_EQ(Read(folder + "feltmark"), QByteArray("the new program, a little longer"));
    EXPECT_TRUE(QFileInfo(folder + "feltmark").isExecutable());
    EXPECT_EQ(Read(folder + "feltmark.bak"), QByteArray("the old program"));
    // The download must survive under its own name, so it is copied rather than moved.
    EXPECT_EQ(Read(folder + "NewVersion.exe"), QByteArray("the new program, a little longer"));
    EXPECT_FALSE(QFileInfo::exists(folder + "feltmark.new"));
    // The recorder writes "message ", the title, ": " and the text, so an empty title gives
    // "message : ". Comparing the whole list also proves that no error was reported.
    EXPECT_EQ(startup.calls.calls,
              (QStringList{"message : Removing " + folder + "feltmark",
                           "message : About to copy " + folder + "NewVersion.exe to " + folder + "feltmark"}));
    // Both readings come from the fixture's clock, so the two seconds are counted on it and not in
    // real time.
    EXPECT_GE(clock.MonotonicSeconds() - before, 2.0);
}

TEST_F(ReplaceProgramTest, AFailureLeavesTheOldProgramInPlace) {
    // The download is gone: nothing to copy.
    QFile::remove(folder + "NewVersion.exe");
    ProgramUpdater().ReplaceProgramFile(folder + "feltmark");
    EXPECT_EQ(Read(folder + "feltmark"), QByteArray("the old program"));
    // An ASSERT, because the next check reads entry 2: the error comes after two earlier messages.
    ASSERT_EQ(startup.calls.calls.size(), 3);
    // Only the beginning is compared, since the system's own error text follows it.
    EXPECT_TRUE(startup.calls.calls[2].startsWith(
        "message : Error whilst trying to overwrite the previous version. -  please close all copies of snooker and "
        "try the update again.\r\nYou *may* need to run the program 'as administrator' when updating. (right click, "
        "the shortcut and choose 'Run as Administrator')\r\nThe actual error was:"));
    EXPECT_FALSE(QFileInfo::exists(folder + "feltmark.new"));
}

TEST_F(ReplaceProgramTest, AnOldProgramThatCannotBeSetAsideStaysInPlace) {
    // Where the backup must go stands a folder in use.
    QDir().mkpath(folder + "feltmark.bak/in use");
    ProgramUpdater().ReplaceProgramFile(folder + "feltmark");
    EXPECT_EQ(Read(folder + "feltmark"), QByteArray("the old program"));
    // One message fewer than when the download is missing: the work stops at the backup, before
    // the copy is announced.
    ASSERT_EQ(startup.calls.calls.size(), 2);
    EXPECT_TRUE(startup.calls.calls[1].startsWith(
        "message : Couldn't remove previous version - please close ALL copies of snooker and try the update "
        "again.\r\nYou *may* need to run the program 'as administrator' when updating (right click, the shortcut "
        "and choose 'Run as Administrator') .\r\nThe actual error was:"));
    EXPECT_TRUE(QString::fromUtf8(Read(CurrentLogFileName())).contains("Kill file problem " + folder + "feltmark "));
}

}  // namespace

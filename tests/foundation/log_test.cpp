/*
 * Drives the log, the error window and the log housekeeping through their public functions, with
 * the clock, the data folder and the window services replaced by test objects. A call to WriteLog
 * with true starts a log file under the current data folder; later lines and reports are appended
 * there, while reports also collect in the error window. That state outlives a single call, so the
 * fixture resets it around each test. What reached the user is read back from the recording
 * window, what was logged from the file itself.
 */
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QWidget>
#include <gtest/gtest.h>

#include "foundation/log.h"
#include "foundation/window_services.h"
#include "platform/system/clock.h"
#include "support/test_folders.h"
#include "support/recording_window.h"

namespace {

// The weekday has to be right, because the log's name is built from it: this date gives "Sun".
const QDate kSunday(2026, 12, 13);

class LogTest : public ::testing::Test {
protected:
    // With the C locale as default, a weekday formatted through it reads "Sun" on any machine. The
    // clock and the window are in place before the reset, so nothing in the log's code meets the
    // real ones.
    void SetUp() override {
        QLocale::setDefault(QLocale::c());
        platform::SetClock(&clock);
        SetWindowServices(&window);
        ResetLogForTests();
    }
    // The log is reset while the test clock and window are still installed. Both pointers are then
    // cleared because they refer to members of this fixture, which are destroyed soon after.
    void TearDown() override {
        ResetLogForTests();
        SetWindowServices(nullptr);
        platform::SetClock(nullptr);
        QLocale::setDefault(QLocale::system());
    }

    // Reads the file afresh on each call and without text mode, so that CR LF and single ANSI
    // bytes are compared as written. With no current log the open fails and the result is empty,
    // which makes a comparison fail instead of stopping the run.
    QByteArray LogBytes() const {
        QFile f(CurrentLogFileName());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Counts occurrences of the bytes anywhere in the file, not whole lines, so the time stamp
    // need not be given.
    int LogCount(const QByteArray& line) const { return LogBytes().count(line); }
    QString LogFolder() const { return folders.dataFolder + QStringLiteral("logs"); }

    TestFolders folders;
    // 14:05:00 is 14 * 3600 + 5 * 60 = 50700 seconds after midnight, the stamp on most of the
    // expected lines.
    platform::FixedClock clock{QDateTime(kSunday, QTime(14, 5, 0))};
    RecordingWindow window;
};

// %1 takes the data folder with its closing slash, so "logs" follows it directly.
const QString kFailureBox = QStringLiteral(
    "Feltmark: Unable to create the folder:%1logs\r\n\r\n"
    "on Windows Vista you may need to 'run as administrator' - the first time to let me do this "
    "('Right click the 'feltmark shortcut' and choose 'run as administrator') \r\n"
    "I'll carry on - but there will be no log information to assist Feltmark support until you've "
    "done this.");

TEST_F(LogTest, NamesTheLogByWeekdayAndMinuteAndStampsLinesWithSecondsSinceMidnight) {
    // Logs of earlier versions in the program folder go; other files stay.
    folders.WriteProgramFile(QStringLiteral("log-old.txt"), "x");
    // The match ignores case, as this file goes too. It needs both the "log" at the start and the
    // .txt ending: logbook.dat fails the second and catalog.txt the first.
    folders.WriteProgramFile(QStringLiteral("LOG2.TXT"), "x");
    folders.WriteProgramFile(QStringLiteral("logbook.dat"), "x");
    folders.WriteProgramFile(QStringLiteral("catalog.txt"), "x");

    WriteLog(QStringLiteral("Holder_Init"), true);
    EXPECT_EQ(CurrentLogFileName(), folders.dataFolder + QStringLiteral("logs/log-Sun 14-05.txt"));
    EXPECT_EQ(QDir(folders.programFolder).entryList(QDir::Files),
              (QStringList{QStringLiteral("catalog.txt"), QStringLiteral("logbook.dat")}));

    // Stamps have two decimals and at least two digits before the point: 5.250 s gives 05.25, and
    // 4 ms rounds to 00.00. The file keeps the name it was started with although the clock now
    // stands at midnight. The accented letter is written as the one byte E9.
    clock.SetNow(QDateTime(kSunday, QTime(0, 0, 5, 250)));
    WriteLog(QStringLiteral("caf\u00e9"));
    clock.SetNow(QDateTime(kSunday, QTime(0, 0, 0, 4)));
    WriteLog(QString());
    EXPECT_EQ(LogBytes(), QByteArray("50700.00 Holder_Init\r\n05.25 caf\xe9\r\n00.00 \r\n"));

    // A run started in the same minute of the weekday appends to the same file.
    ResetLogForTests();
    // Seven days on is a Sunday again and 14:05:30 lies in the same minute, so the name comes out
    // the same. The stamp is 50700 + 30.
    clock.SetNow(QDateTime(kSunday.addDays(7), QTime(14, 5, 30)));
    WriteLog(QStringLiteral("again"), true);
    EXPECT_TRUE(LogBytes().endsWith("00.00 \r\n50730.00 again\r\n"));
    EXPECT_TRUE(window.plainMessages.isEmpty());
}

TEST_F(LogTest, LinesBeforeTheFirstNewLogAreDropped) {
    WriteLog(QStringLiteral("lost"));
    ReportError(QStringLiteral("early report"));
    EXPECT_TRUE(CurrentLogFileName().isEmpty());
    EXPECT_FALSE(QDir(LogFolder()).exists());
    EXPECT_EQ(ErrorFormText(), QStringLiteral("early report\r\n"));  // the error window has it

    // The new log starts with its own line; the two earlier texts are not held back and written
    // late.
    WriteLog(QStringLiteral("Holder_Init"), true);
    EXPECT_EQ(LogBytes(), QByteArray("50700.00 Holder_Init\r\n"));
}

// The count belongs to an unbroken run of one text. Twelve times "same" keeps ten; A, B, A keeps
// all three; after eleven A and a B, the next A is kept because B began a new count.
TEST_F(LogTest, ATextRepeatedInARowIsReportedTenTimes) {
    struct Case {
        QStringList reports;
        QStringList kept;
    } cases[] = {
        {QStringList(12, QStringLiteral("same")), QStringList(10, QStringLiteral("same"))},
        {{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A")},
         {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A")}},
        {QStringList(11, QStringLiteral("A")) + QStringList{QStringLiteral("B"), QStringLiteral("A")},
         QStringList(10, QStringLiteral("A")) + QStringList{QStringLiteral("B"), QStringLiteral("A")}},
    };
    for (const Case& c : cases) {
        ResetLogForTests();
        // Resetting leaves the file on disk, and a log started in the same minute appends, so the
        // lines of the previous case would otherwise still be there.
        QFile::remove(folders.dataFolder + QStringLiteral("logs/log-Sun 14-05.txt"));
        WriteLog(QStringLiteral("start"), true);
        for (const QString& r : c.reports) ReportError(r);

        QByteArray log = "50700.00 start\r\n";
        QString collected;
        for (const QString& k : c.kept) {
            // The log marks a report with ERROR/WARN: and a stamp, while the error window gets the
            // bare text; both drop the same repeats.
            log += "50700.00 ERROR/WARN:" + k.toLatin1() + "\r\n";
            collected += k + QStringLiteral("\r\n");
        }
        EXPECT_EQ(LogBytes(), log) << c.reports.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(ErrorFormText(), collected);
    }
    EXPECT_EQ(window.eventPumps, 0);
}

TEST_F(LogTest, FromTheHundredAndSecondRepeatEachReportOnlyLetsEventsRun) {
    WriteLog(QStringLiteral("start"), true);
    // Reports 1 to 10 are logged, 11 to 101 do nothing visible here, and the 102nd is the first to
    // pump events.
    for (int i = 0; i < 101; ++i) ReportError(QStringLiteral("again"));
    EXPECT_EQ(window.eventPumps, 0);
    ReportError(QStringLiteral("again"));
    EXPECT_EQ(window.eventPumps, 1);
    ReportError(QStringLiteral("again"));
    EXPECT_EQ(window.eventPumps, 2);
    EXPECT_EQ(LogCount("ERROR/WARN:again"), 10);
}

TEST_F(LogTest, TheErrorWindowIsCreatedHiddenAndShownOnlyWhenAsked) {
    EXPECT_EQ(ErrorFormWindow(), nullptr);
    ReportError(QStringLiteral("quiet"), false);
    QWidget* form = ErrorFormWindow();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->isVisible());

    ReportError(QStringLiteral("loud"), true);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(ErrorFormWindow(), form);  // one window for the run
    EXPECT_EQ(ErrorFormText(), QStringLiteral("quiet\r\nloud\r\n"));

    // A report with false leaves the window as it is: it neither hides a visible one nor brings
    // back a hidden one. The menu handler shows it without any new report.
    form->hide();
    ReportError(QStringLiteral("quiet again"), false);
    EXPECT_FALSE(form->isVisible());
    MnuShowWarn_Click();
    EXPECT_TRUE(form->isVisible());
}

TEST_F(LogTest, TheLogFollowsTheDataFolderOfTheWindowMadeLater) {
    // A first main window's log, then its data folder gone with the window.
    const QString first = folders.dataFolder + QStringLiteral("first/");
    QDir().mkpath(first);
    folders.state.temppath = first;
    WriteLog(QStringLiteral("Holder_Init"), true);
    ASSERT_TRUE(CurrentLogFileName().startsWith(first));
    // With the folder gone, a line still sent to the old log would have to recreate the folder or
    // fail with a box. The checks below rule out both.
    QDir(first).removeRecursively();

    // A second window of the same process on another data folder: its lines
    // before its own log starts reach the error window only, with no box.
    const QString second = folders.dataFolder + QStringLiteral("second/");
    QDir().mkpath(second);
    // Changing the data folder is enough to end the first log; no reset is called here.
    folders.state.temppath = second;
    ReportError(QStringLiteral("Version:7"));
    WriteLog(QStringLiteral("early"));
    EXPECT_TRUE(CurrentLogFileName().isEmpty());
    EXPECT_FALSE(QDir(first).exists());
    EXPECT_EQ(ErrorFormText(), QStringLiteral("Version:7\r\n"));

    WriteLog(QStringLiteral("Holder_Init"), true);
    EXPECT_EQ(CurrentLogFileName(), second + QStringLiteral("logs/log-Sun 14-05.txt"));
    EXPECT_EQ(LogBytes(), QByteArray("50700.00 Holder_Init\r\n"));
    EXPECT_TRUE(window.plainMessages.isEmpty());
}

TEST_F(LogTest, AFailingLogShowsOneBoxAndThenDropsLinesQuietly) {
    // The data folder's parent is missing, so "logs" cannot be made: the
    // log's own box.
    folders.state.temppath = folders.dataFolder + QStringLiteral("missing/");
    // Three attempts follow, yet one box is expected: the first failure is remembered and the
    // later lines are dropped. The report still reaches the error window.
    WriteLog(QStringLiteral("Holder_Init"), true);
    WriteLog(QStringLiteral("next"));
    ReportError(QStringLiteral("a fault"));
    EXPECT_EQ(window.plainMessages, QStringList{kFailureBox.arg(folders.state.temppath)});
    EXPECT_TRUE(CurrentLogFileName().isEmpty());
    EXPECT_EQ(ErrorFormText(), QStringLiteral("a fault\r\n"));

    // The folder is there but the log file cannot be written (its name is
    // taken by a folder): the box names the folder, the action and the file.
    ResetLogForTests();
    // The boxes belong to the recording window, which ResetLogForTests does not clear.
    window.plainMessages.clear();
    folders.state.temppath = folders.dataFolder;
    const QString logFile = folders.dataFolder + QStringLiteral("logs/log-Sun 14-05.txt");
    QDir().mkpath(logFile);
    WriteLog(QStringLiteral("Holder_Init"), true);
    WriteLog(QStringLiteral("next"));
    ReportError(QStringLiteral("a fault"));
    ASSERT_EQ(window.plainMessages.size(), 1);
    const QString box = window.plainMessages[0];
    QString folder = folders.dataFolder;
    // The message names the folder without its closing slash, followed by a full stop.
    folder.chop(1);
    EXPECT_TRUE(box.startsWith(QStringLiteral("Feltmark: Feltmark cannot write in its data folder ") + folder +
                               QStringLiteral(".\r\n\r\nWriting the log failed: ") + logFile))
        << box.toStdString();
    EXPECT_TRUE(CurrentLogFileName().isEmpty());
    EXPECT_EQ(ErrorFormText(), QStringLiteral("a fault\r\n"));

    // Any later failure of a write into the data folder stays quiet.
    ReportWriteFailure(QStringLiteral("Saving the settings"), folders.dataFolder + QStringLiteral("hive.dat"),
                       QStringLiteral("No space left on device"));
    // The box shown for the log also counts for other writes into the data folder, so the number
    // stays at one.
    EXPECT_EQ(window.plainMessages.size(), 1);
}

TEST_F(LogTest, TheErrorWindowKeepsTheNewestThousandLines) {
    // The number makes each text different, so the limit on repeats drops none of them and only
    // the window's own limit is at work: 1500 - 1000 = 500 go, and report 501 is first.
    for (int i = 1; i <= 1500; ++i) ReportError(QStringLiteral("report %1").arg(i));
    const QStringList lines = ErrorFormText().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 1001);  // the text ends in CR LF
    EXPECT_EQ(lines.first(), QStringLiteral("report 501"));
    EXPECT_EQ(lines[999], QStringLiteral("report 1500"));
    EXPECT_TRUE(lines.last().isEmpty());
}

// Adds log files of a chosen age to the fixture. The names count on through "made", so several
// calls in one test never overwrite each other's files.
class HousekeepTest : public LogTest {
protected:
    void MakeLogs(int count, const QDateTime& modified) {
        QDir().mkpath(LogFolder());
        for (int i = 0; i < count; ++i) {
            QFile f(LogFolder() + QStringLiteral("/log-%1.txt").arg(made++));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // The time is set while the file is open, as QFile requires. A failed ASSERT leaves
            // only this helper, not the test that called it.
            ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
        }
    }
    qsizetype LogsLeft() const { return QDir(LogFolder()).entryList(QDir::Files).size(); }
    int made = 0;
};

TEST_F(HousekeepTest, WithMoreThanThirtyLogsThoseOlderThanThreeDaysGo) {
    // The limit is midnight at the start of 10 December, not 72 hours before now. Four days back
    // from the clock is 9 December 14:05, which is older.
    const QDateTime cutoff(kSunday.addDays(-3), QTime(0, 0));
    MakeLogs(3, clock.Now().addDays(-4));
    MakeLogs(1, cutoff.addSecs(-60));
    MakeLogs(1, cutoff.addDays(-30));
    MakeLogs(1, cutoff);  // exactly three days before today's midnight: kept
    // These bring the total to 3 + 1 + 1 + 1 + 25 = 31, one more than may stay without a clean-up.
    // The first five files are too old, which leaves 26.
    MakeLogs(25, clock.Now());
    housekeep();
    EXPECT_EQ(LogsLeft(), 26);

    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].prompt, QStringLiteral("Removing old log files"));
    EXPECT_EQ(window.boxes[0].title, QStringLiteral("Housekeeping"));
    EXPECT_EQ(window.boxes[0].buttons, 0);
    EXPECT_EQ(window.boxes[0].options.maxtimes, 2);
    EXPECT_EQ(window.boxes[0].options.yesop, 0);
    EXPECT_FALSE(window.boxes[0].options.Critical);
    EXPECT_TRUE(ErrorFormText().isEmpty());
}

TEST_F(HousekeepTest, ThirtyLogsAreAllKeptHoweverOld) {
    MakeLogs(30, clock.Now().addDays(-40));
    housekeep();
    EXPECT_EQ(LogsLeft(), 30);
    // Thirty is not yet too many, so age is not acted upon and no box appears.
    EXPECT_TRUE(window.boxes.empty());
}

TEST_F(HousekeepTest, AMissingLogFolderIsReportedWithoutShowingTheWindow) {
    housekeep();
    const QString text = ErrorFormText();
    // Only the end of the text is compared, since the wording of the error before it is not the
    // point here.
    EXPECT_TRUE(text.endsWith(QStringLiteral(" in housekeep\r\n"))) << text.toStdString();
    ASSERT_NE(ErrorFormWindow(), nullptr);
    EXPECT_FALSE(ErrorFormWindow()->isVisible());
}

}  // namespace

// The version comparison, the update list on temporary folders with the
// fetches stubbed, the signatures the list and its files must carry, and
// SaveUpdate's whole-file writes.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "foundation/log.h"
#include "platform/system/program_error.h"
#include "platform/system/signature.h"
#include "startup/update_list.h"
#include "support/test_folders.h"
#include "update_stub.h"

namespace {

TEST(IsNewerVersionTest, ComparesThreePartsByTheirLeadingNumbers) {
    struct Case {
        const char* remote;
        const char* local;
        bool newer;
    } cases[] = {
        {"3.1.201", "3.1.200", true},   {"3.2.0", "3.1.200", true},     {"2.9.999", "3.1.200", false},
        {"3.1.200", "3.1.200", false},  {"8.0", "3.1.200", false},      {"3.1.200.1", "3.1.200", false},
        {"", "3.1.200", false},         {"3.1.201", "", false},         {"3.1.201", "3.1", false},
        {"3.1.x", "3.1.0", false},      {"3.1.x", "3.0.9", true},       {"7.0.1\r\n", "7.0.0", true},
        {"7.0.0\r\n", "7.0.0", false},  {"10.0.0", "9.99.99", true},    {"7.0.0", "7.0.1", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsNewerVersion(QString::fromLatin1(c.remote), QString::fromLatin1(c.local)), c.newer)
            << c.remote << " against " << c.local;
    }
    // A part out of range throws on either side, be it the published version or the program's own.
    // Callers have to expect that and not just a false.
    EXPECT_THROW(IsNewerVersion(QStringLiteral("3.1.40000"), QStringLiteral("3.1.200")), ProgramError);
    EXPECT_THROW(IsNewerVersion(QStringLiteral("3.1.0"), QStringLiteral("3.-40000.0")), ProgramError);
}

// Runs the list code without a server: the stub answers fetches from its files map and records
// boxes, statuses, repaints and fetched addresses, which the tests compare afterwards.
class UpdateListTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetLogForTests();
        WriteLog(QStringLiteral("test"), true);
        auto k = platform::MakeSigningKeys();
        auto o = platform::MakeSigningKeys();
        // Both pairs are needed before a test body runs. A fatal failure in SetUp makes gtest skip
        // the body.
        ASSERT_TRUE(k && o);
        keys = *k;
        otherKeys = *o;
        // Signatures are checked against this key. otherKeys is never made known to the stub, so
        // what it signs must be rejected.
        stub.key = keys.publicKey;
    }
    void TearDown() override { ResetLogForTests(); }

    void Run(const QStringList& lines) { ApplyUpdateList(stub, lines); }
    QString Data(const QString& relative) const { return folders.dataFolder + relative; }
    // A missing file reads as "<missing>", which keeps it apart from a file that exists but is
    // empty.
    static QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // A box is stored as text first and title second. The title is what marks a run that was
    // broken off, as against a skipped file or a created folder.
    bool UpdateProblemShown() const {
        for (const auto& b : stub.boxes) {
            if (b.second == QLatin1String("Update problem")) return true;
        }
        return false;
    }

    TestFolders folders;
    platform::SigningKeys keys, otherKeys;
    UpdateStub stub;
    const QByteArray body = "a table file";
};

TEST_F(UpdateListTest, EntriesAreFetchedIntoBothFoldersOrReportedAndSkipped) {
    QDir().mkpath(Data("tables"));
    QDir().mkpath(folders.programFolder + "tables");
    stub.Publish("/update7/a.scn", body, keys.privateKey);
    // "[tp]" leads to the data folder and "[SP]" to the program folder, in either letter case, and
    // "Tables\" lands in the existing "tables/". The day 01/01/2000 is refused while 02/01/2000 is
    // taken. A line feed does not end a line: the text after "'MKDIR comment" becomes part of the
    // refused path, and the entry after "' a comment" stays a comment.
    struct Case {
        QString line;
        QString writes;  // the file written, empty: none
        QString report;  // the start of the error window's report, empty: none
    } cases[] = {
        {"[tp]tables\\a.scn^/update7/a.scn!02/01/2000", Data("tables/a.scn"), ""},
        {"[SP]Tables\\a.scn^/update7/a.scn!05/06/2010", folders.programFolder + "tables/a.scn", ""},
        {"[tp]tables\\b.scn^/update7/a.scn!01/01/2000", "", "Silly date in update - skipping file "},
        {"[tp]tables\\b.scn^/update7/a.scn!31/12/2100", "", "Silly date in update - skipping file "},
        {"[tp]tables\\b.scn^/update7/a.scn 05/06/2010", "", "Missing ! in update line:"},
        {"[tp]tables\\b.scn/update7/a.scn!05/06/2010", "", "Missing Circumflex in update line "},
        {"[tp]tables\\b.scn/update7/a.scn!01/01/2000", "", "Silly date in update - skipping file "},
        {"'MKDIR comment\n[tp]tables\\b.scn^/update7/a.scn!05/06/2010", "", "Refused path in update line "},
        {"' a comment\n[tp]tables\\b.scn^/update7/a.scn!05/06/2010", "", ""},
        {"    ", "", ""},
    };
    for (const Case& c : cases) {
        // A file left by an earlier case would carry today's time, count as up to date and not be
        // fetched again.
        QFile::remove(Data("tables/a.scn"));
        QFile::remove(folders.programFolder + "tables/a.scn");
        ResetLogForTests();
        stub.fetched.clear();
        Run({c.line});
        const QString what = c.line.toStdString().c_str();
        if (!c.writes.isEmpty()) {
            EXPECT_EQ(Read(c.writes), body) << what.toStdString();
        } else {
            // A refused line must cost no request at all, neither for the file nor for its
            // signature.
            EXPECT_TRUE(stub.fetched.isEmpty()) << what.toStdString();
        }
        if (c.report.isEmpty()) {
            EXPECT_TRUE(ErrorFormText().isEmpty()) << what.toStdString() << ": " << ErrorFormText().toStdString();
        } else {
            // Compared up to the first line feed, since two of the cases carry one inside the
            // line.
            EXPECT_TRUE(ErrorFormText().contains(c.report + c.line.section('\n', 0, 0))) << what.toStdString() << ": "
                                                                     << ErrorFormText().toStdString();
            // A refused date with no "^" is only the date's report.
            EXPECT_EQ(ErrorFormText().count(QStringLiteral(" update line")) + ErrorFormText().count("Silly date"), 1);
        }
        // A line that is reported and skipped is not a failure of the run, so the player sees no
        // box.
        EXPECT_FALSE(UpdateProblemShown()) << what.toStdString();
    }
    // The status line names the path as the list wrote it.
    EXPECT_TRUE(stub.statuses.contains(QStringLiteral("Fetching [tp]tables\\a.scn")));
}

TEST_F(UpdateListTest, TargetsOutsideTheUpdatableFoldersAreRefused) {
    // The logs folder exists, so its two lines are refused for where they lead and not because a
    // parent is missing.
    QDir().mkpath(Data("logs"));
    QDir().mkpath(Data("tables"));
    QTemporaryDir outside;
    ASSERT_TRUE(QFile::link(outside.path(), Data("out")));
    // The link's target does not exist. Writing through the link would create it, and that is what
    // the check for victim.scn looks for.
    ASSERT_TRUE(QFile::link(outside.path() + "/victim.scn", Data("tables/linked.scn")));
    stub.Publish("/update7/a.scn", body, keys.privateKey);
    // Covers steps upwards, an absolute path, a path without a folder mark, places and file types
    // that may not be updated, the program file itself, and ways out through links. "tables2"
    // shows that beginning like an allowed folder is not enough, and "' MKDIR" that a space after
    // the quote still makes a directive.
    const QStringList refused = {
        "[tp]..\\a.scn^/update7/a.scn!05/06/2010",
        "[tp]tables\\..\\..\\a.scn^/update7/a.scn!05/06/2010",
        outside.path() + "/a.scn^/update7/a.scn!05/06/2010",
        "tables\\a.scn^/update7/a.scn!05/06/2010",
        "[tp]hive.dat^/update7/a.scn!05/06/2010",
        "[tp]logs\\a.txt^/update7/a.scn!05/06/2010",
        "[tp]tables\\run.sh^/update7/a.scn!05/06/2010",
        "[sp]feltmark^/update7/a.scn!05/06/2010",
        "[tp]out\\a.scn^/update7/a.scn!05/06/2010",
        "[tp]tables\\linked.scn^/update7/a.scn!05/06/2010",
        "'MKDIR [tp]..\\up",
        "'MKDIR [tp]logs\\more",
        "' MKDIR [tp]tables2",
    };
    // The lines go through in one run, so finding each of them reported below also shows that a
    // refusal does not end the run.
    Run(refused);
    EXPECT_TRUE(stub.fetched.isEmpty());
    for (const QString& line : refused)
        EXPECT_TRUE(ErrorFormText().contains("Refused path in update line " + line)) << line.toStdString();
    EXPECT_FALSE(QFileInfo::exists(outside.path() + "/a.scn"));
    EXPECT_FALSE(QFileInfo::exists(outside.path() + "/victim.scn"));
    EXPECT_FALSE(QFileInfo::exists(Data("tables2")));
    EXPECT_FALSE(UpdateProblemShown());
}

TEST_F(UpdateListTest, FilesUpToDateFromTheListDaysMidnightAreLeftAlone) {
    QDir().mkpath(Data("tables"));
    stub.Publish("/update7/a.scn", body, keys.privateKey);
    // The same day as 06/05/2020 in the list, which is written day first. Read month first it
    // would be 5 June, and the first two cases would be fetched.
    const QDate day(2020, 5, 6);
    struct Case {
        QDateTime modified;
        bool fetched;
    } cases[] = {
        {QDateTime(day, QTime(0, 0)), false},
        {QDateTime(day, QTime(23, 59)), false},
        {QDateTime(day.addDays(-1), QTime(23, 59)), true},
    };
    for (const Case& c : cases) {
        QFile f(Data("tables/a.scn"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old bytes");
        // The bytes must reach the file before its time is set, or the write at close would move
        // the time to now.
        f.flush();
        ASSERT_TRUE(f.setFileTime(c.modified, QFileDevice::FileModificationTime));
        f.close();
        stub.fetched.clear();
        stub.statuses.clear();
        stub.repaints = 0;
        Run({"[tp]tables\\a.scn^/update7/a.scn!06/05/2020"});
        EXPECT_EQ(!stub.fetched.isEmpty(), c.fetched) << c.modified.toString().toStdString();
        EXPECT_EQ(Read(Data("tables/a.scn")), c.fetched ? body : QByteArray("old bytes"));
        EXPECT_EQ(stub.statuses.value(0), c.fetched ? QStringLiteral("Updating [tp]tables\\a.scn")
                                                    : QStringLiteral("[tp]tables\\a.scn up to date"));
        // Repaints: once for the fetched file, once at the end.
        EXPECT_EQ(stub.repaints, c.fetched ? 2 : 1);
    }
}

TEST_F(UpdateListTest, SmallBodiesAreSkippedWithABox) {
    // The two bodies sit on either side of the limit: six bytes are skipped and seven are saved.
    // The small one comes first, so saving the second shows that the run went on.
    QDir().mkpath(Data("tables"));
    stub.Publish("/update7/six.scn", "123456", keys.privateKey);
    stub.Publish("/update7/seven.scn", "1234567", keys.privateKey);
    Run({"[tp]tables\\six.scn^/update7/six.scn!05/06/2010", "[tp]tables\\seven.scn^/update7/seven.scn!05/06/2010"});
    // Fatal, because the next line indexes the box and would read past the end if there were none.
    ASSERT_EQ(stub.boxes.size(), 1u);
    EXPECT_EQ(stub.boxes[0].first, QStringLiteral("Unreasonably small file in update - skipped"));
    EXPECT_FALSE(QFileInfo::exists(Data("tables/six.scn")));
    EXPECT_EQ(Read(Data("tables/seven.scn")), QByteArray("1234567"));
}

TEST_F(UpdateListTest, FoldersAreCreatedOnceAndAMissingParentEndsTheRun) {
    // Spaces at the end are dropped, so both lines name one folder. The first creates it and shows
    // a box, the second finds it there and stays silent.
    Run({"'MKDIR [tp]tables   ", "'MKDIR [tp]tables"});
    EXPECT_TRUE(QFileInfo(Data("tables")).isDir());
    ASSERT_EQ(stub.boxes.size(), 1u);
    EXPECT_EQ(stub.boxes[0].first, "Created folder " + Data("tables"));

    stub.boxes.clear();
    stub.Publish("/update7/a.scn", body, keys.privateKey);
    // Folders are made one level at a time: "new" does not exist, so "new\deeper" fails and "new"
    // is not created on the way.
    Run({"'MKDIR [tp]new\\deeper", "[tp]tables\\a.scn^/update7/a.scn!05/06/2010"});
    EXPECT_FALSE(QFileInfo::exists(Data("new")));
    EXPECT_TRUE(UpdateProblemShown());
    EXPECT_TRUE(stub.fetched.isEmpty()) << "the lines after a failure are not looked at";
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("An error occurred during the update:Path not found at line 2.1")))
        << ErrorFormText().toStdString();
}

TEST_F(UpdateListTest, FailuresEndTheRunWithTheUpdateProblemBox) {
    QDir().mkpath(Data("tables"));
    stub.Publish("/update7/a.scn", body, keys.privateKey);
    // Put straight into the map without Publish, so there is no signature beside it.
    stub.files["http://updates.test/update7/unsigned.scn"] = body;
    stub.Publish("/update7/tampered.scn", body, keys.privateKey);
    // Replaces the body after Publish has signed the old one, so the signature exists but no
    // longer fits.
    stub.files["http://updates.test/update7/tampered.scn"] = "a tampered table file";
    stub.Publish("/update7/stranger.scn", body, otherKeys.privateKey);
    // A signed file that would be saved if the run got this far, so its absence shows that the run
    // ended at the line before.
    const QString after = "[tp]tables\\after.scn^/update7/a.scn!05/06/2010";
    struct Case {
        QString failing;
        QString report;
    } cases[] = {
        {"[tp]tables\\x.scn^/update7/a.scn!05/06/2010abc", "Type mismatch"},
        {"[tp]tables\\x.scn^/update7/a.scn!31/02/2010", "Type mismatch"},
        {"[tp]tables\\x.scn^/update7/missing.scn!05/06/2010", "status 404"},
        {"[tp]tables\\x.scn^/update7/unsigned.scn!05/06/2010", "/update7/unsigned.scn is not signed"},
        {"[tp]tables\\x.scn^/update7/tampered.scn!05/06/2010", "failed its signature check"},
        {"[tp]tables\\x.scn^/update7/stranger.scn!05/06/2010", "failed its signature check"},
    };
    for (const Case& c : cases) {
        ResetLogForTests();
        stub.boxes.clear();
        // The comment comes first so that the failing line is not at the first index, where the
        // report would leave out the line's text.
        Run({"' the first line", c.failing, after});
        EXPECT_FALSE(QFileInfo::exists(Data("tables/x.scn"))) << c.failing.toStdString();
        EXPECT_FALSE(QFileInfo::exists(Data("tables/after.scn"))) << c.failing.toStdString();
        // One box for each run, with the same advice whatever the cause. The actual cause is in
        // the report alone.
        ASSERT_EQ(stub.boxes.size(), 1u) << c.failing.toStdString();
        EXPECT_EQ(stub.boxes[0].second, QStringLiteral("Update problem"));
        EXPECT_EQ(stub.boxes[0].first,
                  "An error occurred whilst attempting to update files... \r\nOn Windows Vista / 7 You may need to "
                  "run the program 'As administrator' when updates are required.\r\nClose the program, Right Click "
                  "the 'Feltmark 7' Icon and choose 'Run as Administrator'");
        const QString report = ErrorFormText();
        EXPECT_TRUE(report.contains("An error occurred during the update:")) << report.toStdString();
        EXPECT_TRUE(report.contains(c.report)) << report.toStdString();
        EXPECT_TRUE(report.contains(":" + c.failing + " at line 2.2.")) << report.toStdString();
    }
    // A list never fetched fails at once; the first line's index adds no line.
    ResetLogForTests();
    stub.boxes.clear();
    // No list at all differs from an empty one: it is treated as a failure and brings up the same
    // box.
    ApplyUpdateList(stub, std::nullopt);
    EXPECT_TRUE(ErrorFormText().contains("An error occurred during the update:Subscript out of range at line 2"));
    EXPECT_TRUE(UpdateProblemShown());
}

TEST_F(UpdateListTest, TheListIsTakenOnlyWithItsSignatureUnlessItAsksForNothing) {
    const QString list = QStringLiteral("http://updates.test/update7/update.txt");
    const QByteArray work = "' tables\r\n[tp]tables\\a.scn^/update7/a.scn!05/06/2010\r\n";
    stub.Publish("/update7/update.txt", work, keys.privateKey);
    // Lines are split at CR LF, and the break at the end leaves an empty last line, hence three
    // entries for two lines of text.
    EXPECT_EQ(FetchUpdateList(stub),
              QStringList({"' tables", "[tp]tables\\a.scn^/update7/a.scn!05/06/2010", ""}));

    // The signature published above still belongs to the shorter list, so one added line is enough
    // to break it.
    stub.files[list] = work + "[tp]tables\\b.scn^/update7/b.scn!05/06/2010\r\n";
    EXPECT_THROW(FetchUpdateList(stub), ProgramError) << "tampered";
    stub.Publish("/update7/update.txt", work, otherKeys.privateKey);
    EXPECT_THROW(FetchUpdateList(stub), ProgramError) << "another key";
    stub.files.remove(list + ".sig");
    EXPECT_THROW(FetchUpdateList(stub), ProgramError) << "unsigned";
    // A directive begins with a quote like a comment but does ask for work, so it needs a
    // signature too.
    stub.files[list] = "'MKDIR [tp]x\r\n";
    EXPECT_THROW(FetchUpdateList(stub), ProgramError) << "an unsigned directive";
    // LF alone does not split: one line, judged as a whole.
    stub.files[list] = "' comment\n[tp]tables\\a.scn^/update7/a.scn!05/06/2010";
    EXPECT_EQ(FetchUpdateList(stub).size(), 1);

    // Cleared so that the comparison below sees just the two fetches that follow.
    stub.fetched.clear();
    stub.files[list] = "";
    EXPECT_EQ(FetchUpdateList(stub), QStringList({""}));
    // A comment, a line of spaces and the empty rest after the last break make three lines, none
    // of which asks for work.
    stub.files[list] = "' nothing to do\r\n  \r\n";
    EXPECT_EQ(FetchUpdateList(stub).size(), 3);
    EXPECT_EQ(stub.fetched, QStringList({list, list})) << "no signature asked of a list that asks for nothing";
}

TEST_F(UpdateListTest, ACutWriteLeavesTheOldFileWholeAndTheBoxShowsOnceARun) {
    QDir().mkpath(Data("tables"));
    const QString target = Data("tables/a.scn");
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the old file");
    }
    // A file-size limit cuts the write short, as a full disk would.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit cut = old;
    // Lowers the soft limit alone. The hard limit stays, so the old value can be set again without
    // special rights. The limit holds for every file the process writes, the log included.
    cut.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &cut), 0);
    const bool saved = SaveUpdate(stub, QByteArray(100000, 'n'), target);
    // Restored before the result is checked, so that a failing check cannot leave the limit in
    // force for later tests.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(saved);
    EXPECT_EQ(Read(target), QByteArray("the old file"));
    // Hidden files are listed too, so a temporary file under a dotted name would be noticed.
    EXPECT_EQ(QDir(Data("tables")).entryList(QDir::Files | QDir::Hidden), QStringList({"a.scn"}))
        << "no part of the new file is left";

    // A second failure in the same run: its log lines again, no second box.
    ASSERT_TRUE(QDir().mkpath(Data("blocked.scn")));
    EXPECT_FALSE(SaveUpdate(stub, "new bytes", Data("blocked.scn")));
    ASSERT_EQ(stub.boxes.size(), 1u);
    EXPECT_TRUE(stub.boxes[0].first.startsWith("Could not save the file " + target +
                                               " You *may* need to run the program 'as administrator' when updating"));
    EXPECT_TRUE(stub.boxes[0].first.endsWith("\r\nYou can still play.. you just won't have the latest files."));
    const QString log = QString::fromLatin1(Read(CurrentLogFileName()));
    // The log counts both failures, while the one box above names the first target alone.
    EXPECT_EQ(log.count("Saving update"), 2);
    EXPECT_EQ(log.count(" in SaveUpdate"), 2);
    EXPECT_EQ(log.count("You *may* need to run the program run the program 'as administrator'"), 2);

    // Earlier failures do not block later saves in the same run, and a successful save replaces
    // the old file completely.
    EXPECT_TRUE(SaveUpdate(stub, "1234567", target));
    EXPECT_EQ(Read(target), QByteArray("1234567"));
}

}  // namespace

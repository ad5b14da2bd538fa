// Finishing an update as it happens on a player's machine: the downloaded
// program, saved as "NewVersion.exe" beside an older "feltmark", is run as a
// process of its own with "/r feltmark" on a display of its own and a fresh
// data folder. It replaces the program file and starts it; its boxes are
// answered with Enter, as a player does. The older "feltmark" is a small
// script that only waits, so the test can tell which program was started.
// Whatever the run starts is stopped by the process id it logged.
//
// A folder the update cannot write is a read-only bind mount in a mount
// namespace of the run's own (root writes through file modes); without
// root, the folder's write permissions are taken away instead.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

#include "player_session.h"
#include "shell/program_folder_copy.h"

namespace {

const QByteArray kOldProgram = "#!/bin/sh\n# the previous feltmark: it only waits\nexec sleep 120\n";

QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QByteArray Digest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&f);
    return hash.result();
}

// The command line of a running process, its arguments joined by blanks;
// empty once it has ended (a process that has ended and not yet been
// reaped has none either).
QString CommandLineOf(qint64 pid) {
    QByteArray line = Read(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (line == "<missing>") return {};
    line.replace('\0', ' ');
    return QString::fromLocal8Bit(line).trimmed();
}

class ProgramUpdateProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.DisplayUp()) << "Xvfb did not start";
        bin = dir.path() + QStringLiteral("/bin/");
        QDir().mkpath(bin);
        WriteProgram(bin + QStringLiteral("feltmark"), kOldProgram);
        ASSERT_TRUE(QFile::copy(QStringLiteral(FELTMARK_PROGRAM), bin + QStringLiteral("NewVersion.exe")));
        // The program file started after the update finds its data beside it.
        CopyBuiltProgramFolder(dir.path() + QStringLiteral("/bin"));
        newDigest = Digest(QStringLiteral(FELTMARK_PROGRAM));
    }
    void TearDown() override {
        for (const qint64 pid : started) Stop(pid);
        session.StopProgram();
    }

    static void WriteProgram(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                        QFileDevice::ExeOther);
    }

    // Runs NewVersion.exe with arguments; with readOnly, the folder cannot
    // be written while it runs.
    void Run(const QStringList& arguments, bool readOnly = false) {
        const QString program = bin + QStringLiteral("NewVersion.exe");
        if (!readOnly) {
            ASSERT_TRUE(session.StartProgram(program, arguments));
        } else if (geteuid() == 0) {
            ASSERT_TRUE(session.StartProgram(
                QStringLiteral("unshare"),
                QStringList{QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
                            QStringLiteral("set -e; mount --bind \"$1\" \"$1\"; mount -o remount,bind,ro \"$1\" \"$1\"; "
                                           "shift; exec \"$@\""),
                            QStringLiteral("sh"), bin, program} +
                    arguments));
        } else {
            QFile::setPermissions(bin, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                           QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
            ASSERT_TRUE(session.StartProgram(program, arguments));
        }
    }

    // Answers each box the run shows with Enter (a picture of each saved)
    // until the run ends by itself; the number of boxes answered.
    int AnswerBoxesUntilTheEnd(const QString& name) {
        // The run's boxes are untitled: its windows are known by their class.
        const QString box = QStringLiteral("^NewVersion\\.exe$");
        int boxes = 0;
        while (session.ProgramRunning() && boxes < 5) {
            QStringList shown;
            PlayerSession::WaitUntil(
                [&] {
                    shown = session.WindowsOfClass(box);
                    return !shown.isEmpty() || !session.ProgramRunning();
                },
                PlayerSession::kWaitMs);
            if (shown.isEmpty()) break;
            PlayerSession::Pause(300);  // drawn before the picture
            session.Save(session.Screen(), name + QStringLiteral("-box%1").arg(boxes + 1));
            session.Key(QStringLiteral("Return"));
            ++boxes;
            EXPECT_TRUE(PlayerSession::WaitUntil([&] { return session.WindowsOfClass(box).isEmpty(); }))
                << "box " << boxes << " stayed open";
        }
        EXPECT_TRUE(session.WaitForExit()) << "the update run did not end by itself";
        return boxes;
    }

    // The process the run logged as started, 0 when it logged none.
    qint64 LoggedStart() {
        static const QRegularExpression started(QStringLiteral("Started (\\S+) as process (\\d+)"));
        const QRegularExpressionMatch m = started.match(session.Log());
        if (!m.hasMatch()) return 0;
        EXPECT_EQ(m.captured(1), bin + QStringLiteral("feltmark"));
        const qint64 pid = m.captured(2).toLongLong();
        if (pid > 0) this->started << pid;
        return pid;
    }

    // Stops a process the run started, by its id, and waits for it to go.
    static void Stop(qint64 pid) {
        if (pid <= 0 || CommandLineOf(pid).isEmpty()) return;
        ::kill(static_cast<pid_t>(pid), SIGTERM);
        if (!PlayerSession::WaitUntil([&] { return CommandLineOf(pid).isEmpty(); }, 5000)) {
            ::kill(static_cast<pid_t>(pid), SIGKILL);
            PlayerSession::WaitUntil([&] { return CommandLineOf(pid).isEmpty(); }, 5000);
        }
    }

    PlayerSession session;  // its own display and data folder
    QTemporaryDir dir;
    QString bin;  // the program file's folder, ends in "/"
    QByteArray newDigest;
    QList<qint64> started;
};

TEST_F(ProgramUpdateProcessTest, TheNewProgramTakesThePlaceOfTheOldAndIsStarted) {
    session.SetPictureNames(QStringLiteral("update"));
    Run({QStringLiteral("/r"), QStringLiteral("feltmark")});
    // "Removing ..." and "About to copy ...".
    EXPECT_EQ(AnswerBoxesUntilTheEnd(QStringLiteral("replace")), 2);

    EXPECT_EQ(Digest(bin + "feltmark"), newDigest) << "byte-equal to NewVersion.exe";
    EXPECT_TRUE(QFileInfo(bin + "feltmark").isExecutable());
    EXPECT_EQ(Read(bin + "feltmark.bak"), kOldProgram);
    EXPECT_EQ(Digest(bin + "NewVersion.exe"), newDigest) << "the download is kept";
    EXPECT_FALSE(QFileInfo::exists(bin + "feltmark.new"));
    const QString log = session.Log();
    EXPECT_TRUE(log.contains("renaming .exe"));
    EXPECT_TRUE(log.contains("About to copy " + bin + "NewVersion.exe to " + bin + "feltmark"));

    // The new program runs: its own process, showing its first window.
    const qint64 pid = LoggedStart();
    ASSERT_GT(pid, 0) << log.toStdString();
    EXPECT_EQ(QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget(), bin + "feltmark")
        << session.Log().toStdString();
    EXPECT_FALSE(session.WaitForWindow(QStringLiteral(".+")).isEmpty()) << "the started program shows no window";
    PlayerSession::Pause(1000);
    session.Save(session.Screen(), QStringLiteral("started"));
    Stop(pid);
    EXPECT_TRUE(CommandLineOf(pid).isEmpty()) << "stopped by its id";
}

TEST_F(ProgramUpdateProcessTest, AFolderThatCannotBeWrittenKeepsTheOldProgramAndStartsIt) {
    if (geteuid() == 0 && QProcess::execute(QStringLiteral("unshare"), {QStringLiteral("-m"), QStringLiteral("true")}) != 0)
        GTEST_SKIP() << "root writes through file modes and no mount namespace can be made here (unshare -m fails)";
    session.SetPictureNames(QStringLiteral("update-read-only"));
    Run({QStringLiteral("/r"), QStringLiteral("feltmark")}, true);
    // "Removing ..." and the box saying the old program could not be set aside.
    EXPECT_EQ(AnswerBoxesUntilTheEnd(QStringLiteral("read-only")), 2);
    QFile::setPermissions(bin, QFile::permissions(bin) | QFileDevice::WriteOwner);

    EXPECT_EQ(Read(bin + "feltmark"), kOldProgram);
    EXPECT_FALSE(QFileInfo::exists(bin + "feltmark.bak"));
    EXPECT_FALSE(QFileInfo::exists(bin + "feltmark.new"));
    EXPECT_EQ(Digest(bin + "NewVersion.exe"), newDigest);
    const QString log = session.Log();
    EXPECT_TRUE(log.contains("Kill file problem " + bin + "feltmark ")) << log.toStdString();
    EXPECT_FALSE(log.contains("About to copy"));
    // The old program is what runs.
    const qint64 pid = LoggedStart();
    ASSERT_GT(pid, 0) << log.toStdString();
    EXPECT_TRUE(PlayerSession::WaitUntil([&] { return CommandLineOf(pid) == QStringLiteral("sleep 120"); }, 10000))
        << CommandLineOf(pid).toStdString();
    Stop(pid);
    EXPECT_TRUE(CommandLineOf(pid).isEmpty());
}

TEST_F(ProgramUpdateProcessTest, AnyOtherNameThanTheProgramFileChangesNothing) {
    session.SetPictureNames(QStringLiteral("update-other-name"));
    const QString outside = dir.path() + QStringLiteral("/x");
    WriteProgram(outside, "a file beside the program's folder");
    Run({QStringLiteral("/r"), QStringLiteral("../x")});
    EXPECT_EQ(AnswerBoxesUntilTheEnd(QStringLiteral("other-name")), 0);

    EXPECT_EQ(Read(outside), QByteArray("a file beside the program's folder"));
    EXPECT_EQ(Read(bin + "feltmark"), kOldProgram);
    EXPECT_EQ(Digest(bin + "NewVersion.exe"), newDigest);
    QStringList files = QDir(bin).entryList(QDir::Files);
    files.sort();
    EXPECT_EQ(files, QStringList({"NewVersion.exe", "feltmark"}));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/x.bak"));
    const QString log = session.Log();
    EXPECT_TRUE(log.contains("Refused to replace \"../x\": not the program file")) << log.toStdString();
    EXPECT_EQ(LoggedStart(), 0) << "nothing is started";
}

}  // namespace

// A data folder the program cannot write, met by the real main window: a
// folder mounted read-only, and one on a small file system that is full.
// The program runs in a child process of this test (this same test program,
// running only the disabled child test below) inside a mount namespace of
// its own (unshare -m), where the data folder is mounted that way; the
// mounts vanish with the child. Mounting needs root: elsewhere the test is
// skipped with the reason.
//
// The child starts the game on the folder a previous run left (settings
// with every box and chooser already answered, a hive.dat.prev, an old
// log), plays it to the first drawn frame and checks: one message naming
// the folder and the failing action, the table drawn, and every file that
// was there unchanged. Its picture goes to $FELTMARK_SHOTS when set.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

#include "box_recorder.h"
#include "engine/camera_type.h"
#include "engine/cls_d3d_engine.h"
#include "engine/view_set.h"
#include "foundation/foundation_state.h"
#include "foundation/hive.h"
#include "foundation/log.h"
#include "platform/system/volume_serial.h"
#include "rules/referee_state.h"
#include "shell/main_loop.h"
#include "window_picture_fixture.h"

namespace {

// What the parent tells the child.
constexpr char kHomeVariable[] = "FELTMARK_UNWRITABLE_HOME";    // $XDG_DATA_HOME of the run
constexpr char kSeedVariable[] = "FELTMARK_UNWRITABLE_SEED";    // the files as they were
constexpr char kReasonVariable[] = "FELTMARK_UNWRITABLE_REASON";  // the system's words expected
constexpr char kShotVariable[] = "FELTMARK_UNWRITABLE_SHOT";    // the picture's file name

// Every file under folder with its bytes, by path relative to it.
QMap<QString, QByteArray> Files(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        files[QDir(folder).relativeFilePath(f.fileName())] = f.open(QIODevice::ReadOnly) ? f.readAll() : "?";
    }
    return files;
}

class UnwritableDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "mounting a read-only or full data folder needs root";
        if (QProcess::execute(QStringLiteral("unshare"), {QStringLiteral("-m"), QStringLiteral("true")}) != 0)
            GTEST_SKIP() << "no mount namespace can be made here (unshare -m fails)";
        fm = home.path() + QStringLiteral("/feltmark/fm/");
        seed = home.path() + QStringLiteral("/seed/");
        QDir().mkpath(fm);
        Seed();
    }

    // The folder as a previous run left it, written by the program's own
    // store for this machine.
    void Seed() {
        QDir().mkpath(seed + QStringLiteral("logs"));
        FoundationState state;
        state.temppath = seed;
        state.Volserial = platform::VolumeSerial();
        InstallFoundationState(&state);
        ClsHive hive;
        InstallHive(&hive);
        for (const auto& [k, v] : {std::pair{"lang", "English.txt"}, {"Maximised", "n"}, {"Name", "Yolanda"},
                                   {"GameType", "2"}, {"Guid", "41"}})
            hive.SetValue(QString::fromLatin1(k), QString::fromLatin1(v));
        InstallHive(nullptr);
        InstallFoundationState(nullptr);
        QFile log(seed + QStringLiteral("logs/log-Sun 10-00.txt"));
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
        log.write("36000.00 Holder_Init\r\n36000.01 a line of an earlier run\r\n");
    }

    // Runs the child with the data folder mounted by mountCommands (sh, with
    // $D the data folder and $S the seed); its output on failure.
    void RunChild(const QString& mountCommands, const QString& reason, const QString& shot) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("D"), fm);
        env.insert(QStringLiteral("S"), seed);
        env.insert(QString::fromLatin1(kHomeVariable), home.path());
        env.insert(QString::fromLatin1(kSeedVariable), seed);
        env.insert(QString::fromLatin1(kReasonVariable), reason);
        env.insert(QString::fromLatin1(kShotVariable), shot);
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QStringLiteral("unshare"),
                    {QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
                     QStringLiteral("set -e; ") + mountCommands + QStringLiteral("; exec \"$@\""), QStringLiteral("sh"),
                     QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_also_run_disabled_tests"),
                     QStringLiteral("--gtest_filter=UnwritableDataChild.DISABLED_PlaysOnTheFolderAsItIs")});
        ASSERT_TRUE(child.waitForStarted());
        ASSERT_TRUE(child.waitForFinished(600000));
        const QString output = QString::fromLocal8Bit(child.readAll());
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    }

    QTemporaryDir home;
    QString fm, seed;
};

TEST_F(UnwritableDataTest, AReadOnlyFolderDrawsTheTableWithOneMessage) {
    RunChild(QStringLiteral("cp -a \"$S\". \"$D\"; mount --bind \"$D\" \"$D\"; mount -o remount,ro,bind \"$D\" \"$D\""),
             QStringLiteral("Read-only file system"), QStringLiteral("read_only_data.png"));
}

TEST_F(UnwritableDataTest, AFullFileSystemDrawsTheTableWithOneMessage) {
    // A small file system holding the earlier run's files, then filled up.
    // A save that replaces a file frees that file's blocks, so a write that
    // failed unseen would let the next one through: the run must leave the
    // settings as they were.
    if (QProcess::execute(QStringLiteral("unshare"), {QStringLiteral("-m"), QStringLiteral("mount"), QStringLiteral("-t"),
                                                      QStringLiteral("tmpfs"), QStringLiteral("tmpfs"), fm}) != 0)
        GTEST_SKIP() << "no small file system can be mounted here (mount -t tmpfs fails)";
    RunChild(QStringLiteral("mount -t tmpfs -o size=1m tmpfs \"$D\"; cp -a \"$S\". \"$D\"; "
                            "dd if=/dev/zero of=\"$D\"filler bs=4096 2>/dev/null || true"),
             QStringLiteral("No space left on device"), QStringLiteral("full_data.png"));
}

// The child: the game on the data folder as the parent mounted it.
class UnwritableDataChild : public WindowPictureTest {};

TEST_F(UnwritableDataChild, DISABLED_PlaysOnTheFolderAsItIs) {
    const QString seed = QString::fromLocal8Bit(qgetenv(kSeedVariable));
    ASSERT_FALSE(seed.isEmpty()) << "run by UnwritableDataTest only";
    // The fixture made a fresh data home: the parent's is the one to use.
    qputenv("XDG_DATA_HOME", qgetenv(kHomeVariable));
    const QString data = QString::fromLocal8Bit(qgetenv("D"));

    BoxRecorder recorder;
    Holder holder({}, ProgramDir());
    EXPECT_EQ(Hive().GetValue(QStringLiteral("Name"), QString()), QStringLiteral("Yolanda"));
    Start(holder, kFullSnooker);
    const QImage picture = Settled(holder);
    Save(picture, qgetenv(kShotVariable).constData());

    // One message: the folder, the action, the file and the system's reason.
    QString folder = data;
    folder.chop(1);
    ASSERT_EQ(recorder.boxes.size(), 1) << recorder.boxes.join(QStringLiteral("\n---\n")).toStdString();
    const QString box = recorder.boxes[0];
    EXPECT_TRUE(box.startsWith(QStringLiteral("Feltmark: Feltmark cannot write in its data folder ") + folder +
                               QStringLiteral(".\r\n\r\nWriting the log failed: ") + data + QStringLiteral("logs/log-")))
        << box.toStdString();
    EXPECT_TRUE(box.contains(QString::fromLocal8Bit(qgetenv(kReasonVariable)))) << box.toStdString();
    // No other report of a write into the data folder (the error window
    // may show the chat pages no server serves here).
    for (const char* fault : {"access error", "Couldnt save", "cannot write", "Unable to create"})
        EXPECT_FALSE(ErrorFormText().contains(QString::fromLatin1(fault))) << ErrorFormText().toStdString();

    // The table drawn: the cloth fills most of the Overhead view.
    const QRect overhead = ViewRect(holder, holder.ViewSet()->FindView(CameraTypeOverhead));
    int cloth = 0, all = 0;
    for (int y = overhead.top(); y <= overhead.bottom(); y += 2)
        for (int x = overhead.left(); x <= overhead.right(); x += 2, ++all) {
            const QColor c = picture.pixelColor(x, y);
            if (c.green() > c.red() + 30 && c.green() > c.blue() + 30) ++cloth;
        }
    EXPECT_GT(cloth, all / 4) << cloth << " of " << all;

    // Nothing that was there is changed or cut short.
    const QMap<QString, QByteArray> before = Files(seed), after = Files(data);
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
}

}  // namespace

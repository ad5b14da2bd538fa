// Copies of the game started on one data folder, each a process of its own
// (this same test program, running only the disabled child test below): one
// runs; another says so before its start screen, ends, and changes no file
// of the data folder.
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <string>

#include "box_recorder.h"
#include "rules/referee_state.h"
#include "window_picture_fixture.h"

namespace {

constexpr char kHomeVariable[] = "FELTMARK_SECOND_COPY_HOME";  // $XDG_DATA_HOME of every copy
constexpr char kRunning[] = "COPY RUNNING";                     // a copy that took the folder, now waiting
constexpr char kRefused[] = "COPY REFUSED ";                    // then its outside calls, joined by "|"

// A copy's wait is bounded: sanitized builds start slowly on a busy machine.
constexpr int kCopyMilliseconds = 300000;

// Every entry under folder: each file's bytes and modification time, each
// folder by name.
QMap<QString, QString> Contents(const QString& folder) {
    QMap<QString, QString> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        QString entry = QStringLiteral("folder");
        if (info.isFile()) {
            QFile f(info.filePath());
            entry = QString::number(info.lastModified().toMSecsSinceEpoch()) + QLatin1Char(' ') +
                    QString::fromLatin1(f.open(QIODevice::ReadOnly) ? f.readAll().toHex() : QByteArray("unreadable"));
        }
        entries[QDir(folder).relativeFilePath(info.filePath())] = entry;
    }
    return entries;
}

// One copy of the game as a child process; what it printed so far.
struct Copy {
    explicit Copy(const QString& home) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kHomeVariable), home);
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
    }
    void Start() {
        process.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--gtest_also_run_disabled_tests"),
                       QStringLiteral("--gtest_filter=SecondCopyChild.DISABLED_StartsOnTheDataFolder")});
    }
    // Reads what has come, waiting at most ms for more.
    void Read(int ms) {
        if (process.state() != QProcess::NotRunning) process.waitForReadyRead(ms);
        output += QString::fromLocal8Bit(process.readAll());
    }
    bool Running() const { return output.contains(QString::fromLatin1(kRunning)); }
    bool Ended() const { return process.state() == QProcess::NotRunning; }
    // The outside calls of a refused copy, or "" when it was not refused.
    QString RefusedCalls() const {
        const qsizetype at = output.indexOf(QString::fromLatin1(kRefused));
        if (at < 0) return QString();
        return output.mid(at + qsizetype(sizeof kRefused) - 1).section(QLatin1Char('\n'), 0, 0);
    }
    bool Passed() const {
        return Ended() && process.exitCode() == 0 && output.contains(QStringLiteral("[  PASSED  ] 1 test"));
    }

    QProcess process;
    QString output;
};

const QString kRefusal = QStringLiteral("message Feltmark: You may only run one copy of Feltmark at a time.|end");

TEST(SecondCopyTest, TwoCopiesStartedTogetherOneRunsTheOtherSaysSoChangingNoFile) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString fm = home.path() + QStringLiteral("/feltmark/fm/");

    // Both at once: one takes the folder, the other is refused.
    Copy first(home.path()), second(home.path());
    first.Start();
    second.Start();
    const QDeadlineTimer deadline(kCopyMilliseconds);
    auto settled = [&] {
        return (first.Running() && second.Ended()) || (second.Running() && first.Ended()) ||
               (first.Ended() && second.Ended());
    };
    while (!settled() && !deadline.hasExpired()) {
        first.Read(50);
        second.Read(50);
    }
    first.Read(0);
    second.Read(0);
    ASSERT_TRUE(settled()) << "copies still starting:\n" << first.output.toStdString() << second.output.toStdString();
    Copy& running = first.Running() ? first : second;
    Copy& refused = first.Running() ? second : first;
    ASSERT_TRUE(running.Running()) << first.output.toStdString() << second.output.toStdString();
    EXPECT_EQ(refused.RefusedCalls(), kRefusal) << refused.output.toStdString();
    EXPECT_TRUE(refused.Passed()) << refused.output.toStdString();

    // With the running copy holding still, a further copy touches nothing.
    const QMap<QString, QString> before = Contents(fm);
    ASSERT_TRUE(before.contains(QStringLiteral("hive.dat"))) << before.keys().join(QLatin1Char(' ')).toStdString();
    Copy third(home.path());
    third.Start();
    ASSERT_TRUE(third.process.waitForFinished(kCopyMilliseconds));
    third.Read(0);
    EXPECT_EQ(third.RefusedCalls(), kRefusal) << third.output.toStdString();
    EXPECT_TRUE(third.Passed()) << third.output.toStdString();
    const QMap<QString, QString> after = Contents(fm);
    EXPECT_EQ(after.keys().join(QLatin1Char(' ')).toStdString(), before.keys().join(QLatin1Char(' ')).toStdString());
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_TRUE(after.value(it.key()) == it.value()) << it.key().toStdString() << " changed";

    // The running copy goes on and ends well.
    running.process.write("\n");
    running.process.closeWriteChannel();
    ASSERT_TRUE(running.process.waitForFinished(kCopyMilliseconds));
    running.Read(0);
    EXPECT_TRUE(running.Passed()) << running.output.toStdString();
}

// The child: one copy of the game on the parent's data folder.
class SecondCopyChild : public WindowPictureTest {};

TEST_F(SecondCopyChild, DISABLED_StartsOnTheDataFolder) {
    ASSERT_FALSE(qgetenv(kHomeVariable).isEmpty()) << "run by SecondCopyTest only";
    // The fixture made a data home of its own: the parent's is the one shared.
    qputenv("XDG_DATA_HOME", qgetenv(kHomeVariable));

    BoxRecorder recorder;
    Holder holder({}, ProgramDir());
    if (holder.Ended()) {
        // Refused: nothing further runs, no window shows.
        holder.Form_Load();
        holder.Show();
        EXPECT_FALSE(holder.isVisible());
        EXPECT_TRUE(recorder.boxes.isEmpty());
        std::printf("%s%s\n", kRefused, qPrintable(startup.calls.join(QLatin1Char('|'))));
        std::fflush(stdout);
        return;
    }
    Start(holder, kFullSnooker);
    Frames(holder);
    std::printf("%s\n", kRunning);
    std::fflush(stdout);
    // Holds still (no events run, nothing is written) until the parent has
    // looked at the folder.
    std::string line;
    std::getline(std::cin, line);
}

}  // namespace

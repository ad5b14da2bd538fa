#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "foundation/hive.h"
#include "foundation/log.h"
#include "foundation/settings_table.h"
#include "platform/system/clock.h"
#include "shell/holder.h"
#include "shell/program_folders.h"

TEST(ProgramFoldersTest, ProgramFolderFromTheCommandLine) {
    struct Case {
        QStringList args;
        QString folder;
    } cases[] = {
        {{}, QStringLiteral("/opt/fm/data/")},
        {{QStringLiteral("/p=C:\\games\\feltmark\\feltmark.exe")}, QStringLiteral("C:/games/feltmark/")},
        {{QStringLiteral("/WR"), QStringLiteral("/p=/srv/fm/tables/x")}, QStringLiteral("/srv/fm/tables/")},
        {{QStringLiteral("/p=nofolder")}, QStringLiteral("/opt/fm/data/")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgramFolderFromCommandLine(c.args, QStringLiteral("/opt/fm")), c.folder)
            << c.args.join(' ').toStdString();
}

TEST(HolderTest, ConstructionMakesTheDataFolderStartsTheLogAndClosingEndsTheProgram) {
    QTemporaryDir home;
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    ResetLogForTests();
    platform::FixedClock clock(QDateTime(QDate(2026, 12, 13), QTime(14, 5, 0)));
    platform::SetClock(&clock);
    QLocale::setDefault(QLocale::c());
    {
        Holder holder({}, QString::fromLocal8Bit(qgetenv("FELTMARK_DATA_DIR")).section('/', 0, -2));
        const QString fm = home.path() + QStringLiteral("/feltmark/fm/");
        EXPECT_EQ(holder.Game().foundation.temppath, fm);
        EXPECT_TRUE(QDir(fm).exists());

        // The two folder reports reach the error window only: the log starts after them.
        EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("Pogrammdata:") + fm));
        EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("App Path:")));
        QFile log(fm + QStringLiteral("logs/log-Sun 14-05.txt"));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QByteArray text = log.readAll();
        EXPECT_TRUE(text.startsWith("50700.00 Holder_Init\r\n")) << text.constData();
        EXPECT_FALSE(text.contains("Pogrammdata"));

        // The settings store opened with first-run values.
        EXPECT_TRUE(QFile::exists(fm + QStringLiteral("hive.dat")));
        EXPECT_TRUE(Hive().GetValue(QStringLiteral("Name"), QString()).startsWith(QStringLiteral("Human  ")));

        Hive().SetValue(QStringLiteral("lang"), QStringLiteral("English.txt"));  // no chooser
        holder.Form_Load();
        EXPECT_EQ(Settings()[12].key.isEmpty(), false);
        EXPECT_FALSE(holder.ProgramEnding());
        holder.show();
        holder.close();
        EXPECT_TRUE(holder.ProgramEnding());
    }
    platform::SetClock(nullptr);
    QLocale::setDefault(QLocale::system());
    ResetLogForTests();
    qputenv("XDG_DATA_HOME", oldData);
}

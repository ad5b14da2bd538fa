// A program folder with a file missing or broken, met by the real main
// window on a fresh data folder: the player is told which file, and the
// game still opens.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "box_recorder.h"
#include "engine/cls_d3d_engine.h"
#include "foundation/log.h"
#include "holder_fixture.h"
#include "program_folder_copy.h"
#include "rules/referee_state.h"
#include "shell/main_loop.h"

namespace {

class ProgramFolderFilesTest : public HolderTest {
protected:
    // A copy of the build's program folder (ending in "/").
    QString CopyProgramFolder() { return CopyBuiltProgramFolder(copy_.path()); }
    // Starts the game with that program folder; the standard boxes shown.
    QStringList Start(const QString& program) {
        BoxRecorder recorder;
        Holder holder({QStringLiteral("/p=") + program}, ProgramDir());
        Hive().SetValue(QStringLiteral("lang"), QStringLiteral("English.txt"));
        Hive().SetValue(QStringLiteral("Maximised"), QStringLiteral("n"));
        holder.Game().referee.CurrentGame.GameType = kFullSnooker;
        MainStart(holder);
        for (int i = 0; i < 20; ++i) {
            holder.DoEvents();
            clock.Advance(0.05);
            EXPECT_TRUE(MainPass(holder));
        }
        EXPECT_TRUE(Engine) << "the game opens";
        shown = ErrorFormWindow() && ErrorFormWindow()->isVisible() ? ErrorFormText() : QString();
        return recorder.boxes;
    }

    QString shown;  // the error window's text when it was shown

private:
    QTemporaryDir copy_;
};

TEST_F(ProgramFolderFilesTest, EachMissingOrBrokenFileIsNamed) {
    const QString program = CopyProgramFolder();
    const QString materials = program + QStringLiteral("materials.dat");
    QFile::remove(materials);
    const QStringList boxes = Start(program);
    ASSERT_FALSE(boxes.isEmpty());
    for (const QString& box : boxes) EXPECT_TRUE(box.contains(materials)) << box.toStdString();
    EXPECT_TRUE(boxes.last().contains(QStringLiteral("snooker7.scn could not be loaded: File not found: ") + materials))
        << boxes.last().toStdString();
    // The load step's own report, shown in the error window, names it too.
    EXPECT_TRUE(shown.contains(QStringLiteral("File not found: ") + materials)) << shown.toStdString();
}

TEST_F(ProgramFolderFilesTest, AMissingStartTableIsNamed) {
    const QString program = CopyProgramFolder();
    const QString table = program + QStringLiteral("tables/snooker7.scn");
    QFile::remove(table);
    const QStringList boxes = Start(program);
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_EQ(boxes.first(), QStringLiteral("Feltmark: ") + table + QStringLiteral(" is missing"));
}

TEST_F(ProgramFolderFilesTest, AStartTableCutShortIsNamed) {
    const QString program = CopyProgramFolder();
    const QString table = program + QStringLiteral("tables/snooker7.scn");
    QFile file(table);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(file.size() / 2));
    file.close();
    const QStringList boxes = Start(program);
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_TRUE(boxes.first().startsWith(QStringLiteral("Feltmark: ")));
    EXPECT_TRUE(boxes.first().endsWith(QStringLiteral(" of scene.load ") + table)) << boxes.first().toStdString();
}

}  // namespace

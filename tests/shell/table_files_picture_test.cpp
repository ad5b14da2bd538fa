// Saving the table being edited and loading it again through the table
// chooser, in the real main window on a scratch copy of the program folder:
// "!Save" writes the scene, "&Load Table" draws its picture from the table's
// own cue camera, a press on the picture loads the saved table, Shift+Esc
// makes it ready for play, and a new window on the same data folder starts
// on it. With FELTMARK_SHOTS set to a folder the chooser's picture and the
// reloaded table in play are saved there (table_chooser.png,
// table_reloaded_in_play.png), for a person to look at.
#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QLineEdit>
#include <QTemporaryDir>

#include "editor/table_files.h"
#include "foundation/foundation_state.h"
#include "physics/table_in_play.h"
#include "rules/modes.h"
#include "shell/main_loop.h"
#include "scene/cls_scene.h"
#include "shell/table_chooser.h"
#include "shell/table_thumbnail.h"
#include "table_thumbnail_press.h"
#include "program_folder_copy.h"
#include "window_picture_fixture.h"

namespace {

class TableFilesPictureTest : public WindowPictureTest {
protected:
    // A copy of the build's program folder (ending in "/").
    QString CopyProgramFolder() { return CopyBuiltProgramFolder(copy_.path()); }
    static TableChooser* OpenChooser() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* c = qobject_cast<TableChooser*>(w); c && c->isVisible() && !c->Unloaded()) return c;
        return nullptr;
    }

private:
    QTemporaryDir copy_;
};

TEST_F(TableFilesPictureTest, SavedTableIsDrawnInTheChooserAndLoadsAgain) {
    const QString program = CopyProgramFolder();
    {
        Holder holder({QStringLiteral("/p=") + program}, ProgramDir());
        Start(holder, 2);
        ShiftEscape(holder);
        HideBoxes();
        ASSERT_TRUE(holder.EditingTable());
        ASSERT_EQ(Shared().ProgramFolder, program);

        // An edit to find again: the first vertex moved by a known offset.
        clsscene& scene = *InPlay().Scene;
        const Vec3 moved = scene.Data().Vertices[1].Position;
        scene.Data().Vertices[1].Position = {moved.x + 0.125f, moved.y - 0.25f, moved.z};
        const int verts = scene.verts();

        // "!Save" proposes the table last loaded; it is saved as "mytable".
        holder.Item(QStringLiteral("MnuSaveDesign"))->trigger();
        TableChooser* chooser = OpenChooser();
        ASSERT_TRUE(chooser);
        EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Save as ...."));
        EXPECT_EQ(chooser->TxtFilename->text(), QStringLiteral("snooker7.scn"));
        chooser->TxtFilename->setText(QStringLiteral("mytable"));
        chooser->BtnGo_Click();
        EXPECT_TRUE(chooser->Unloaded());
        const QString tables = program + QStringLiteral("tables/");
        ASSERT_TRUE(QFile::exists(tables + QStringLiteral("mytable.scn")));
        EXPECT_FALSE(QFile::exists(tables + QStringLiteral("mytable.bmp")));
        QCoreApplication::processEvents();

        // "&Load Table" draws the missing picture from the saved table.
        holder.Item(QStringLiteral("mnuLoadTable"))->trigger();
        chooser = OpenChooser();
        ASSERT_TRUE(chooser);
        EXPECT_TRUE(holder.EditingTable());
        const QImage picture(tables + QStringLiteral("mytable.bmp"));
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), QSize(128, 128));
        std::set<QRgb> colours;
        for (int y = 0; y < 128; y += 4)
            for (int x = 0; x < 128; x += 4) colours.insert(picture.pixel(x, y));
        EXPECT_GT(colours.size(), 10u) << "a picture of the table, not one colour";
        EXPECT_EQ(InPlay().Scene.get(), &scene) << "the table in play is back after the pictures";
        TableThumbnail* mine = nullptr;
        for (size_t i = 1; i < chooser->Thumb.size(); ++i)
            if (chooser->Thumb[i]->isVisible() && chooser->Thumb[i]->BaseFileName == QStringLiteral("mytable"))
                mine = chooser->Thumb[i];
        ASSERT_TRUE(mine);
        EXPECT_FALSE(mine->thumbnail->Picture().isNull());
        chooser->resize(707, 470);
        QCoreApplication::processEvents();
        Save(chooser->grab().toImage(), "table_chooser.png");

        // A press on the picture loads the saved table with its moved vertex;
        // the editor keeps running on it.
        PressOn(mine);
        EXPECT_TRUE(chooser->Unloaded());
        ASSERT_TRUE(InPlay().Scene);
        EXPECT_EQ(InPlay().Venue, QStringLiteral("mytable.scn"));
        EXPECT_EQ(InPlay().Scene->verts(), verts);
        const Vec3 back = InPlay().Scene->Data().Vertices[1].Position;
        EXPECT_FLOAT_EQ(back.x, moved.x + 0.125f);
        EXPECT_FLOAT_EQ(back.y, moved.y - 0.25f);
        EXPECT_TRUE(holder.EditingTable());
        EXPECT_EQ(Hive().GetValue(QStringLiteral("StartTable"), QString()), QStringLiteral("mytable.scn"));

        // Shift+Esc makes the table of the reloaded scene, ready for the white.
        ShiftEscape(holder);
        HideBoxes();
        EXPECT_FALSE(holder.EditingTable());
        EXPECT_EQ(Modes().mode, kBallInHand);
        const QImage inPlay = Settled(holder);
        Save(inPlay, "table_reloaded_in_play.png");
    }

    // A new window on the same data folder starts on the table last loaded.
    Holder again({QStringLiteral("/p=") + program}, ProgramDir());
    Show(again);
    MainStart(again);
    for (int i = 0; i < 20 && InPlay().Venue != QStringLiteral("mytable.scn"); ++i) {
        again.DoEvents();
        clock.Advance(0.05);
        ASSERT_TRUE(MainPass(again));
    }
    EXPECT_EQ(InPlay().Venue, QStringLiteral("mytable.scn"));
}

}  // namespace

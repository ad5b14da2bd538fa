// Saving the edited table, its set file and the table start-up loads, and
// inserting another scene file into the one being edited.
#include <gtest/gtest.h>

#include <QDir>
#include <QWidget>
#include <QFile>

#include "editor/material_saving.h"
#include "editor/table_files.h"
#include "engine/cls_d3d_engine.h"
#include "engine/view_set.h"
#include "foundation/hive.h"
#include "foundation/strip_extension.h"
#include "physics/table_load_fixture.h"
#include "support/quiet_view_set_host.h"

namespace {

// Checks saving and inserting tables against real files in the tables folder. Each test starts
// with a small table in play and, where it needs files on disk first, writes stubs with Put. It
// then calls the saving or inserting function and looks at which files are left and what they
// hold. SaveConstruction is handed only a folder, a name and a number, so the scene, game type and
// views reach it as shared state that a test sets beforehand. EngineWithViews is called only where
// stored views matter.
class TableFilesTest : public ::testing::Test, protected TableLoadFixture {
protected:
    TableFilesTest() {
        InPlay().Scene = SmallTable();
        QDir().mkpath(TablesFolder());
    }
    ~TableFilesTest() override {
        // The engine and the view set refer to each other. The pointer is cleared and the engine
        // released here, while views, a member destroyed after this body, still exists. Engine is
        // null in tests that never called EngineWithViews.
        if (Engine) Engine->SetViews(nullptr);
        Engine.reset();
    }

    // An engine with n views whose cameras differ by their field of view.
    void EngineWithViews(int16_t n) {
        Engine = std::make_unique<ClsD3dEngine>();
        views = std::make_unique<ClsViewSet>(*Engine, viewHost, viewDrawing);
        views->SetViews(n);
        // Views count from 1, so four of them get 0.25, 0.5, 0.75 and 1.0; a swapped or dropped
        // view shows up as a wrong number after loading.
        for (int16_t i = 1; i <= n; ++i) views->view(i).camera.fov = 0.25f * i;
        Engine->SetViews(views.get());
    }
    QString Put(const QString& file, const QByteArray& bytes = "old") {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The file is closed when f goes out of scope, so the bytes are on disk before the caller
        // goes on.
        f.write(bytes);
        return file;
    }
    static QByteArray Bytes(const QString& file) {
        QFile f(file);
        // A file that cannot be opened gives an empty array, the same as an empty file; comparing
        // with non-empty text therefore also proves that the file exists.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Host and drawing are handed to the view set's constructor, so they stand before it and are
    // destroyed after it.
    QuietViewSetHost viewHost;
    ViewDrawing viewDrawing;
    std::unique_ptr<ClsViewSet> views;
};

TEST_F(TableFilesTest, SavingMakesTheTablesStaleFilesGoAndKeepsTheSetFile) {
    const QString tables = TablesFolder();
    Put(tables + QStringLiteral("mytable.bmp"));
    Put(tables + QStringLiteral("mytable.data"));
    Put(folders.dataFolder + QStringLiteral("mytable.scn"));
    Put(tables + QStringLiteral("mytable.set"), "set");
    // Shares only the extension with the saved table, so it shows that the clean-up goes by the
    // base name.
    Put(tables + QStringLiteral("other.bmp"));
    referee.gameType = 6;
    EngineWithViews(4);
    // The last argument is the view number that comes back below as ThumbViewIndex.
    SaveConstruction(tables, QStringLiteral("mytable.scn"), 2);

    EXPECT_FALSE(QFile::exists(tables + QStringLiteral("mytable.bmp")));
    EXPECT_FALSE(QFile::exists(tables + QStringLiteral("mytable.data")));
    EXPECT_FALSE(QFile::exists(folders.dataFolder + QStringLiteral("mytable.scn")));
    EXPECT_EQ(Bytes(tables + QStringLiteral("mytable.set")), "set");
    EXPECT_TRUE(QFile::exists(tables + QStringLiteral("other.bmp")));

    // Loading into a fresh scene makes the checked values come from the file and not from the
    // scene in play.
    clsscene saved;
    ASSERT_TRUE(saved.Load(tables + QStringLiteral("mytable.scn")));
    EXPECT_EQ(saved.DefaultGameType(), 6);
    EXPECT_EQ(saved.Data().ThumbViewIndex, 2);
    ASSERT_EQ(saved.ViewCount(), 4);
    for (int16_t i = 1; i <= 4; ++i) EXPECT_FLOAT_EQ(saved.GetView(i).fov, 0.25f * i) << "stored view " << i;
    EXPECT_EQ(saved.verts(), InPlay().Scene->verts());
    // The overrides are the physics entries of the tuning table.
    EXPECT_FALSE(saved.Data().Overrides.empty());
}

TEST_F(TableFilesTest, NamesWithAndWithoutDots) {
    // The cut is at the last dot: BaseNameWithDot keeps that dot, StripExtension drops it. With no
    // dot at all BaseNameWithDot gives an empty string, not the whole name.
    EXPECT_EQ(BaseNameWithDot(QStringLiteral("table.old.scn")), QStringLiteral("table.old."));
    EXPECT_EQ(StripExtension(QStringLiteral("table.old.scn")), QStringLiteral("table.old"));
    EXPECT_EQ(BaseNameWithDot(QStringLiteral("table")), QString());
    EXPECT_EQ(BaseNameWithDot(QStringLiteral(".scn")), QStringLiteral("."));
    // A name without a dot: the stale files are "bmp" and "data" themselves.
    const QString tables = TablesFolder();
    Put(tables + QStringLiteral("bmp"));
    SaveConstruction(tables, QStringLiteral("plain"), 0);
    EXPECT_FALSE(QFile::exists(tables + QStringLiteral("bmp")));
    EXPECT_TRUE(QFile::exists(tables + QStringLiteral("plain")));
}

TEST_F(TableFilesTest, SetFileBelongsToTheTableLastLoadedWhateverNameWasSaved) {
    InPlay().Venue = QStringLiteral("snooker7.scn");
    const QString tables = TablesFolder();
    // The set file takes its base name from the second argument, here snooker7.scn, giving
    // snooker7.set.
    SaveSet(*InPlay().Scene, InPlay().Venue);
    EXPECT_TRUE(QFile::exists(tables + QStringLiteral("snooker7.set")));
    // Removed so that its presence further down can only come from the second SaveSet.
    QFile::remove(tables + QStringLiteral("snooker7.set"));

    SaveConstruction(tables, QStringLiteral("mytable.scn"), 0);
    EXPECT_EQ(InPlay().Venue, QStringLiteral("snooker7.scn"));
    SaveSet(*InPlay().Scene, InPlay().Venue);
    EXPECT_TRUE(QFile::exists(tables + QStringLiteral("snooker7.set")));
    EXPECT_FALSE(QFile::exists(tables + QStringLiteral("mytable.set")));

    clsscene back;
    back.ReadSetFile(tables + QStringLiteral("snooker7.set"));
    EXPECT_EQ(back.Data().Overrides.size(), InPlay().Scene->Data().Overrides.size());
}

TEST_F(TableFilesTest, StartTableSetting) {
    SaveTableSetting(QStringLiteral("mytable.scn"));
    // The default is an empty string, so a setting that was not written fails the comparison.
    EXPECT_EQ(Hive().GetValue(QStringLiteral("StartTable"), QString()), QStringLiteral("mytable.scn"));
}

TEST_F(TableFilesTest, InsertClearsTheOldSelectionAndSelectsNothingElse) {
    const QString tables = TablesFolder();
    // The inserted part is another copy of the same small table, which is why the vertex and skin
    // counts must exactly double.
    SmallTable()->save(tables + QStringLiteral("part.scn"), 0, {});
    clsscene& scene = *InPlay().Scene;
    const int before = scene.verts();
    const int skinsBefore = scene.skins();
    // Entries count from 1, and entry 1 belongs to the old scene, so these marks test the clearing
    // of what was selected before the insertion.
    scene.Data().Vertices[1].Selected = true;
    scene.Data().Skins[1].Selected = true;
    scene.Data().Paths[1].Selected = true;

    ASSERT_TRUE(MergeObject(tables, QStringLiteral("part.scn")));
    EXPECT_EQ(scene.verts(), 2 * before);
    EXPECT_EQ(scene.skins(), 2 * skinsBefore);
    EXPECT_FALSE(scene.Data().Vertices[1].Selected);
    EXPECT_FALSE(scene.Data().Skins[1].Selected);
    EXPECT_FALSE(scene.Data().Paths[1].Selected);
    // The inserted file's path is not taken over.
    EXPECT_EQ(scene.Data().PathCount, 1);
}

TEST_F(TableFilesTest, InsertingAMissingOrBrokenFileChangesNothing) {
    const QString tables = TablesFolder();
    Put(tables + QStringLiteral("short.scn"), "tiny");
    clsscene& scene = *InPlay().Scene;
    // The mark has to survive both failed calls, so the old selection may be cleared only once the
    // file has been accepted.
    scene.Data().Vertices[1].Selected = true;
    const int before = scene.verts();
    EXPECT_FALSE(MergeObject(tables, QStringLiteral("gone.scn")));
    EXPECT_FALSE(MergeObject(tables, QStringLiteral("short.scn")));
    EXPECT_EQ(scene.verts(), before);
    EXPECT_TRUE(scene.Data().Vertices[1].Selected);
    // One message for each failed call, in call order.
    ASSERT_EQ(window.plainMessages.size(), 2);
    EXPECT_TRUE(window.plainMessages[0].endsWith(QStringLiteral("gone.scn is missing")));
    EXPECT_TRUE(window.plainMessages[1].contains(QStringLiteral(" is too small - and is probably corrupted")));
}

}  // namespace

/*
 * Runs LoadDesign and the steps around it on a small table saved to a temporary program folder,
 * with a set file beside it. A load resolves the name, resets the physics settings, applies the
 * set file, and then reads the zone tree from its file or builds and stores it. The fixture
 * records outside calls, message boxes and errors, so tests compare their exact order and text.
 * Other tests damage, remove or block files and check what is kept, rebuilt or reported. The last
 * two cover swapping the scene in play with PushTable, PrepForScene and PopTable.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include "foundation/hive.h"
#include "foundation/settings_table.h"
#include "physics/collision/zone_fixture.h"
#include "physics/load_design.h"
#include "platform/system/file_paths.h"
#include "physics/scene_for_play.h"
#include "scene/scene_overrides.h"
#include "table_load_fixture.h"

namespace {

const QString kBuildingPrompt =
    QStringLiteral("This will take a few seconds, it only needs to be done once.");
const QString kBuildingTitle = QStringLiteral("Building table data");

// Writes the scene and set file before each test but no zone file, so the first load in a test has
// to build the tree.
class LoadDesignTest : public ::testing::Test, protected TableLoadFixture {
protected:
    LoadDesignTest() {
        ResetDefaultSettings(true);
        QDir().mkpath(TablesFolder());
        table = SmallTable();
        table->save(TablesFolder() + QStringLiteral("snooker7.scn"), 0, {});
        // The set file gives the table a material of its own and a faster ball.
        clsscene set;
        set.SaveMaterial(QStringLiteral("Baize"), LibraryMaterial(QStringLiteral("Baize")));
        // Fills the set's overrides from the current settings, so MaxV is the one value that
        // differs when the file is applied.
        SetOverrides(set, Settings());
        // Entries count from 1 up to and including OverrideCount.
        for (int i = 1; i <= set.Data().OverrideCount; ++i) {
            SettingEntry& o = set.Data().Overrides[i];
            if (o.key == QLatin1String("MaxV")) o.value = 10;
        }
        // The set file shares the base name snooker7 with the scene, and the load tests below show
        // its values arriving through LoadDesign without being named.
        set.WriteSetFile(TablesFolder() + QStringLiteral("snooker7.set"));
    }

    QByteArray ZoneFileBytes() const {
        return ReadAll(TablesFolder() + QStringLiteral("snooker7.data"));
    }
    // A file that cannot be opened gives an empty array, the same as an empty file, so check
    // existence separately where that matters.
    static QByteArray ReadAll(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Every zone file under the program and data folders.
    QStringList ZoneFiles() const {
        QStringList found;
        // Both roots are searched because a tree goes to the data folder when the tables folder
        // cannot take it.
        for (const QString& root : {folders.programFolder, folders.dataFolder}) {
            QDirIterator it(root, {QStringLiteral("*.data")}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) found << it.next();
        }
        return found;
    }

    std::shared_ptr<clsscene> table;
};

}  // namespace

TEST_F(LoadDesignTest, TableFrameOfATableAlongY) {
    // The scene is put in play directly, so this tests the conversion alone, without files,
    // settings or materials.
    InPlay().Scene = table;
    ConvertConstructionToTable();
    const TableFrame& frame = InPlay().TableFrame;
    EXPECT_TRUE(Vec3Equal(frame.HeadPoint, {0, 1.7f, 0}));
    EXPECT_TRUE(Vec3Equal(frame.FootPoint, {0, -1.7f, 0}));
    // The distance between the two end points: 1.7 - (-1.7) = 3.4.
    EXPECT_FLOAT_EQ(frame.TableLength, 3.4f);
    EXPECT_TRUE(Vec3Equal(frame.TableAxis, {0, 1, 0}));
    EXPECT_TRUE(Vec3Equal(frame.SideAxis, {1, 0, 0}));
    EXPECT_EQ(Table().BaulkPoint.x, 0);
    EXPECT_FLOAT_EQ(Table().BaulkPoint.y, -1.012568f);
    EXPECT_EQ(Table().BaulkPoint.z, 0);
    // Slot 0 is not a pocket, so a size of 3 means two pockets.
    EXPECT_EQ(Table().Pockets.size(), 3u);
    EXPECT_EQ(frame.GuideSegments.size(), 3u);
}

TEST_F(LoadDesignTest, SnookerScnLoadsSnooker7AndBuildsItsZoneFileOnce) {
    Settings()[1].value = 5;   // a player's setting: kept
    Settings()[7].value = 99;  // a physics setting: back to its default
    // The stored level comes back as the last number in the call "SetMenusFromGameType 4 3" below.
    Hive().SetValue(QStringLiteral("Level"), QStringLiteral("3"));

    // The old name, in any case, stands for snooker7.scn. The third argument true adds the calls
    // that set up a game; the second load below leaves it out and they are gone.
    ASSERT_TRUE(LoadDesign(TablesPath(), QStringLiteral("Snooker.SCN"), true));
    EXPECT_EQ(InPlay().Venue, QStringLiteral("snooker7.scn"));
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].prompt, kBuildingPrompt);
    EXPECT_EQ(window.boxes[0].title, kBuildingTitle);
    EXPECT_EQ(window.boxes[0].buttons, 0);
    EXPECT_EQ(window.clearedMessages, QStringList{kBuildingTitle});
    EXPECT_EQ(calls, (QStringList{"ClearTableMarks", "SetGameType 4", "MakeTableMarks 4 0.005",
                                  "Setupballs 4", "SetMenusFromGameType 4 3", "DropTableMesh"}));

    EXPECT_EQ(Settings()[1].value, 5);
    // Three outcomes in one list: entry 1 keeps the player's 5, entry 7 drops from 99 to its
    // default 30, and entry 9 takes the 10 from the set file.
    EXPECT_EQ(Settings()[7].value, 30);
    EXPECT_EQ(Settings()[9].value, 10);
    EXPECT_EQ(ctx.physics.Maxv, 10);
    EXPECT_EQ(ctx.physics.Maxd, 0.25f);
    ASSERT_EQ(ctx.materials.count, 3);
    // The table's own material comes after the two others, in slot 3.
    EXPECT_EQ(ctx.materials.entries[3].name, QStringLiteral("Baize"));

    EXPECT_FLOAT_EQ(InPlay().TableFrame.TableLength, 3.4f);
    EXPECT_EQ(Table().Pockets.size(), 3u);
    // One more than the scene's vertices, because vertices count from 1 and slot 0 is spare.
    EXPECT_EQ(Table().CollisionVertices.size(), static_cast<size_t>(table->verts()) + 1);
    ASSERT_NE(InPlay().Zone, nullptr);
    EXPECT_EQ(InPlay().Zone->PlaneCount(), 1);
    const QByteArray written = ZoneFileBytes();
    // The tree in memory and the stored one must serialise alike, or play would differ between the
    // first load and later ones.
    EXPECT_EQ(ZoneBytes(*InPlay().Zone), written);

    // The next load reads the file without the notice.
    calls.clear();
    window.boxes.clear();
    // Dropped so that the zone checked below can only have come from this load, not from the one
    // before.
    InPlay().Zone.reset();
    ASSERT_TRUE(LoadDesign(TablesPath(), QStringLiteral("snooker7.scn")));
    EXPECT_TRUE(window.boxes.empty());
    EXPECT_EQ(calls, (QStringList{"ClearTableMarks", "DropTableMesh"}));
    ASSERT_NE(InPlay().Zone, nullptr);
    EXPECT_EQ(ZoneBytes(*InPlay().Zone), written);
    EXPECT_EQ(ZoneFileBytes(), written);
}

TEST_F(LoadDesignTest, AMissingSceneFileChangesNothingAndWritesNothing) {
    ASSERT_TRUE(LoadDesign(TablesPath(), QStringLiteral("snooker7.scn"), true));
    // Removed so that the search for zone files at the end would find any the failed load wrote.
    QFile::remove(TablesFolder() + QStringLiteral("snooker7.data"));
    Settings()[7].value = 99;
    const std::shared_ptr<clsscene> scene = InPlay().Scene;
    const ClsZone* zone = InPlay().Zone.get();
    const int32_t materials = ctx.materials.count;
    // Seven is not what the table gives (3), so a conversion that ran again before the failure
    // would show. The 99 in the settings serves the same way.
    Table().Pockets.resize(7);
    calls.clear();
    window.boxes.clear();

    EXPECT_FALSE(LoadDesign(TablesPath(), QStringLiteral("elsewhere.scn"), true));
    EXPECT_EQ(Settings()[7].value, 99);
    EXPECT_EQ(InPlay().Scene, scene);
    // Compares addresses: the same zone object has to stay in play, not an equal one built again.
    EXPECT_EQ(InPlay().Zone.get(), zone);
    EXPECT_EQ(InPlay().Venue, QStringLiteral("snooker7.scn"));
    EXPECT_EQ(ctx.materials.count, materials);
    EXPECT_EQ(Table().Pockets.size(), 7u);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(ZoneFiles().isEmpty());
    // The player is told, as when a scene file cannot be found.
    ASSERT_EQ(window.plainMessages.size(), 1);
    EXPECT_TRUE(window.plainMessages[0].endsWith(QStringLiteral("elsewhere.scn is missing")));
}

TEST_F(LoadDesignTest, ABrokenSceneFileLeavesNoZoneFileBehind) {
    // A broken scene plays as an empty table for now, but its empty tree must
    // not be stored: once the file is replaced it would be trusted.
    const QByteArray whole = ReadAll(TablesFolder() + QStringLiteral("snooker7.scn"));
    // Half of the file is still there to be opened, so this takes another path than a missing
    // file: the load returns true and leaves a zone in play.
    folders.WriteProgramFile(QStringLiteral("tables/snooker7.scn"), whole.left(whole.size() / 2));
    EXPECT_TRUE(LoadDesign(TablesPath(), QStringLiteral("snooker7.scn"), true));
    EXPECT_TRUE(ZoneFiles().isEmpty());
    ASSERT_NE(InPlay().Zone, nullptr);

    folders.WriteProgramFile(QStringLiteral("tables/snooker7.scn"), whole);
    ASSERT_TRUE(LoadDesign(TablesPath(), QStringLiteral("snooker7.scn"), true));
    // With no stored tree in the way, the whole file is read and its own tree is built and kept.
    EXPECT_EQ(ZoneFiles().size(), 1);
    EXPECT_EQ(ZoneBytes(*InPlay().Zone), ZoneFileBytes());
    EXPECT_GT(ZoneFileBytes().size(), 30);  // the real tree, not the empty one
}

TEST_F(LoadDesignTest, NamesThatAreNotBareFileNamesLoadNothing) {
    // A valid scene outside the tables folder, so the relative names below lead to a real file.
    // They have to fail because of the name, not because nothing is there.
    folders.WriteProgramFile(QStringLiteral("elsewhere/snooker7.scn"),
                             ReadAll(TablesFolder() + "snooker7.scn"));
    for (const QString& name : {QStringLiteral("../elsewhere/snooker7.scn"),
                                QStringLiteral("..\\elsewhere\\snooker7.scn"),
                                QStringLiteral("sub/snooker7.scn"), QStringLiteral(".."), QString(),
                                QStringLiteral("snooker7.scn") + QChar(0) + QStringLiteral("x")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(LoadDesign(TablesPath(), name, true));
    }
    // Nothing was loaded earlier in this test, so a null scene shows that none of the names got as
    // far as putting one in play.
    EXPECT_EQ(InPlay().Scene, nullptr);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(ZoneFiles().isEmpty());
}

TEST_F(LoadDesignTest, ADamagedZoneFileIsBuiltAgain) {
    ASSERT_TRUE(LoadDesign(TablesPath(), QStringLiteral("snooker7.scn")));
    const QByteArray sound = ZoneFileBytes();
    // Three bytes short, two bytes too long, and empty. The long one matters because its beginning
    // is a complete tree, so reading without checking for the end would accept it.
    for (const QByteArray& damaged : {sound.chopped(3), sound + QByteArray(2, 0), QByteArray()}) {
        folders.WriteProgramFile(QStringLiteral("tables/snooker7.data"), damaged);
        window.boxes.clear();
        ASSERT_TRUE(LoadDesign(TablesPath(), QStringLiteral("snooker7.scn")));
        // The notice appears only when a tree is built, so one box shows that the damaged file was
        // turned down and not read.
        EXPECT_EQ(window.boxes.size(), 1u);
        EXPECT_EQ(ZoneFileBytes(), sound);
        EXPECT_EQ(ZoneBytes(*InPlay().Zone), sound);
    }
}

TEST_F(LoadDesignTest, AReadOnlyTablesFolderKeepsTheTreeInTheDataFolder) {
    // A folder with the file's name blocks writing whatever rights the test runs with, which
    // taking away write permission would not do for an administrator.
    QDir().mkpath(TablesFolder() + QStringLiteral("snooker7.data"));  // the file cannot go there
    ASSERT_TRUE(LoadDesign(TablesPath(), QStringLiteral("snooker7.scn")));
    const QStringList copies =
        QDir(folders.dataFolder + QStringLiteral("zones")).entryList(QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    // The copy's name goes on after the dash, so the test takes it from the folder listing instead
    // of assuming it.
    EXPECT_TRUE(copies[0].startsWith(QStringLiteral("snooker7-")));

    window.boxes.clear();
    ASSERT_TRUE(LoadDesign(TablesPath(), QStringLiteral("snooker7.scn")));
    // No notice the second time: the copy in the data folder is found and read although the place
    // beside the scene is still blocked.
    EXPECT_TRUE(window.boxes.empty());
    EXPECT_EQ(ZoneBytes(*InPlay().Zone),
              ReadAll(folders.dataFolder + QStringLiteral("zones/") + copies[0]));
}

TEST_F(LoadDesignTest, AFailingStepIsReportedAndLeftAsFarAsItGot) {
    // Takes away a file the load needs partway through, after the settings have been reset and
    // before the scene is in play.
    QFile::remove(folders.programFolder + QStringLiteral("materials.dat"));
    Settings()[7].value = 99;
    EXPECT_FALSE(LoadDesign(TablesPath(), QStringLiteral("snooker7.scn")));
    const QString materials = folders.programFolder + QStringLiteral("materials.dat");
    // The error form gets the step and routine as well as the path; the message to the player
    // below has the cause without them, with the path in forward slashes.
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("File not found: ") + materials +
                                         QStringLiteral(" at 5 in Loaddesign ") + TablesPath() +
                                         QStringLiteral("snooker7.scn")))
        << ErrorFormText().toStdString();
    EXPECT_EQ(window.plainMessages,
              QStringList{QStringLiteral("Feltmark: ") + platform::ToSlashes(TablesPath()) +
                          QStringLiteral("snooker7.scn could not be loaded: File not found: ") + materials});
    // Steps done before the failure are not undone: 99 has already become 30 and the pockets hold
    // slot 0 only, while the scene was never set.
    EXPECT_EQ(Settings()[7].value, 30);
    EXPECT_EQ(Table().Pockets.size(), 1u);
    EXPECT_EQ(InPlay().Scene, nullptr);
}

TEST_F(LoadDesignTest, PrepForSceneMakesAnotherSceneCurrentAndPopTableRestoresTheTable) {
    // The table in play: a snooker game on a table with a material of its own.
    table->SaveMaterial(QStringLiteral("Baize"), LibraryMaterial(QStringLiteral("Baize")));
    InPlay().Scene = table;
    // Game type 2 comes back as "Setupballs 2" after PopTable, while the other scene is set up
    // with 4, so the recorded calls tell whose game is in use.
    referee.gameType = 2;
    PushTable();
    EXPECT_EQ(calls, QStringList{"KeepTableMesh"});

    // A pool table, longer, for a thumbnail in view 5.
    auto other = SmallTable();
    other->Data().Vertices[other->headvert()].Position = {0, 2, 0};
    // An extra vertex gives the two scenes different counts. The counts appear in the recorded
    // calls, so they show which scene each mesh or light step worked on.
    other->addvert({9, 9, 9});
    other->SaveMaterial(QStringLiteral("Chalk"), LibraryMaterial(QStringLiteral("Chalk")));
    const QString n = QString::number(other->verts());
    calls.clear();
    PrepForScene(other, 5);
    EXPECT_EQ(calls, (QStringList{"BuildTableMesh " + n, "ClearTableMarks", "Setupballs 4",
                                  "MakeTableMarks 4 0.005", "makeStripesAndSpots 256",
                                  "Imposterballs 5 " + n}));
    EXPECT_EQ(InPlay().Scene, other);
    // The head vertex was moved from 1.7 to 2, so the length is 2 + 1.7 = 3.7.
    EXPECT_FLOAT_EQ(InPlay().TableFrame.TableLength, 3.7f);
    // Still 3, not 4: the other scene's material replaces Baize in slot 3 instead of being added
    // after it.
    ASSERT_EQ(ctx.materials.count, 3);
    EXPECT_EQ(ctx.materials.entries[3].name, QStringLiteral("Chalk"));

    // A snooker table needs no pool ball faces.
    other->DefaultGameType(1);
    calls.clear();
    PrepForScene(other, 5);
    EXPECT_FALSE(calls.contains("makeStripesAndSpots 256"));

    const QString m = QString::number(table->verts());
    calls.clear();
    PopTable();
    // The order is part of the check: the kept mesh returns before the lights are applied to it,
    // and the balls are set up both before and after the marks.
    EXPECT_EQ(calls, (QStringList{"RestoreTableMesh", "ApplyAllLights " + m, "Setupballs 2",
                                  "MakeTableMarks 2 0.005", "Setupballs 2", "FindView 3",
                                  "Imposterballs 2 " + m}));
    EXPECT_EQ(InPlay().Scene, table);
    // PushTable recorded just the mesh call, yet the frame and materials must match the first
    // table again, not the 3.7 m one with Chalk.
    EXPECT_FLOAT_EQ(InPlay().TableFrame.TableLength, 3.4f);
    ASSERT_EQ(ctx.materials.count, 3);
    EXPECT_EQ(ctx.materials.entries[3].name, QStringLiteral("Baize"));
}

TEST_F(LoadDesignTest, PopTableWithNothingKeptRaises) {
    // A scene is in play but PushTable was never called, so the error comes from the missing kept
    // table.
    InPlay().Scene = table;
    try {
        PopTable();
        // Reached only if PopTable returns normally. Without it a silent return would pass, since
        // the check on the number sits in the handler.
        FAIL() << "no error";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.Number(), 91);
    }
}

/*
 * Tests how a zone tree is stored for a table scene file and found again. WriteStoredZones puts
 * the tree beside the scene or, when that place is blocked, in the data folder's zones directory
 * under a name made from the scene's size and time. ReadStoredZones looks for what was written and
 * gives back a null pointer when nothing usable is there. The fixture sets up scene files, a table
 * and its zone tree; the tests then compare names, trees read back and error numbers.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "collision_fixture.h"
#include "foundation/log.h"
#include "physics/collision/zone_file.h"
#include "support/test_folders.h"
#include "zone_fixture.h"

namespace {

class ZoneFileTest : public ::testing::Test {
protected:
    // The two lengths matter: they reappear in the copy names, as in t-200-... and other-300-....
    ZoneFileTest() {
        tables = folders.programFolder + QStringLiteral("tables/");
        folders.WriteProgramFile(QStringLiteral("tables/t.scn"), QByteArray(200, 'x'));
        folders.WriteProgramFile(QStringLiteral("tables/other.scn"), QByteArray(300, 'y'));
        table = EmptyTable();
        // Triangle m takes vertices 3m-2 to 3m and material m, so a tree read back with triangles
        // swapped fails the material comparison. The last one reaches 2.25, well inside the box of
        // 4.
        for (int m = 1; m <= 22; ++m) AddSmallTriangle(table, 0.1f * m, 0.1f * m, 0.05f, m);
        zone = BuildZones(table, Box({0, 0, 0}, {4, 4, 0}));
    }

    // The program's own form of the tables folder.
    QString TablesPath() const { return folders.programFolder + QStringLiteral("tables\\"); }

    // Stops the table's folder from taking its zone file.
    void BlockBesideFile(const QString& base) {
        // A directory already holding the name t.data keeps a file of that name from being
        // created, without touching permissions.
        QDir().mkpath(tables + base + QStringLiteral(".data"));
    }

    // Bare file names in name order; empty also while the zones directory does not exist.
    QStringList Copies() const {
        return QDir(folders.dataFolder + QStringLiteral("zones"))
            .entryList(QDir::Files, QDir::Name);
    }

    TestFolders folders;
    QString tables;
    TableState table;
    std::unique_ptr<ClsZone> zone;
};

}  // namespace

TEST_F(ZoneFileTest, TheZoneFileSitsBesideTheTableUnderItsBaseName) {
    // The path goes in with a backslash and comes out with forward slashes.
    EXPECT_EQ(ZoneFileName(TablesPath(), QStringLiteral("t.scn")),
              tables + QStringLiteral("t.data"));
    // Just the last extension is replaced, so a.b.scn keeps its inner dot.
    EXPECT_EQ(ZoneFileName(TablesPath(), QStringLiteral("a.b.scn")),
              tables + QStringLiteral("a.b.data"));
    EXPECT_EQ(ZoneFileName(TablesPath(), QStringLiteral("plain")),
              tables + QStringLiteral("plain.data"));
    // Written after the checks above, which expect the lower-case default; from here an existing
    // file's own spelling wins.
    folders.WriteProgramFile(QStringLiteral("tables/T.DATA"), QByteArray(30, 0));
    EXPECT_EQ(ZoneFileName(TablesPath(), QStringLiteral("t.scn")),
              tables + QStringLiteral("T.DATA"));
}

TEST_F(ZoneFileTest, StoredZonesReadBackFromBesideTheTable) {
    EXPECT_EQ(ReadStoredZones(TablesPath(), QStringLiteral("t.scn"), table), nullptr);
    const QString written = WriteStoredZones(TablesPath(), QStringLiteral("t.scn"), *zone);
    EXPECT_EQ(written, tables + QStringLiteral("t.data"));
    EXPECT_TRUE(Copies().isEmpty());
    const auto read = ReadStoredZones(TablesPath(), QStringLiteral("t.scn"), table);
    ASSERT_NE(read, nullptr);
    ExpectSameZone(*zone, *read);
}

TEST_F(ZoneFileTest, AReadOnlyTableFolderGetsACopyNamedAfterTheTablesSizeAndTime) {
    BlockBesideFile(QStringLiteral("t"));
    const QFileInfo scene(tables + QStringLiteral("t.scn"));
    const QString expected =
        QStringLiteral("t-200-%1.data").arg(scene.lastModified().toMSecsSinceEpoch());
    EXPECT_EQ(ZoneCopyName(TablesPath(), QStringLiteral("t.scn")),
              folders.dataFolder + QStringLiteral("zones/") + expected);

    EXPECT_EQ(WriteStoredZones(TablesPath(), QStringLiteral("t.scn"), *zone),
              folders.dataFolder + QStringLiteral("zones/") + expected);
    auto read = ReadStoredZones(TablesPath(), QStringLiteral("t.scn"), table);
    ASSERT_NE(read, nullptr);
    ExpectSameZone(*zone, *read);

    // Another table's copy is its own.
    BlockBesideFile(QStringLiteral("other"));
    WriteStoredZones(TablesPath(), QStringLiteral("other.scn"), *zone);
    ASSERT_EQ(Copies().size(), 2);

    // A changed table does not meet the tree of its older self; the new copy
    // replaces the old one.
    folders.WriteProgramFile(QStringLiteral("tables/t.scn"), QByteArray(201, 'x'));
    // The scene grew from 200 to 201 bytes, so the name looked up differs even if the clock gives
    // both writes the same time.
    EXPECT_EQ(ReadStoredZones(TablesPath(), QStringLiteral("t.scn"), table), nullptr);
    const QString newer = WriteStoredZones(TablesPath(), QStringLiteral("t.scn"), *zone);
    EXPECT_TRUE(QFileInfo(newer).fileName().startsWith(QStringLiteral("t-201-")));
    EXPECT_EQ(Copies().size(), 2);
    EXPECT_TRUE(Copies().contains(QFileInfo(newer).fileName()));

    // Removing the table's zone file removes the copy too, and nothing of
    // the other table.
    QDir().rmdir(tables + QStringLiteral("t.data"));
    // With the blocking directory gone, this write lands beside the table, so the removal below
    // has a file there to delete.
    WriteStoredZones(TablesPath(), QStringLiteral("t.scn"), *zone);
    ASSERT_TRUE(QFileInfo::exists(tables + QStringLiteral("t.data")));
    RemoveZoneFiles(TablesPath(), QStringLiteral("t.scn"));
    EXPECT_FALSE(QFileInfo::exists(tables + QStringLiteral("t.data")));
    ASSERT_EQ(Copies().size(), 1);
    EXPECT_TRUE(Copies().first().startsWith(QStringLiteral("other-300-")));
}

TEST_F(ZoneFileTest, DamagedZoneFilesAreRefused) {
    const QString file = tables + QStringLiteral("t.data");
    const QByteArray sound = ZoneBytes(*zone);
    TableState fewer = table;
    // Leaves vertices 0 to 9, enough for the first three triangles; the fourth needs 10 to 12.
    fewer.CollisionVertices.resize(10);
    struct Case {
        const char* name;
        QByteArray bytes;
        const TableState* vertices;
        int error;
    };
    // The sound case shows that the bytes and table agree, so each later error comes from the one
    // thing changed.
    const std::vector<Case> cases = {
        {"sound", sound, &table, 0},
        {"ends early", sound.chopped(2), &table, 62},
        {"bytes left over", sound + QByteArray(1, 0), &table, 321},
        {"corner beyond the vertices", sound, &fewer, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folders.WriteProgramFile(QStringLiteral("tables/t.data"), c.bytes);
        // The direct read raises the error, while ReadStoredZones on the same file turns it into a
        // null result.
        EXPECT_EQ(ErrorNumber([&] { ReadZoneFile(file, *c.vertices); }), c.error);
        const auto stored = ReadStoredZones(TablesPath(), QStringLiteral("t.scn"), *c.vertices);
        EXPECT_EQ(stored == nullptr, c.error != 0);
    }
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("Damaged zone file ")));
    // The last case left its file here, and it must go before the missing-file error can be seen.
    QFile::remove(file);
    EXPECT_EQ(ErrorNumber([&] { ReadZoneFile(file, table); }), 53);
}

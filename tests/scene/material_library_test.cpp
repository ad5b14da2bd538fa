/*
 * Tests the material library: its file, its lookups by name, merging a scene's materials into it
 * and completing texture names. Element 0 is a real entry in memory and on disk but lies outside
 * the count, so a library with count n holds n + 1 entries. The library is installed globally for
 * the load, save and find functions, while the scene functions are handed their entries directly.
 */
#include <gtest/gtest.h>

#include <QtEndian>

#include "foundation/log.h"
#include "platform/system/program_error.h"
#include "scene/material_library.h"
#include "scene_fixture.h"
#include "support/test_folders.h"

namespace {

class MaterialLibraryTest : public ::testing::Test {
protected:
    // The library has to be installed before any load or save, and the log is emptied so that
    // reports counted in a test are its own.
    void SetUp() override {
        InstallMaterialLibrary(&library);
        ResetLogForTests();
    }
    // Removes the global pointer before the fixture's library is destroyed.
    void TearDown() override {
        InstallMaterialLibrary(nullptr);
        ResetLogForTests();
    }

    // Writes materials.dat holding the given elements 0..n.
    void WriteLibraryFile(const std::vector<Material>& elements) {
        RecordWriter w;
        // The file starts with the highest index, not the number of elements: three elements are
        // written as 2.
        w.Long(static_cast<int32_t>(elements.size()) - 1);
        for (const Material& m : elements) WriteMaterial(w, m);
        folders.WriteProgramFile(QStringLiteral("materials.dat"), w.Data());
    }

    TestFolders folders;
    MaterialLibrary library;
};

TEST_F(MaterialLibraryTest, MaterialsDatRoundTrip) {
    Material empty;
    empty.name = QStringLiteral("element zero");
    WriteLibraryFile({empty, NamedMaterial(QStringLiteral("Cushion")), NamedMaterial(QStringLiteral("Felt"))});
    // Kept to show that loading and saving again gives the same file byte for byte.
    const QByteArray bytes = ReadBytes(MaterialsFileName());

    loadmaterials();
    EXPECT_EQ(library.count, 2);
    ASSERT_EQ(library.entries.size(), 3u);
    EXPECT_EQ(library.entries[0].name, QStringLiteral("element zero"));
    EXPECT_EQ(library.entries[2].name, QStringLiteral("Felt"));
    EXPECT_EQ(library.entries[2].ambient, 0.4f);
    EXPECT_TRUE(library.entries[2].invisible2d);

    SaveMaterials();
    EXPECT_EQ(ReadBytes(MaterialsFileName()), bytes);

    // One material in a file is 46 bytes plus its two texts.
    EXPECT_EQ(bytes.size(), 4 + 3 * 46 + 12 + (7 + 13) + (4 + 13));
}

TEST_F(MaterialLibraryTest, EmptyLibraryStillHoldsElementZero) {
    // The count decides what is saved, not the size of the vector. The three spare entries are
    // dropped from memory as well, leaving element zero.
    library.entries.resize(4);
    library.count = 0;
    SaveMaterials();
    const QByteArray bytes = ReadBytes(MaterialsFileName());
    EXPECT_EQ(bytes.size(), 4 + 46);
    EXPECT_EQ(qFromLittleEndian<int32_t>(bytes.constData()), 0);
    EXPECT_EQ(library.entries.size(), 1u);

    // A wrong count is set first, so the 0 expected below must come from the file.
    library.count = 5;
    loadmaterials();
    EXPECT_EQ(library.count, 0);
    EXPECT_EQ(library.entries.size(), 1u);
}

TEST_F(MaterialLibraryTest, SoundIndexOutsideTheTableIsPatched) {
    std::vector<Material> elements(4);
    // 21 is just past the last valid index and -1 just before the first, so both become 0. 20 is
    // the last valid one and stays, which leaves two reports.
    elements[1].sound = 21;
    elements[2].sound = 20;
    elements[3].sound = -1;
    WriteLibraryFile(elements);

    loadmaterials();
    EXPECT_EQ(library.entries[1].sound, 0);
    EXPECT_EQ(library.entries[2].sound, 20);
    EXPECT_EQ(library.entries[3].sound, 0);
    EXPECT_EQ(ErrorFormText().count(QStringLiteral("Patched sound index")), 2);
}

TEST_F(MaterialLibraryTest, MissingOrShortFileFailsAndKeepsTheLibrary) {
    library.entries = {Material{}, NamedMaterial(QStringLiteral("Keep"))};
    library.count = 1;
    // No library file has been written yet, so this is the missing-file case.
    EXPECT_THROW(loadmaterials(), ProgramError);

    WriteLibraryFile({Material{}, NamedMaterial(QStringLiteral("Cut"))});
    // Only the last byte is cut off, so the load fails after nearly everything has been read. The
    // old library must survive, which means entries cannot be replaced one by one while reading.
    WriteBytes(MaterialsFileName(), ReadBytes(MaterialsFileName()).chopped(1));
    EXPECT_THROW(loadmaterials(), ProgramError);
    EXPECT_EQ(library.count, 1);
    EXPECT_EQ(library.entries[1].name, QStringLiteral("Keep"));
}

TEST_F(MaterialLibraryTest, FindMaterialTrimsOnlyTheNameAskedFor) {
    library.entries = {Material{}, NamedMaterial(QStringLiteral("Cushion ")),
                       NamedMaterial(QStringLiteral("Mahogany"))};
    library.count = 2;
    // Case and the spaces around the asked name are ignored.
    EXPECT_EQ(FindMaterial(QStringLiteral("  mahogany ")), 2);
    // The stored name ends in a space that is not trimmed, so it does not match. The result for a
    // name not found is 0, the index of element zero.
    EXPECT_EQ(FindMaterial(QStringLiteral("Cushion")), 0);
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("Couldnt locate material Cushion")));
}

TEST_F(MaterialLibraryTest, MergeMaterialsReplacesByNameAndAppendsTheRest) {
    library.entries = {Material{}, NamedMaterial(QStringLiteral("Cushion ")),
                       NamedMaterial(QStringLiteral("Leather"))};
    library.count = 2;
    clsscene scene;
    Material cushion = NamedMaterial(QStringLiteral("cushion"));
    cushion.bounce = 0.5f;
    scene.SaveMaterial(QStringLiteral("cushion"), cushion);
    scene.SaveMaterial(QStringLiteral("Slate"), NamedMaterial(QStringLiteral("Slate")));
    scene.SaveMaterial(QStringLiteral("Wool"), NamedMaterial(QStringLiteral("Wool")));

    // Here the stored name is trimmed too, so cushion replaces the entry with the trailing space
    // and keeps index 1. Leather is not in the scene and stays at 2, and the two new materials
    // follow as 3 and 4.
    scene.MergeMaterials(library.entries, library.count);
    EXPECT_EQ(library.count, 4);
    ASSERT_EQ(library.entries.size(), 5u);
    EXPECT_EQ(library.entries[1].name, QStringLiteral("cushion"));
    EXPECT_EQ(library.entries[1].bounce, 0.5f);
    EXPECT_EQ(library.entries[2].name, QStringLiteral("Leather"));
    EXPECT_EQ(library.entries[3].name, QStringLiteral("Slate"));
    EXPECT_EQ(library.entries[4].name, QStringLiteral("Wool"));
}

TEST_F(MaterialLibraryTest, SaveMaterialReplacesTheSameNameOrAppends) {
    clsscene scene;
    scene.SaveMaterial(QStringLiteral("Felt"), NamedMaterial(QStringLiteral("Felt")));
    Material blue = NamedMaterial(QStringLiteral("Felt"));
    blue.blue = 1;
    // Matches Felt despite its case and spaces, so the entry is replaced and the count ends at 2,
    // not 3.
    scene.SaveMaterial(QStringLiteral(" FELT "), blue);
    scene.SaveMaterial(QStringLiteral("Wood"), NamedMaterial(QStringLiteral("Wood")));
    const SceneRecord r = scene.GetSceneData();
    EXPECT_EQ(r.MaterialCount, 2);
    EXPECT_EQ(r.Materials.size(), 3u);
    EXPECT_EQ(r.Materials[1].blue, 1.0f);
    EXPECT_EQ(r.Materials[2].name, QStringLiteral("Wood"));
}

TEST_F(MaterialLibraryTest, ResolveTextureFilesCompletesNamesAndClampsDrag) {
    folders.WriteProgramFile(QStringLiteral("pics/felt.png"), "png");
    folders.WriteProgramFile(QStringLiteral("pics/wood.jpg"), "jpg");
    folders.WriteProgramFile(QStringLiteral("pics/wood.png"), "png");
    folders.WriteProgramFile(QStringLiteral("pics/cloth.png"), "png");
    folders.WriteProgramFile(QStringLiteral("cloth"), "a file of that very name");

    struct Case {
        QString texture;
        int16_t drag;
        QString resolved;
        int16_t clamped;
    };
    // A drag above 100 becomes 0 rather than 100. For wood both pictures exist and the jpg is
    // taken before the png. Cloth is left alone because a file of exactly that name exists, and
    // stone because nothing matches it.
    const Case cases[] = {
        {QStringLiteral("felt"), 101, QStringLiteral("pics\\felt.png"), 0},
        {QStringLiteral("wood"), 100, QStringLiteral("pics\\wood.jpg"), 100},
        {QStringLiteral("cloth"), 0, QStringLiteral("cloth"), 0},
        {QStringLiteral("stone"), 5, QStringLiteral("stone"), 5},
    };
    // Starts with element zero, so case i ends up at entries[i + 1].
    std::vector<Material> entries(1);
    for (const Case& c : cases) {
        Material m;
        m.texture = c.texture;
        m.drag = c.drag;
        entries.push_back(m);
    }
    clsscene::ResolveTextureFiles(entries);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].texture.toStdString());
        EXPECT_EQ(entries[i + 1].texture, cases[i].resolved);
        EXPECT_EQ(entries[i + 1].drag, cases[i].clamped);
    }
}

}  // namespace

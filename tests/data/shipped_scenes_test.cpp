// The material library and the part scenes the build writes: every material
// the program names is there with a usable sound and an existing texture;
// the light markers and plant parts load whole, face properly and the stalk
// carries the buds that let a plant grow on.
#include <gtest/gtest.h>

#include <QFile>

#include "scene/cls_scene.h"
#include "scene/material_library.h"
#include "scene/scene_arrays.h"
#include "support/test_folders.h"

namespace {

const QString kBuiltDataFolder = QStringLiteral(FELTMARK_BUILT_DATA_DIR);

TEST(ShippedMaterials, EveryNamedMaterialIsThereWithItsSoundAndTexture) {
    TestFolders folders;
    ASSERT_TRUE(QFile::copy(kBuiltDataFolder + QStringLiteral("/materials.dat"),
                            folders.programFolder + QStringLiteral("materials.dat")));
    MaterialLibrary library;
    InstallMaterialLibrary(&library);
    loadmaterials();
    // Indices the table generator, the editor's tools and the bed use, and the
    // names looked up.
    EXPECT_GE(library.count, 8);
    for (const char* name : {"mahogany", "leather", "Cushion", "glass", "broken"}) {
        SCOPED_TRACE(name);
        EXPECT_GT(FindMaterial(QString::fromLatin1(name)), 0);
    }
    EXPECT_EQ(library.entries[static_cast<size_t>(FindMaterial(QStringLiteral("Cushion")))].name,
              QStringLiteral("Cushion"));
    for (int i = 1; i <= library.count; ++i) {
        const Material& m = library.entries[static_cast<size_t>(i)];
        SCOPED_TRACE(m.name.toStdString());
        EXPECT_GE(m.sound, 0);
        EXPECT_LE(m.sound, 20);
        EXPECT_GE(m.drag, 0);
        EXPECT_LE(m.drag, 100);
        EXPECT_GT(m.bounce, 0);
        EXPECT_LT(m.bounce, 1);
        EXPECT_GT(m.alpha, 0);
        if (!m.texture.isEmpty()) {
            EXPECT_TRUE(QFile::exists(kBuiltDataFolder + QStringLiteral("/") +
                                      QString(m.texture).replace(QLatin1Char('\\'), QLatin1Char('/'))));
        }
    }
    // The bed takes no speed from a rolling ball.
    EXPECT_EQ(library.entries[1].drag, 0);
    InstallMaterialLibrary(nullptr);
}

struct PartCase {
    const char* file;
    int buds;
};

TEST(ShippedScenes, LightMarkersAndPlantPartsLoadWholeAndFaceOutward) {
    TestFolders folders;
    const PartCase cases[] = {
        {"lights/PointLight.scn", 0}, {"lights/SpotLight.scn", 0}, {"lights/DirectionalLight.scn", 0},
        {"tables/stalk.scn", 2},      {"tables/leaf.scn", 0},
    };
    for (const PartCase& c : cases) {
        SCOPED_TRACE(c.file);
        clsscene scene;
        ASSERT_TRUE(scene.Load(kBuiltDataFolder + QStringLiteral("/") + QString::fromLatin1(c.file)));
        ASSERT_GT(scene.skins(), 0);
        EXPECT_EQ(scene.Data().BudCount, c.buds);
        EXPECT_EQ(scene.Data().PathCount, 0);
        scene.UpdateSkins(true);
        for (int si = 1; si <= scene.skins(); ++si) EXPECT_FALSE(At(scene.Data().Skins, si).Degenerate) << si;
        // Within a unit's reach of the origin: the marker is drawn a fifth of
        // its size at the light, the part scaled at the bud.
        for (int v = 1; v <= scene.verts(); ++v) EXPECT_LE(Vec3Length(scene.GetVertexPosition(v)), 1.01f) << v;
    }
}

}  // namespace

// The editor's light models: one mesh per light type from the lights
// folder, and a model whose file is missing.
#include <gtest/gtest.h>

#include <QDir>

#include "editor/light_models.h"
#include "engine/gl_engine_fixture.h"
#include "platform/gfx/d3dx_mesh.h"
#include "scene/cls_scene.h"

namespace {

// Checks that each light type ends up with the mesh read from its own scene file, loaded on the GL
// engine. The one test writes small scenes that differ in triangle count, lets the loader read
// them and compares the face count in each type's slot. One loader serves all the cases, so a
// later load also has to replace what an earlier one left.
class LightModelsTest : public engine_test::GlEngineTest {
protected:
    // A model of so many triangles, one strip in material 2.
    void WriteModel(const QString& name, int triangles) {
        clsscene scene;
        scene.Addskin(2, false, 0);
        // A strip of n triangles takes n + 2 vertices. They zigzag in pairs: i = 0 to 3 gives x =
        // 0, 0, 0.1, 0.1 and y = 0, 1, 0, 1.
        for (int i = 0; i < triangles + 2; ++i) {
            const int16_t v = static_cast<int16_t>(scene.addvert(Vec3{0.1f * float(i / 2), float(i % 2), 0}));
            scene.Continueskin(v, Vec2{float(i), 0}, Vec3{});
        }
        scene.UpdateSkins(true);
        QDir().mkpath(folders.programFolder + QStringLiteral("lights"));
        scene.save(folders.programFolder + QStringLiteral("lights/") + name, 0, {}, true);
    }
    int Faces(int type) {
        const auto& mesh = models().LightModel[size_t(type)].mesh;
        return mesh ? mesh->GetNumFaces() : 0;
    }

    void SetUp() override {
        GlEngineTest::SetUp();
        // The base SetUp has to come first, since the engine is dereferenced here.
        loader = std::make_unique<EditorLightModels>(*engine);
    }

    std::unique_ptr<EditorLightModels> loader;
    EditorLightModels& models() { return *loader; }
};

TEST_F(LightModelsTest, EachTypeGetsTheMeshOfItsFile) {
    struct Case {
        bool point, spot, directional;
        std::array<int, 3> faces;
    };
    // A missing file leaves the scratch scene as it was: the model before it again.
    for (const Case& c : {Case{true, true, true, {1, 2, 3}}, Case{true, false, true, {1, 1, 3}},
                          Case{false, true, false, {0, 2, 2}}}) {
        SCOPED_TRACE(testing::Message() << c.point << c.spot << c.directional);
        // Files of the previous case would otherwise still be found and hide the missing one.
        QDir(folders.programFolder + QStringLiteral("lights")).removeRecursively();
        if (c.point) WriteModel(QStringLiteral("PointLight.scn"), 1);
        if (c.spot) WriteModel(QStringLiteral("SpotLight.scn"), 2);
        if (c.directional) WriteModel(QStringLiteral("DirectionalLight.scn"), 3);
        models().LoadLightModels();
        EXPECT_EQ((std::array{Faces(1), Faces(2), Faces(3)}), c.faces);
        for (int type = 1; type <= 3; ++type) {
            const std::vector<bool>& used = models().LightModel[size_t(type)].MaterialInUse;
            ASSERT_EQ(used.size(), 5001u);
            // Material 2 is marked exactly where a mesh was loaded; faces counts from 0, types
            // from 1.
            EXPECT_EQ(used[2], c.faces[size_t(type - 1)] != 0);
        }
    }
    EXPECT_TRUE(models().LightModel[2].file.endsWith(QStringLiteral("lights\\SpotLight.scn")));
}

}  // namespace

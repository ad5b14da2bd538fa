// Texturing skins on a small scene: nudging and scaling every selected
// skin's coordinates, moving and stretching a grabbed skin's coordinates,
// and the texturing matrix laid on a triangle and carried by the tool points.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/cls_grid.h"
#include "editor/texturing.h"
#include "physics/table_load_fixture.h"
#include "platform/system/program_error.h"
#include "scene/scene_arrays.h"

namespace {

class TexturingTest : public ::testing::Test, protected TableLoadFixture {
protected:
    TexturingTest() {
        Grid() = ClsGrid{};
        Texturing() = TexturingFrame{};
        GrabbedTexture() = TextureGrab{};
        // Skins 1 and 2 selected, skin 3 not; coordinates (k, 10 k).
        for (int si = 1; si <= 3; ++si) {
            scene.Addskin(1, false, 0);
            for (const Vec3& p : {Vec3{0, 0, 0}, Vec3{2, 0, 0}, Vec3{0, 2, 0}, Vec3{2, 2, 0}}) {
                const int16_t v = static_cast<int16_t>(scene.addvert(Vec3Add(p, {0, 0, float(si)})));
                const int k = scene.Data().Skins[size_t(si)].VertexCount + 1;
                scene.Continueskin(v, {float(k), 10.0f * k}, {0, 0, 1});
            }
            scene.Data().Skins[size_t(si)].Selected = si != 3;
        }
        scene.UpdateSkins(true);
    }
    ~TexturingTest() override {
        Grid() = ClsGrid{};
        Texturing() = TexturingFrame{};
        GrabbedTexture() = TextureGrab{};
    }
    Vec2 Tc(int si, int k) { return scene.Data().Skins[size_t(si)].TexCoords[size_t(k)]; }

    clsscene scene;
};

TEST_F(TexturingTest, SlideAndScaleEverySelectedSkin) {
    const struct {
        const char* name;
        bool slide;
        Vec2 delta;
        int16_t highlit;
        Vec2 first;  // coordinate 2 of skins 1 and 2, from (2, 20)
    } cases[] = {
        {"slide v up by 0.01", true, {0, 0.01f}, 0, {2, 20.01f}},
        {"slide u", true, {0.01f, 0}, 0, {2.01f, 20}},
        {"mirror u about 0", false, {-1, 1}, 0, {-2, 20}},
        // Vertex 2 lies at (2, 0): u mirrored about 2, v about 0.
        {"mirror about the highlit vertex", false, {-1, -1}, 2, {2, -20}},
        {"scale about a vertex at (0, 2)", false, {2, 2}, 3, {4, 38}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int si = 1; si <= 3; ++si) scene.Data().Skins[size_t(si)].TexCoords[2] = {2, 20};
        scene.Data().Highlight.vertex = c.highlit;
        if (c.slide) {
            SlideTexture(scene, c.delta);
        } else {
            ScaleTexture(scene, c.delta);
        }
        for (int si = 1; si <= 2; ++si) {
            EXPECT_FLOAT_EQ(Tc(si, 2).x, c.first.x);
            EXPECT_FLOAT_EQ(Tc(si, 2).y, c.first.y);
        }
        EXPECT_EQ(Tc(3, 2).x, 2);
        EXPECT_EQ(Tc(3, 2).y, 20);
    }
}

TEST_F(TexturingTest, MoveAndStretchWorkFromTheGrabCopy) {
    GrabTexture(scene, 3);
    const struct {
        const char* name;
        bool move;
        Vec3 delta;
        Vec2 second;  // coordinate 2, grabbed as (2, 20)
    } cases[] = {
        {"stretch halves u", false, {1, 0, 0}, {1, 20}},
        {"stretch by nothing restores", false, {0, 0, 0}, {2, 20}},
        {"move u by 0.1", true, {0.1f, 0, 0}, {2.1f, 20}},
        {"the wheel doubles", true, {0, 0, 1}, {4, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.move) {
            MoveTexture(scene, c.delta);
        } else {
            StretchTexture(scene, c.delta);
        }
        EXPECT_FLOAT_EQ(Tc(3, 2).x, c.second.x);
        EXPECT_FLOAT_EQ(Tc(3, 2).y, c.second.y);
        EXPECT_EQ(Tc(1, 2).x, 2);
    }
    // A factor of -1 would divide by zero: raised before anything changes.
    try {
        StretchTexture(scene, {-1, 0, 0});
        ADD_FAILURE() << "no error";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.Number(), 11);
        EXPECT_EQ(e.Description(), QStringLiteral("Division by zero"));
    }
    EXPECT_FLOAT_EQ(Tc(3, 2).x, 4);
}

TEST_F(TexturingTest, TheTexturingMatrixOnATriangleAndItsToolPoints) {
    // Skin 1, triangle 1: O = vertex 1 at (0, 0, 1), U = O - vertex 3 = (0, -2, 0).
    SceneRecord& s = scene.Data();
    s.Highlight.skin = 1;
    s.Highlight.triangle = 1;
    s.Skins[2].Selected = false;
    MakeTexturingMatrix(scene, 1, 0);
    // The grid lies in the triangle's plane.
    EXPECT_NEAR(Grid().DistanceFromGrid({5, 5, 1}), 0, 1e-6f);
    ReProjectTexture(scene);
    EXPECT_NEAR(Tc(1, 1).x, 0, 1e-6f);
    EXPECT_NEAR(Tc(1, 1).y, 0, 1e-6f);
    // Two texture units span |U|: vertex 3, 2 m away along U, is 2 units away.
    const Vec2 v3 = Tc(1, 3);
    EXPECT_NEAR(std::hypot(v3.x, v3.y), 2, 1e-5f);
    EXPECT_EQ(Tc(3, 1).x, 1);  // not selected

    // Stage 2 with point 2 on point 1 keeps point 1 where it was and
    // doubles the texture.
    Texturing().Points[1] = {0, 0, 1};
    Texturing().Points[2] = {0, 0, 1};
    MakeTexturingMatrix(scene, 2, 0);
    ReProjectTexture(scene);
    EXPECT_NEAR(Tc(1, 1).x, 0, 1e-5f);
    EXPECT_NEAR(Tc(1, 1).y, 0, 1e-5f);
    EXPECT_NEAR(std::hypot(Tc(1, 3).x, Tc(1, 3).y), 1, 1e-5f);

    // Point 3 on point 2 leaves no turn or scale: raised, frame kept.
    const Matrix before = Texturing().WorldToTexture;
    Texturing().Points[3] = {0, 0, 1};
    EXPECT_THROW(MakeTexturingMatrix(scene, 3, 0), ProgramError);
    EXPECT_EQ(Texturing().WorldToTexture.m11, before.m11);
}

}  // namespace

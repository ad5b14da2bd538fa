// Picking under the pointer on a small scene seen from straight above
// (eye at z = 10 looking down): lights, skin triangles, path segments and
// vertices with their tolerances and tie-breaks, and the highlight the
// pointer keeps, including entries left past the counts by a delete.
#include <gtest/gtest.h>

#include <QWidget>

#include "engine/cls_grid.h"
#include "editor/scene_picking.h"
#include "engine/cls_camera.h"
#include "foundation/log.h"
#include "physics/table_load_fixture.h"
#include "scene/scene_arrays.h"

namespace {

class PickingTest : public ::testing::Test, protected TableLoadFixture {
protected:
    PickingTest() {
        Grid() = ClsGrid{};
        camera.Setup({0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 0.1f, 100, 0.8f, 1, 0);
        // Skin 1: a unit square strip on the bed, triangles (1, 2, 3) and (2, 3, 4).
        Square(0);
    }
    ~PickingTest() override { Grid() = ClsGrid{}; }

    // A unit square strip at height z in its own visible object.
    int16_t Square(float z) {
        const int16_t skin = AddSkinOver(scene, {{0, 0, z}, {1, 0, z}, {0, 1, z}, {1, 1, z}}, 1);
        scene.UpdateSkins(true);
        return skin;
    }
    int16_t Path(const std::vector<Vec3>& points) {
        const int16_t p = scene.AddPath();
        for (const Vec3& q : points) scene.extendpath(static_cast<int16_t>(scene.addvert(q)));
        return p;
    }
    // The pointer straight down through (x, y).
    static Segment Down(float x, float y) { return {{x, y, 9.9f}, {x, y, -90}}; }
    void Pick(float x, float y, bool showskins = true) {
        PickUnderMouse(scene, Down(x, y), camera, showskins, markerRadius);
    }
    HighlightState& H() { return scene.Data().Highlight; }

    clsscene scene;
    ClsCamera camera;
    float markerRadius = 0.01f;
};

TEST_F(PickingTest, LightsTheNearestAndTheLowerOnATie) {
    scene.Data().LightCount = 0;
    scene.Addlight({0.5f, 0.5f, 1}, {0, 0, -1}, 1);  // 1
    scene.Addlight({0.5f, 0.5f, 1}, {0, 0, -1}, 1);  // 2: tied with 1
    scene.Addlight({3, 3, 1}, {0, 0, -1}, 1);
    scene.Addlight({3, 3, 2}, {0, 0, -1}, 1);        // 4: nearer the eye than 3
    EXPECT_EQ(PickLight(scene, Down(0.5f, 0.5f), camera), 1);
    EXPECT_EQ(PickLight(scene, Down(3.05f, 3), camera), 4);
    EXPECT_EQ(PickLight(scene, Down(0.65f, 0.5f), camera), 0);

    // A light hit keeps the vertex and triangle entries and clears the rest.
    H() = {7, 1, 2, 0, 1, 0};
    Pick(0.5f, 0.5f);
    EXPECT_EQ(H().light, 1);
    EXPECT_EQ(H().vertex, 7);
    EXPECT_EQ(H().triangle, 2);
    EXPECT_EQ(H().skin, 0);
    EXPECT_EQ(H().path, 0);
}

TEST_F(PickingTest, SkinsTheNearestTriangleInFrontOfAVisibleSkin) {
    const int16_t raised = Square(0.5f);
    const int16_t hidden = Square(0.8f);
    scene.SetObjectInfo(At(scene.Data().Skins, hidden).ObjectIndex, QStringLiteral("part"), false, false, true);
    // A skin above the eye lies on the pointer's line but behind the camera
    // (the pointer's line starts above it here).
    Square(11);
    auto fromAbove = [](float x, float y) { return Segment{{x, y, 20}, {x, y, -90}}; };
    const struct {
        const char* name;
        float x, y;
        int16_t skin, triangle;
        float distance;
    } cases[] = {
        // Squared distances from the eye at (0, 0, 10).
        {"first triangle of the raised skin", 0.25f, 0.25f, raised, 1, 0.125f + 9.5f * 9.5f},
        {"second triangle", 0.75f, 0.75f, raised, 2, 1.125f + 9.5f * 9.5f},
        {"nothing there", 2, 2, 0, 99, 100000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int16_t skin = -1, triangle = 99;
        float distance = 0;
        PickSkin(scene, fromAbove(c.x, c.y), camera, triangle, distance, skin);
        EXPECT_EQ(skin, c.skin);
        EXPECT_EQ(triangle, c.triangle);
        EXPECT_FLOAT_EQ(distance, c.distance);
    }

    // Skins only while they are shown.
    Pick(0.25f, 0.25f, false);
    EXPECT_EQ(H().skin, 0);
    Pick(0.25f, 0.25f, true);
    EXPECT_EQ(H().skin, raised);
}

TEST_F(PickingTest, ASkinWithoutPlanesIsReportedAndSkipped) {
    const int16_t top = Square(0.5f);
    At(scene.Data().Skins, top).Planes.clear();
    int16_t skin = 0, triangle = 0;
    float distance = 0;
    PickSkin(scene, Down(0.25f, 0.25f), camera, triangle, distance, skin);
    EXPECT_EQ(skin, 1);
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("Skin has no planes")));
    EXPECT_FALSE(ErrorFormWindow() && ErrorFormWindow()->isVisible());
}

TEST_F(PickingTest, PathSegmentsWithinTheToleranceNotEndOn) {
    scene.Data().SkinCount = 0;
    const struct {
        const char* name;
        std::vector<Vec3> points;
        bool picked;
    } cases[] = {
        {"0.1 from the pointer", {{-1, 0.1f, 0}, {1, 0.1f, 0}}, true},
        {"0.1001 from the pointer", {{-1, 0.1001f, 0}, {1, 0.1001f, 0}}, false},
        {"end-on", {{0, 0, 1}, {0, 0, 2}}, false},
        {"nearest point at an end", {{0, 0.05f, 0}, {1, 0.05f, 0}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene.Data().PathCount = 0;
        Path(c.points);
        float distance = -1;
        int16_t path = 9;
        PickPathSegment(scene, Down(0, 0), camera, 0.1f, distance, path);
        EXPECT_EQ(path, c.picked ? 1 : 0);
        if (c.picked) {
            EXPECT_FLOAT_EQ(distance, 100 + 0.01f);
        }
    }

    // Two segments at one distance: the later path wins.
    scene.Data().PathCount = 0;
    Path({{-1, 0.05f, 0}, {1, 0.05f, 0}});
    Path({{-1, -0.05f, 0}, {1, -0.05f, 0}});
    float distance = 0;
    int16_t path = 0;
    PickPathSegment(scene, Down(0, 0), camera, 0.1f, distance, path);
    EXPECT_EQ(path, 2);
}

TEST_F(PickingTest, ASkinAndAPathAtOneDistanceKeepThePath) {
    const int16_t path = Path({{0, 0.25f, 0}, {1, 0.25f, 0}});
    Pick(0.25f, 0.25f);
    EXPECT_EQ(H().path, path);
    EXPECT_EQ(H().skin, 0);
    // A skin nearer than the path keeps the skin.
    const int16_t raised = Square(0.5f);
    Pick(0.25f, 0.25f);
    EXPECT_EQ(H().skin, raised);
    EXPECT_EQ(H().path, 0);
}

TEST_F(PickingTest, VerticesThroughTheirSkinPathOrAsFreeVertices) {
    // Vertex 2 of the square lies at (1, 0, 0); the pointer is inside
    // triangle 1, 0.0064 from it.
    Pick(0.995f, 0.004f);
    EXPECT_EQ(H().vertex, 2);
    EXPECT_EQ(H().skin, 0);
    EXPECT_EQ(H().triangle, 1);
    EXPECT_FLOAT_EQ(markerRadius, 0.01f);

    // A vertex of no highlit skin or path is picked only when free.
    const int16_t loose = static_cast<int16_t>(scene.addvert({3, 3, 0}));
    Pick(3, 3);
    EXPECT_EQ(H().vertex, 0);
    At(scene.Data().Vertices, loose).Flags = 1;
    Pick(3, 3);
    EXPECT_EQ(H().vertex, loose);

    // The radius follows the grid's minor spacing.
    Grid().Minor = 0.5f;
    Pick(3.04f, 3);
    EXPECT_EQ(H().vertex, loose);
    EXPECT_FLOAT_EQ(markerRadius, 0.05f);

    // Snapping never lands on the highlit vertex itself.
    const int16_t twin = static_cast<int16_t>(scene.addvert({3, 3, -1}, 1));
    Vec3 point{9, 9, 9};
    SnapToVertex(scene, point, Down(3, 3), camera, markerRadius);
    EXPECT_EQ(point.z, -1);
    (void)twin;
    point = {9, 9, 9};
    SnapToVertex(scene, point, Down(5, 5), camera, markerRadius);
    EXPECT_EQ(point.x, 9);
}

TEST_F(PickingTest, EntriesPastTheCountsCountAsNone) {
    H() = {40, 9, 1, 0, 7, 5};
    EXPECT_EQ(HighlitVertex(scene), 0);
    EXPECT_EQ(HighlitSkin(scene), 0);
    EXPECT_EQ(HighlitPath(scene), 0);
    EXPECT_EQ(HighlitLight(scene), 0);
    // A stale skin offers no vertex candidates.
    int16_t v = PickVertex(scene, Down(1, 0), camera, 0, markerRadius);
    EXPECT_EQ(v, 0);
}

}  // namespace

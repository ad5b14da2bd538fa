// Moves, copies and reshapes of the selection on small scenes: turning about
// an axis, the drag and its cancel, line and arc repeats, thickening a strip
// and a fan, flattening, and the grid laid along points and triangles.
#include <gtest/gtest.h>

#include <QFile>
#include <cmath>

#include "engine/cls_grid.h"
#include "editor/selection_moves.h"
#include "editor/undo_ring.h"
#include "physics/table_load_fixture.h"
#include "platform/system/program_error.h"
#include "scene/scene_arrays.h"

namespace {

class SelectionMovesTest : public ::testing::Test, protected TableLoadFixture {
protected:
    SelectionMovesTest() {
        Grid() = ClsGrid{};
        Undo() = UndoRing{};
        InPlay().Scene = scene;
    }
    ~SelectionMovesTest() override {
        Grid() = ClsGrid{};
        Undo() = UndoRing{};
    }

    SceneRecord& S() { return scene->Data(); }
    Skin& SkinOf(int i) { return S().Skins[size_t(i)]; }
    Vec3 Pos(int v) { return scene->GetVertexPosition(static_cast<int16_t>(v)); }
    int16_t Vert(const Vec3& p, bool selected = true) {
        const int16_t v = static_cast<int16_t>(scene->addvert(p));
        S().Vertices[size_t(v)].Selected = selected;
        return v;
    }
    // A selected skin of no object over new vertices; texture u = place.
    int16_t SkinOver(const std::vector<Vec3>& points, bool isfan) {
        const int16_t si = scene->Addskin(2, isfan, 0);
        int k = 0;
        for (const Vec3& p : points) {
            const int16_t v = static_cast<int16_t>(scene->addvert(p));
            scene->Continueskin(v, {float(++k), 0}, {0, 0, 1});
        }
        scene->UpdateSkins(true);
        SkinOf(si).Selected = true;
        return si;
    }
    std::vector<int> Indices(int si) {
        std::vector<int> out;
        for (int k = 1; k <= SkinOf(si).VertexCount; ++k) out.push_back(SkinOf(si).Indices[size_t(k)]);
        return out;
    }
    static void Near(const Vec3& a, const Vec3& b) {
        EXPECT_NEAR(a.x, b.x, 1e-5f);
        EXPECT_NEAR(a.y, b.y, 1e-5f);
        EXPECT_NEAR(a.z, b.z, 1e-5f);
    }

    std::shared_ptr<clsscene> scene = std::make_shared<clsscene>();
};

TEST_F(SelectionMovesTest, RotateAboutAnAxisThroughACentre) {
    const int16_t a = Vert({2, 0, 0});
    const int16_t b = Vert({5, 5, 5}, false);
    RotateSelected(*scene, {1, 0, 0}, {1, 0, 3}, static_cast<float>(M_PI / 2));
    Near(Pos(a), {1, 1, 0});
    Near(Pos(b), {5, 5, 5});
    // No axis: nothing moves (a zero axis would shrink the selection onto the centre).
    RotateSelected(*scene, {1, 0, 0}, {1, 0, 0}, 1);
    Near(Pos(a), {1, 1, 0});
}

TEST_F(SelectionMovesTest, ADragMovesFromItsStartAndZeroPutsItBack) {
    const int16_t a = Vert({1, 2, 3});
    const int16_t b = Vert({4, 5, 6}, false);
    S().Lights[1].Position = {0, 0, 2};
    S().Lights[1].Selected = true;
    StoreDragStart(*scene);
    DragSelected(*scene, {0.5f, 0, 0});
    DragSelected(*scene, {0, 0.25f, 0});
    EXPECT_EQ(Pos(a).x, 1.0f);
    EXPECT_EQ(Pos(a).y, 2.25f);
    EXPECT_EQ(S().Lights[1].Position.y, 0.25f);
    EXPECT_EQ(Pos(b).y, 5.0f);
    DragSelected(*scene, {});
    EXPECT_EQ(Pos(a).y, 2.0f);
    EXPECT_EQ(S().Lights[1].Position.y, 0.0f);

    // A vertex made after the start has none: the caller hears of it, with
    // the vertices before it already moved.
    const int16_t late = Vert({7, 7, 7});
    try {
        DragSelected(*scene, {1, 0, 0});
        ADD_FAILURE() << "no error";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.Number(), 9);
    }
    EXPECT_EQ(Pos(a).x, 2.0f);
    EXPECT_EQ(Pos(late).x, 7.0f);
}

TEST_F(SelectionMovesTest, LineRepeatsStepByTheWholeOffset) {
    const int16_t a = Vert({0, 0, 0});
    const int16_t b = Vert({0, 1, 0});
    scene->AddPath();
    scene->extendpath(a);
    scene->extendpath(b);
    S().Paths[1].Selected = true;
    RepeatInLine(*scene, {{1, 1, 0}, {1.5f, 1, 0}, 3});
    ASSERT_EQ(S().PathCount, 4);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const ScenePath& copy = S().Paths[size_t(i + 1)];
        EXPECT_FALSE(copy.Selected);
        ASSERT_EQ(copy.VertexCount, 2);
        Near(Pos(copy.Indices[1]), {0.5f * i, 0, 0});
        Near(Pos(copy.Indices[2]), {0.5f * i, 1, 0});
    }
    RepeatInLine(*scene, {{0, 0, 0}, {1, 0, 0}, 0});
    RepeatInLine(*scene, {{0, 0, 0}, {1, 0, 0}, -2});
    EXPECT_EQ(S().PathCount, 4);
}

TEST_F(SelectionMovesTest, ArcRepeatsTurnThePositiveWay) {
    // From along +x to along +y (or -y) about the grid normal, two copies:
    // turned by 135 and 270 degrees either way.
    for (float toY : {1.0f, -1.0f}) {
        SCOPED_TRACE(toY);
        S().VertexCount = 0;
        const int16_t a = Vert({2, 0, 0});
        RepeatInArc(*scene, {{0, 0, 0}, {1, 0, 0}, {0, toY, 0}, 2});
        ASSERT_EQ(S().VertexCount, 3);
        EXPECT_FALSE(S().Vertices[2].Selected);
        const float s = std::sqrt(2.0f);
        Near(Pos(a + 1), {-s, s, 0});
        Near(Pos(a + 2), {0, -2, 0});
    }
}

TEST_F(SelectionMovesTest, ThickeningAStripAddsATopAWallAndTurnsTheSource) {
    const int16_t si = SkinOver({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, false);
    RaiseSelected(*scene, 0.05f);
    EXPECT_TRUE(QFile::exists(folders.dataFolder + QStringLiteral("undo0")));
    ASSERT_EQ(S().SkinCount, 3);
    // The top: four new vertices 0.05 higher, in order.
    EXPECT_EQ(Indices(2), (std::vector<int>{5, 6, 7, 8}));
    for (int k = 1; k <= 4; ++k) Near(Pos(4 + k), Vec3Add(Pos(k), {0, 0, 0.05f}));
    // The wall round the outline 1, 3, 4, 2, 1, source then top.
    EXPECT_EQ(Indices(3), (std::vector<int>{1, 5, 3, 7, 4, 8, 2, 6, 1, 5}));
    EXPECT_FALSE(SkinOf(3).isfan || SkinOf(2).Selected || SkinOf(3).Selected);
    EXPECT_EQ(SkinOf(3).TexCoords[3].x, 3.0f);
    // The source faces the other way.
    EXPECT_EQ(Indices(si), (std::vector<int>{2, 1, 4, 3}));
}

TEST_F(SelectionMovesTest, ThickeningFansWallsTheRim) {
    const struct {
        const char* name;
        std::vector<Vec3> points;
        std::vector<int> wall;
    } cases[] = {
        // Centre 1 and rim 2, 3, 4 closed by 2 again: the wall runs round the
        // rim only (its closing 2 follows a 2 and is not appended again).
        {"closed", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}}, {6, 2, 7, 3, 8, 4, 6, 2, 6}},
        // An open fan's wall also runs through its centre.
        {"open", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}}, {5, 1, 6, 2, 7, 3, 8, 4, 1, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        *scene = clsscene{};
        SkinOver(c.points, true);
        // The closed fan's last vertex is its second one.
        if (c.points.size() == 5) {
            SkinOf(1).Indices[5] = 2;
            S().VertexCount = 4;
            scene->UpdateSkins(true);
        }
        RaiseSelected(*scene, 0.05f);
        ASSERT_EQ(S().SkinCount, 3);
        EXPECT_TRUE(SkinOf(2).isfan);
        EXPECT_EQ(Indices(3), c.wall);
    }
}

TEST_F(SelectionMovesTest, FlattenNearZeroHeights) {
    Vert({0, 0, 0.0009f});
    Vert({1, 0, -0.0009f});
    Vert({2, 0, 0.001f});
    Vert({3, 0, 0.5f});
    snapflat(*scene);
    EXPECT_EQ(Pos(1).z, 0.0f);
    EXPECT_EQ(Pos(2).z, 0.0f);
    EXPECT_EQ(Pos(3).z, 0.001f);
    ASSERT_EQ(window.plainMessages.size(), 1);
    EXPECT_TRUE(window.plainMessages[0].endsWith(QStringLiteral(": Flattened 2")));
}

TEST_F(SelectionMovesTest, TheGridAlongThreePointsOrTheHighlitTriangle) {
    AlignGridToPoints({1, 1, 0}, {1, 2, 0}, {2, 1, 0});
    // y towards the second point, the normal along (0, 1, 0) x (1, 0, 0).
    EXPECT_FLOAT_EQ(Grid().DistanceFromGrid({5, 5, 1}), -1);
    Near(Vec3Transform({1, 2, 0}, Grid().WorldToGrid()), {0, 1, 0});
    EXPECT_EQ(Grid().Major, 1.0f);
    // Points on one line give no plane: the grid stays.
    AlignGridToPoints({0, 0, 0}, {0, 0, 1}, {0, 0, 2});
    AlignGridToPoints({0, 0, 0}, {0, 0, 0}, {1, 0, 0});
    EXPECT_FLOAT_EQ(Grid().DistanceFromGrid({5, 5, 1}), -1);

    // A strip bent upwards after its first triangle: the origin from the
    // highlit triangle's first vertex, the normal from triangle 1.
    Grid() = ClsGrid{};
    const int16_t si = SkinOver({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}, {0, 2, 1}}, false);
    S().Highlight.triangle = 3;
    AlignGridHighlitTriangle(*scene);  // no skin highlit
    EXPECT_FLOAT_EQ(Grid().DistanceFromGrid({0, 0, 1}), 1);
    S().Highlight.skin = si;
    AlignGridHighlitTriangle(*scene);
    const Plane first = SkinOf(si).Planes[1];
    EXPECT_NEAR(Grid().DistanceFromGrid({0, 1, 0}), 0, 1e-6f);
    Near(Grid().GridNormal(), {first.a, first.b, first.c});
    Near(Vec3Transform({0, 1, 0}, Grid().WorldToGrid()), {0, 0, 0});
}

TEST_F(SelectionMovesTest, FlatTextureCoordinatesSpanTheTable) {
    scene->setwidthHeight(3.86f, 2.07f);
    scene->Addskin(1, false, 0);
    ContinueSkinFlat(*scene, Vert({0, 0, 0.3f}));
    ContinueSkinFlat(*scene, Vert({1.93f, -1.035f, 0}));
    EXPECT_EQ(SkinOf(1).TexCoords[1].x, 0.5f);
    EXPECT_EQ(SkinOf(1).TexCoords[1].y, 0.5f);
    EXPECT_FLOAT_EQ(SkinOf(1).TexCoords[2].x, 1);
    EXPECT_FLOAT_EQ(SkinOf(1).TexCoords[2].y, 0);
    EXPECT_EQ(SkinOf(1).Normals[2].z, 1.0f);
}

}  // namespace

// The editor cursor's lines on the recording device: the link line, the
// cross in the grid plane and the drop line from the highlighted vertex.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/cls_grid.h"
#include "editor/editor_cursor.h"
#include "engine/engine_fixture.h"
#include "engine/vertex_records.h"
#include "platform/gfx/render_states.h"
#include "rules/shot_control_state.h"
#include "scene/cls_scene.h"
#include "support/near_vectors.h"

namespace {

// The index of the last call starting with prefix before index before; -1 when none.
int LastCall(const QStringList& calls, const QString& prefix, int before = -1) {
    const int end = before < 0 ? static_cast<int>(calls.size()) : before;
    for (int i = end - 1; i >= 0; --i)
        if (calls[i].startsWith(prefix)) return i;
    return -1;
}

struct Line {
    Vec3 from, to;
    int32_t fromColour, toColour;
};

class EditorCursor : public engine_test::EngineTest {
protected:
    void SetUp() override { Create(); }

    std::vector<Line> Draw(const Vec3& mouse, const Vec3& onGrid, const SceneRecord* s) {
        Log().calls.clear();
        Log().drawn.clear();
        DrawEditcursor(*engine, grid, mouse, onGrid, s);
        std::vector<Line> lines;
        for (const QByteArray& bytes : Log().drawn) {
            EXPECT_EQ(bytes.size(), 2 * static_cast<int>(sizeof(LineVertex)));
            LineVertex v[2];
            std::memcpy(v, bytes.constData(), sizeof v);
            lines.push_back({{v[0].x, v[0].y, v[0].z}, {v[1].x, v[1].y, v[1].z}, v[0].colour, v[1].colour});
        }
        return lines;
    }

    ClsGrid grid;
    clsscene scene;
};

TEST_F(EditorCursor, LinkLineAndCrossOnTheResetGrid) {
    const Vec3 mouse{0.3f, 0.2f, 0.26f}, foot{0.3f, 0.2f, 0};
    const std::vector<Line> lines = Draw(mouse, foot, &scene.Data());
    ASSERT_EQ(lines.size(), 3u);  // no vertex highlighted: no drop line
    ExpectNear(lines[0].from, mouse);
    ExpectNear(lines[0].to, foot);
    EXPECT_EQ(lines[0].fromColour, kCursorRed);
    EXPECT_EQ(lines[0].toColour, kCursorRed);
    // Arms 0.1 long in all, along world x and y.
    ExpectNear(lines[1].from, {0.25f, 0.2f, 0.26f});
    ExpectNear(lines[1].to, {0.35f, 0.2f, 0.26f});
    ExpectNear(lines[2].from, {0.3f, 0.15f, 0.26f});
    ExpectNear(lines[2].to, {0.3f, 0.25f, 0.26f});
    for (int i : {1, 2}) {
        EXPECT_EQ(lines[static_cast<size_t>(i)].fromColour, kCursorWhite);
        EXPECT_EQ(lines[static_cast<size_t>(i)].toColour, kCursorWhite);
    }
    // Each line unlit, lighting back on after.
    EXPECT_EQ(Log().Count(QStringLiteral("SetRenderState 137 0")), 3);
    EXPECT_EQ(Log().calls.lastIndexOf(QStringLiteral("SetRenderState 137 1")),
              LastCall(Log().calls, QStringLiteral("SetRenderState 137 ")));
}

TEST_F(EditorCursor, BeforeAnyPointerReportTheLinkLineRunsToTheOrigin) {
    const ShotControlState fresh;
    const std::vector<Line> lines = Draw(fresh.MousePoint, fresh.PickPointOnGrid, nullptr);
    ASSERT_EQ(lines.size(), 3u);
    ExpectNear(lines[0].from, {0, 0, 0});
    ExpectNear(lines[0].to, {0, 0, 0});
}

TEST_F(EditorCursor, TheCrossLiesInASlopingGrid) {
    // The grid aligned to a triangle rising at 45 degrees along y.
    const float s = std::sqrt(0.5f);
    grid.Setup(1, 0.2f, {0, 0, 0}, {0, -s, s}, {0, s, s});
    const Vec3 mouse{1, 1, 1};
    const std::vector<Line> lines = Draw(mouse, mouse, nullptr);
    ASSERT_EQ(lines.size(), 3u);
    ExpectNear(lines[1].from, {0.9f, 1, 1});
    ExpectNear(lines[1].to, {1.1f, 1, 1});
    ExpectNear(lines[2].from, Vec3Sub(mouse, Vec3{0, 0.1f * s, 0.1f * s}));
    ExpectNear(lines[2].to, Vec3Add(mouse, Vec3{0, 0.1f * s, 0.1f * s}));
}

TEST_F(EditorCursor, DropLineFromTheHighlightedVertex) {
    scene.addvert({0, 0, 0});
    scene.addvert({0.4f, -0.1f, 0.7f});
    scene.Data().Highlight.vertex = 2;
    grid.Setup(1, 0.1f, {0, 0, 0.2f}, {0, 0, 1.2f}, {0, 1, 0.2f});
    const std::vector<Line> lines = Draw({}, {}, &scene.Data());
    ASSERT_EQ(lines.size(), 4u);
    ExpectNear(lines[3].from, {0.4f, -0.1f, 0.7f});
    ExpectNear(lines[3].to, {0.4f, -0.1f, 0.2f});
    EXPECT_EQ(lines[3].fromColour, kCursorRed);
    EXPECT_EQ(lines[3].toColour, kCursorFadedRed);
}

TEST_F(EditorCursor, TheGridIsALineListInItsOwnFrame) {
    // Raised 0.5 m: 404 line vertices, 202 lines of 16 bytes.
    grid.Setup(1, 0.1f, {0, 0, 0.5f}, {0, 0, 1.5f}, {0, 1, 0});
    Log().calls.clear();
    Log().drawn.clear();
    grid.DrawGrid(*engine);
    EXPECT_TRUE(Log().calls.contains(QStringLiteral("DrawPrimitiveUP 2 202 16")));
    ASSERT_EQ(Log().drawn.size(), 1u);
    EXPECT_EQ(Log().drawn[0].size(), 404 * 16);
    // The world transform is left at the grid's frame.
    const Matrix& world = Log().transforms[D3DTS_WORLD];
    EXPECT_EQ(world.m43, 0.5f);
    EXPECT_EQ(world.m11, 1);
}

}  // namespace

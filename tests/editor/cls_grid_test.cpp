// The editor grid: its line field, its frame and plane, and the pointer
// taken onto it through a real view's unprojection.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/cls_grid.h"
#include "engine/view_fixture.h"
#include "platform/gfx/d3dx_math.h"

namespace {

constexpr int32_t kBright = static_cast<int32_t>(0x80FFFFFF);
constexpr int32_t kFaint = static_cast<int32_t>(0x40FFFFFF);

void ExpectClose(const Vec3& got, const Vec3& want, float tolerance = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

TEST(ClsGridLines, FieldSizesAndMajorLines) {
    struct Case {
        float major, minor;
        int vertices;
    };
    for (const Case& c : {Case{1, 0.1f, 404}, Case{10, 0.01f, 1004}, Case{2, 0.2f, 404}, Case{1, 0.5f, 84}}) {
        SCOPED_TRACE(testing::Message() << "Major " << c.major << " Minor " << c.minor);
        ClsGrid grid;
        grid.Setup(c.major, c.minor, {0, 0, 0}, {0, 0, 1}, {0, 1, 0});
        ASSERT_EQ(grid.LineCount(), c.vertices);
        for (int i = 0; i < c.vertices; ++i) {
            // Steps of four vertices; the first step and every tenth after it are bright.
            const bool bright = (i / 4) % 10 == 0;
            ASSERT_EQ(grid.Lines()[static_cast<size_t>(i)].colour, bright ? kBright : kFaint) << "vertex " << i;
        }
    }
}

TEST(ClsGridLines, EachStepIsOneLineAlongEachAxis) {
    ClsGrid grid;  // Major 1, Minor 0.1
    const auto& l = grid.Lines();
    const float x = l[4].x;  // the second step
    EXPECT_NEAR(x, -4.9f, 1e-5f);
    const LineVertex want[4] = {{x, -5, 0, 0}, {x, 5, 0, 0}, {-5, x, 0, 0}, {5, x, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(l[static_cast<size_t>(4 + i)].x, want[i].x);
        EXPECT_EQ(l[static_cast<size_t>(4 + i)].y, want[i].y);
        EXPECT_EQ(l[static_cast<size_t>(4 + i)].z, 0);
    }
    // The last line reaches the far edge despite the accumulated error.
    EXPECT_NEAR(l[400].x, 5, 1e-3f);
}

TEST(ClsGridFrame, DistanceProjectionAndMatrices) {
    ClsGrid grid;
    EXPECT_FLOAT_EQ(grid.DistanceFromGrid({0.2f, 0.3f, 0.5f}), 0.5f);
    ExpectClose(grid.ProjectOntoGrid({0.2f, 0.3f, 0.5f}), {0.2f, 0.3f, 0});
    ExpectClose(grid.GridNormal(), {0, 0, 1}, 0);

    // A plane sloping up at 45 degrees along y, through (1, 2, 3).
    const float s = std::sqrt(0.5f);
    const Vec3 eye{1, 2, 3}, n{0, -s, s};
    grid.Setup(1, 0.1f, eye, Vec3Add(eye, n), Vec3{0, s, s});
    EXPECT_NEAR(grid.DistanceFromGrid(Vec3Add(eye, Vec3Scale(n, 0.7f))), 0.7f, 1e-5f);
    EXPECT_NEAR(grid.DistanceFromGrid(Vec3Add(eye, Vec3{0, s, s})), 0, 1e-5f);
    ExpectClose(grid.ProjectOntoGrid(Vec3Add(eye, Vec3Scale(n, -2))), eye);
    // Grid (0, 0, 0) is the eye, grid z runs along the normal, grid y up the slope.
    Vec3 w;
    ExpectClose(*D3DXVec3TransformCoord(w, {0, 0, 0}, grid.GridToWorldMatrix()), eye);
    ExpectClose(*D3DXVec3TransformCoord(w, {0, 0, 1}, grid.GridToWorldMatrix()), Vec3Add(eye, n));
    ExpectClose(*D3DXVec3TransformCoord(w, {0, 1, 0}, grid.GridToWorldMatrix()), Vec3Add(eye, Vec3{0, s, s}));
    ExpectClose(*D3DXVec3TransformCoord(w, Vec3Add(eye, n), grid.WorldToGrid()), {0, 0, 1});

    // An unnormalised normal measures in multiples of its length.
    grid.Setup(1, 0.1f, {0, 0, 0}, {0, 0, 2}, {0, 1, 0});
    EXPECT_FLOAT_EQ(grid.DistanceFromGrid({0, 0, 0.5f}), 1.0f);
}

class GridPointer : public view_test::ViewTest {
protected:
    void SetUp() override {
        Place(CameraTypeFree, 0, 0, 1, 1);
        view.camera.Setup({0.6f, -1.7f, 2.2f}, {0, 0, 0}, {0, 0, 1}, 1, 10, 0.8f, 2, CameraTypeFree);
    }
    // The drawing-area position at which p is seen.
    Vec2 ScreenOf(const Vec3& p) {
        const Vec3 s = view.Toscreen(p);
        return {s.x + static_cast<float>(pb->x()), s.y + static_cast<float>(pb->y())};
    }
    ClsGrid grid;
    Vec3 mousePoint{9, 9, 9}, onGrid{9, 9, 9};
};

TEST_F(GridPointer, SnapAndHeight) {
    struct Case {
        bool snap;
        float h;
        Vec3 seen;  // the world point under the pointer on the plane raised by h
        Vec3 mouse, foot;
        float returned;
    };
    const Case cases[] = {
        {false, 0, {0.234f, -0.251f, 0}, {0.234f, -0.251f, 0}, {0.234f, -0.251f, 0}, 0},
        {true, 0, {0.234f, -0.251f, 0}, {0.2f, -0.3f, 0}, {0.2f, -0.3f, 0}, 0},
        {true, 0, {-0.04f, 0.449f, 0}, {0, 0.4f, 0}, {0, 0.4f, 0}, 0},
        // Heights snap too, halves going up.
        {true, 0.25f, {0.234f, -0.251f, 0.25f}, {0.2f, -0.3f, 0.3f}, {0.2f, -0.3f, 0.05f}, 0.3f},
        {false, 0.26f, {0.234f, -0.251f, 0.26f}, {0.234f, -0.251f, 0.26f}, {0.234f, -0.251f, 0}, 0.26f},
        {true, 0.26f, {0.234f, -0.251f, 0.26f}, {0.2f, -0.3f, 0.3f}, {0.2f, -0.3f, 0.04f}, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "snap " << c.snap << " h " << c.h);
        grid.SnapOn = c.snap;
        float h = c.h;
        const float result = grid.MouseToGrid(view, ScreenOf(c.seen), h, mousePoint, onGrid);
        EXPECT_NEAR(result, c.returned, 1e-6f);
        EXPECT_EQ(h, c.h);
        ExpectClose(mousePoint, c.mouse, 2e-4f);
        ExpectClose(onGrid, c.foot, 2e-4f);
    }
}

TEST_F(GridPointer, SnapsToTheLatticeOfTheGridFrame) {
    // A grid through (1.05, 0, 0) turned half round: its lattice is offset
    // from the world's by half a step in x.
    grid.Setup(1, 0.1f, {1.05f, 0, 0}, {1.05f, 0, 1}, {0, -1, 0});
    grid.SnapOn = true;
    grid.MouseToGrid(view, ScreenOf({1.234f, 0.151f, 0}), 0, mousePoint, onGrid);
    ExpectClose(mousePoint, {1.25f, 0.2f, 0}, 2e-4f);
}

TEST_F(GridPointer, ALineParallelToThePlaneKeepsTheLastPoint) {
    // Looking straight down through an orthographic view onto a vertical grid:
    // every pick line runs along the plane.
    view.camera.Setup({0, 0, 5}, {0, 0, 0}, {0, 1, 0}, 0.1f, 15, 0.8f, 2, CameraTypeOverhead, 4, 2);
    grid.Setup(1, 0.1f, {0, 0, 0}, {1, 0, 0}, {0, 0, 1});
    grid.SnapOn = true;
    const Vec3 lastMouse = mousePoint, lastFoot = onGrid;
    const float result = grid.MouseToGrid(view, ScreenOf({0, 0.3f, 0}), 0.26f, mousePoint, onGrid);
    EXPECT_NEAR(result, 0.3f, 1e-6f);
    ExpectClose(mousePoint, lastMouse, 0);
    ExpectClose(onGrid, lastFoot, 0);
}

}  // namespace

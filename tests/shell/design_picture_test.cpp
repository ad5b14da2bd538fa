// The main window in design mode on the shipped start table, entered with
// Shift+Esc: the scene drawn from its skins with a highlighted and a
// selected skin, a path, a light, a bud, labels, the grid and the cursor.
// With FELTMARK_SHOTS set to a folder the window's picture is saved there as
// design_start_table.png, for a person to look at.
#include <QCoreApplication>
#include <QKeyEvent>
#include <algorithm>

#include "engine/camera_state.h"
#include "engine/camera_type.h"
#include "platform/gfx/d3dx_math.h"
#include "input/pointer_views.h"
#include "rules/shot_control_state.h"
#include "input/window_mouse.h"
#include "physics/table_in_play.h"
#include "scene/cls_scene.h"
#include "window_picture_fixture.h"

namespace {

class DesignPictureTest : public WindowPictureTest {};

// The skins whose corners lie on the bed, largest first by the area of their box.
std::vector<int16_t> BedSkins(const SceneRecord& s) {
    std::vector<std::pair<float, int16_t>> sized;
    for (int16_t si = 1; si <= s.SkinCount; ++si) {
        const Skin& skin = s.Skins[static_cast<size_t>(si)];
        if (skin.VertexCount < 3 || skin.Degenerate) continue;
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f, z1 = -1e9f;
        for (int i = 1; i <= skin.VertexCount; ++i) {
            const Vec3 p = s.Vertices[static_cast<size_t>(skin.Indices[static_cast<size_t>(i)])].Position;
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
            z1 = std::max(z1, p.z);
        }
        if (z1 < 0.05f) sized.push_back({(x1 - x0) * (y1 - y0), si});
    }
    std::sort(sized.begin(), sized.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<int16_t> out;
    for (const auto& [area, si] : sized) out.push_back(si);
    return out;
}

TEST_F(DesignPictureTest, TheStartTableInDesignMode) {
    Holder holder({}, ProgramDir());
    Start(holder, 2);
    ShiftEscape(holder);
    HideBoxes();
    ASSERT_TRUE(holder.EditingTable());
    ASSERT_TRUE(InPlay().Scene);
    clsscene& scene = *InPlay().Scene;
    SceneRecord& s = scene.Data();

    // A highlighted skin with its first triangle, a selected one.
    const std::vector<int16_t> bed = BedSkins(s);
    ASSERT_GE(bed.size(), 2u);
    s.Highlight.skin = bed[1];
    s.Highlight.triangle = 1;
    s.Skins[static_cast<size_t>(bed[0])].Selected = true;
    // A path of three new vertices across the bed, highlighted; a bud; a
    // light above the table; a highlighted vertex with its drop line.
    const int16_t a = static_cast<int16_t>(scene.addvert({-0.6f, -0.4f, 0.05f}));
    const int16_t b = static_cast<int16_t>(scene.addvert({0.0f, 0.3f, 0.05f}));
    const int16_t c = static_cast<int16_t>(scene.addvert({0.6f, -0.4f, 0.05f}));
    scene.AddPath();
    for (int16_t v : {a, b, c}) scene.extendpath(v);
    s.Paths[static_cast<size_t>(s.PathCount)].Selected = false;
    s.Highlight.path = s.PathCount;
    const int16_t budOrigin = static_cast<int16_t>(scene.addvert({0.9f, 0.5f, 0.05f}));
    const int16_t budAt = static_cast<int16_t>(scene.addvert({1.2f, 0.5f, 0.05f}));
    const int16_t budUp = static_cast<int16_t>(scene.addvert({0.9f, 0.5f, 0.35f}));
    scene.AddBud(budOrigin);
    scene.BudAt(budAt);
    scene.BudUp(budUp);
    scene.Addlight({-1.0f, 0.6f, 0.8f}, {0, 0, -1}, 2);
    s.Highlight.light = s.LightCount;
    const int16_t raised = static_cast<int16_t>(scene.addvert({0.3f, 0.2f, 0.4f}));
    s.Highlight.vertex = raised;

    // The pointer over the Overhead view, taken onto the grid as a mouse
    // report does.
    ClsViewSet& views = *holder.ViewSet();
    const int16_t overhead = views.FindView(CameraTypeOverhead);
    ASSERT_GT(overhead, 0);
    views.CurrentViewIndex = overhead;
    ClsView& top = views.view(overhead);
    const Vec3 under = top.Toscreen({-0.9f, 0.1f, 0});
    const RECT r = top.FormRect();
    ShotControl().Mouse.pos = {under.x + static_cast<float>(r.Left), under.y + static_cast<float>(r.Top)};
    // The wheel has raised the pointer 0.3 m above the grid.
    ShotControl().WheelOffset = 0.3f;
    ViewsUnderPointer().UpdatePointerRay();
    EXPECT_NEAR(ShotControl().MousePoint.x, -0.9f, 0.02f);
    EXPECT_NEAR(ShotControl().MousePoint.y, 0.1f, 0.02f);
    EXPECT_NEAR(ShotControl().MousePoint.z, 0.3f, 1e-4f);
    EXPECT_NEAR(ShotControl().PickPointOnGrid.z, 0, 1e-4f);
    // A press with the vertex highlighted picks the drag up at the vertex,
    // and the pointer goes on at the vertex's height above the grid.
    const Vec2 pos = ShotControl().Mouse.pos;
    Form_MouseDown(1, 0, pos.x, pos.y);
    Form_MouseUp(1, 0, pos.x, pos.y);
    EXPECT_NEAR(ShotControl().PickPoint.x, 0.3f, 1e-5f);
    EXPECT_NEAR(ShotControl().PickPoint.z, 0.4f, 1e-5f);
    EXPECT_NEAR(ShotControl().WheelOffset, 0.4f, 1e-5f);
    EXPECT_NEAR(ShotControl().MousePoint.z, 0.4f, 1e-4f);
    EXPECT_NEAR(ShotControl().PickPointOnGrid.x, -0.9f, 0.02f);
    EXPECT_NEAR(ShotControl().PickPointOnGrid.z, 0, 1e-4f);
    // The cue camera view looks down on the table from one side.
    const int16_t free = views.FindView(CameraTypeCue);
    ASSERT_GT(free, 0);
    ClsCamera& cam = views.view(free).camera;
    cam.Setup({0.4f, -2.6f, 1.5f}, {0, 0, 0}, {0, 0, 1}, cam.near, cam.far, cam.fov, cam.aspect, CameraTypeCue);

    const QImage picture = Frames(holder);
    Save(picture, "design_start_table.png");

    const QRect view = ViewRect(holder, overhead).adjusted(4, 4, -4, -4);
    const auto yellow = [](int r, int g, int b) { return r > 200 && g > 200 && b < 90; };
    const auto magenta = [](int r, int g, int b) { return r > 180 && b > 180 && g < 90; };
    const auto red = [](int r, int g, int b) { return r > 200 && g < 60 && b < 60; };
    EXPECT_GT(CountPixels(picture, view, yellow), 50);
    EXPECT_GT(CountPixels(picture, view, magenta), 50);
    // The link line and the drop line, red, seen from the side.
    EXPECT_GT(CountPixels(picture, ViewRect(holder, free).adjusted(4, 4, -4, -4), red), 20);
    // The cursor's cross, white, one minor step across at the pointer.
    const QPoint at(static_cast<int>(ShotControl().Mouse.pos.x), static_cast<int>(ShotControl().Mouse.pos.y));
    const QPoint area = holder.Area()->mapTo(&holder, QPoint(0, 0));
    const QRect cross(area + at - QPoint(6, 6), QSize(13, 13));
    EXPECT_GT(CountPixels(picture, cross, [](int r, int g, int b) { return r > 230 && g > 230 && b > 230; }), 4);

    // The wheel's depth lifts every camera along the grid's normal.
    const Matrix level = cam.ViewMatrix(false);
    Cameras().EditorGridDepth = 0.25f;
    const Matrix lifted = cam.ViewMatrix(false);
    Vec3 before, after;
    D3DXVec3TransformCoord(before, {0, 0, 0}, level);
    D3DXVec3TransformCoord(after, {0, 0, 0.25f}, lifted);
    EXPECT_NEAR(after.x, before.x, 1e-5f);
    EXPECT_NEAR(after.y, before.y, 1e-5f);
    EXPECT_NEAR(after.z, before.z, 1e-5f);
    Cameras().EditorGridDepth = 0;
}

}  // namespace

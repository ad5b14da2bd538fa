/*
 * Lays out a square lattice of lines in the grid's own frame, draws it in the world and turns a
 * mouse position into a point on it. Setup derives the two matrices, the lines and the plane from
 * one look-at, so that they agree; drawing, measuring and picking then only read them. One grid is
 * shared through Grid().
 */
#include "editor/cls_grid.h"

#include <QWidget>
#include <cmath>

#include "engine/cls_d3d_engine.h"
#include "engine/cls_view.h"
#include "platform/gfx/d3dx_math.h"
#include "platform/gfx/render_states.h"

namespace {

constexpr int32_t kMajorLineColour = static_cast<int32_t>(0x80FFFFFF);
constexpr int32_t kMinorLineColour = static_cast<int32_t>(0x40FFFFFF);
// The list stops once more than this many vertices are in use.
constexpr int kMostLineVertices = 1000;
// Carried by the end of the line field so that accumulated error does not
// lose the last line.
constexpr float kEndSlack = 0.0001f;

// Int(v / step + 0.5) x step: the nearest lattice value, halves going up.
float SnapTo(float v, float step) { return std::floor(v / step + 0.5f) * step; }

}  // namespace

ClsGrid::ClsGrid() { Setup(1.0f, 0.1f, {0, 0, 0}, {0, 0, 1}, {0, 1, 0}); }

void ClsGrid::Setup(float major, float minor, const Vec3& eye, const Vec3& at, const Vec3& up) {
    Major = major;
    Minor = minor;
    D3DXMatrixLookAtLH(worldToGrid_, eye, at, up);
    D3DXMatrixInverse(gridToWorld_, nullptr, worldToGrid_);
    // Reads Major and Minor, so it must follow their assignment. The lines stay in grid
    // coordinates and do not depend on the frame.
    CreateLines();
    // Keeps the length of at - eye, so distances come out in world units only when eye and at are
    // one unit apart.
    normal_ = Vec3Sub(at, eye);
    D3DXPlaneFromPointNormal(plane_, eye, normal_);
}

void ClsGrid::CreateLines() {
    lineCount_ = 0;
    int k = 0;
    const float reach = 5 * Major;
    const float end = reach + kEndSlack;
    // With Major 1 and Minor 0.1, x takes 101 values from -5 to 5, every tenth one in the major
    // colour; at four vertices each that makes 404.
    for (float x = -reach; x <= end; x += Minor) {
        const int32_t colour = k == 0 ? kMajorLineColour : kMinorLineColour;
        if (++k == 10) k = 0;
        const LineVertex line[4] = {{x, -reach, 0, colour}, {x, reach, 0, colour},
                                    {-reach, x, 0, colour}, {reach, x, 0, colour}};
        for (const LineVertex& v : line) lines_[static_cast<size_t>(lineCount_++)] = v;
        // Tested after a group of four is written, so lines_ needs room for 1004 vertices. It also
        // ends the loop when Minor is 0 and x never advances.
        if (lineCount_ > kMostLineVertices) break;
    }
}

void ClsGrid::DrawGrid(ClsD3dEngine& engine) const {
    // The vertices are in grid coordinates, so the grid's frame has to be the world matrix.
    // lineCount_ counts vertices, two to a line.
    engine.SetWorld(0, gridToWorld_);
    engine.Device().DrawPrimitiveUP(D3DPT_LINELIST, lineCount_ / 2, lines_.data(),
                                    static_cast<int32_t>(sizeof(LineVertex)));
}

float ClsGrid::DistanceFromGrid(const Vec3& p) const { return D3DXPlaneDotCoord(plane_, p); }

Vec3 ClsGrid::ProjectOntoGrid(const Vec3& p) const { return Vec3Sub(p, Vec3Scale(normal_, DistanceFromGrid(p))); }

float ClsGrid::MouseToGrid(ClsView& view, const Vec2& screen, float h, Vec3& MousePoint,
                           Vec3& PickPointOnGrid) const {
    Plane raised = plane_;
    // Lifts the plane by h along the normal: z = 0 with h = 0.2 becomes z = 0.2.
    raised.d -= h;
    const Vec3 nearPoint = view.Unproject({screen.x, screen.y, 0});
    const Vec3 farPoint = view.Unproject({screen.x, screen.y, 1});
    Vec3 q;
    // The result is null when the ray runs parallel to the plane; both output points then keep
    // their earlier values.
    const bool meets = D3DXPlaneIntersectLine(q, raised, nearPoint, farPoint) != nullptr;
    if (meets) {
        if (SnapOn) {
            Vec3 g;
            // The lattice is square to the grid's axes, not the world's, so the rounding is done
            // in grid space and the point taken back.
            D3DXVec3TransformCoord(g, q, worldToGrid_);
            g = {SnapTo(g.x, Minor), SnapTo(g.y, Minor), SnapTo(g.z, Minor)};
            D3DXVec3TransformCoord(q, g, gridToWorld_);
        }
        MousePoint = q;
        PickPointOnGrid = Vec3Sub(q, Vec3Scale(normal_, h));
    }
    return SnapOn ? SnapTo(h, Minor) : h;
}

namespace {

ClsGrid* g_grid = nullptr;

// Made on first use, so the constructor's Setup does not run during static initialisation.
ClsGrid& BuiltIn() {
    static ClsGrid grid;
    return grid;
}

}  // namespace

ClsGrid& Grid() { return g_grid ? *g_grid : BuiltIn(); }

void InstallGrid(ClsGrid* grid) { g_grid = grid; }

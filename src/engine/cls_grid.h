#pragma once
// The table editor's grid: the one construction plane everything is placed,
// snapped and measured against. It has a frame of its own (an origin, a
// normal and an up direction, from a left-handed look-at), two spacings and
// a snap switch. It turns the pointer in the current view into a point on
// the plane (or at a height above it), projects points onto the plane,
// measures their distance from it and draws itself as a field of lines.
//
// Grid coordinates: x and y lie in the plane, z runs along the normal, the
// origin is the look-at's eye. The normal is at - eye exactly as passed to
// Setup, not normalised: every caller passes a unit normal, and distances
// are true distances only then.
#include <array>
#include <cstdint>

#include "engine/vertex_records.h"
#include "foundation/vector_math.h"
#include "platform/gfx/d3dx_types.h"

class ClsD3dEngine;
class ClsView;

class ClsGrid {
public:
    // The plane z = 0 with grid x along world x and y along world y, Major 1
    // and Minor 0.1, as the main window lays it.
    ClsGrid();

    // The size of one big square (metres); the lines reach 5 x Major to each
    // side of the origin in both grid directions.
    float Major = 1.0f;
    // The spacing of the lines and the snap step (metres). Callers keep it at
    // Major / 10, so every tenth line is a major line.
    float Minor = 0.1f;
    // Pointer points snap to the Minor lattice of the grid frame.
    bool SnapOn = false;

    // at - eye of the last Setup.
    Vec3 GridNormal() const { return normal_; }
    // Lays the grid: spacings, the frame from the look-at, the line list, and
    // the plane through eye with normal at - eye.
    void Setup(float Major, float Minor, const Vec3& eye, const Vec3& at, const Vec3& up);
    // Rebuilds the line list from Major and Minor: from -5 x Major to
    // 5 x Major + 0.0001 in steps of Minor (repeated single-precision
    // addition), one line along each grid axis a step, the first and every
    // tenth after it &H80FFFFFF, the others &H40FFFFFF. It stops once more
    // than 1000 vertices are in use (at most 1004).
    void CreateLines();
    const Matrix& WorldToGrid() const { return worldToGrid_; }
    const Matrix& GridToWorldMatrix() const { return gridToWorld_; }
    // World transform 0 := grid-to-world (left so), then the line list as
    // count / 2 lines of 16-byte vertices.
    void DrawGrid(ClsD3dEngine& engine) const;
    // p moved along the normal onto the plane.
    Vec3 ProjectOntoGrid(const Vec3& p) const;
    // Signed distance of p from the plane, positive on the normal's side.
    float DistanceFromGrid(const Vec3& p) const;
    // The pointer at screen position (x, y) of view, at height h above the
    // plane (the pointer's WheelOffset): MousePoint := the point where its
    // pick line meets the plane raised by h, snapped to the Minor lattice of
    // the grid frame when SnapOn; PickPointOnGrid := that point less
    // normal x h (h before snapping). Returns h, snapped when SnapOn; the
    // pointer's height itself is not changed. A pick line parallel to the
    // plane meets it nowhere: both points keep their last values.
    float MouseToGrid(ClsView& view, const Vec2& screen, float h, Vec3& MousePoint, Vec3& PickPointOnGrid) const;

    // The line list (positions in grid coordinates) and its count.
    static constexpr int kLineListSize = 1101;
    const std::array<LineVertex, kLineListSize>& Lines() const { return lines_; }
    int16_t LineCount() const { return lineCount_; }

private:
    Matrix worldToGrid_;
    Matrix gridToWorld_;
    Vec3 normal_;
    Plane plane_;
    std::array<LineVertex, kLineListSize> lines_{};
    int16_t lineCount_ = 0;
};

// The editor grid. The game context owns one and installs it.
ClsGrid& Grid();
// Installs a grid (nullptr restores the built-in one). The caller keeps ownership.
void InstallGrid(ClsGrid* grid);

#pragma once
// The table editor's grid: a plane with a frame of its own, major and
// minor spacings in metres. This is the grid's frame and spacings only;
// the editor's picking and drawing on it come with the editor.
#include "foundation/vector_math.h"

class ClsGrid {
public:
    // The frame from a look-at: the origin at eye, the normal along
    // at - eye, the y axis along up made square to the normal; the plane
    // passes through eye.
    void Setup(float Major, float Minor, const Vec3& eye, const Vec3& at, const Vec3& up);

    // Signed distance of p from the plane, along the normal.
    float DistanceFromGrid(const Vec3& p) const;
    // p moved along the normal onto the plane.
    Vec3 ProjectOntoGrid(const Vec3& p) const;

    float Major = 1.0f;
    float Minor = 0.1f;
    Vec3 Origin{0, 0, 0};
    Vec3 Normal{0, 0, 1};
    Vec3 XAxis{1, 0, 0};
    Vec3 YAxis{0, 1, 0};
    // Points taken from the grid snap to the minor spacing.
    bool SnapOn = false;
};

// The editor grid, made by the main window's construction.
ClsGrid& Grid();

#include "editor/cls_grid.h"

void ClsGrid::Setup(float major, float minor, const Vec3& eye, const Vec3& at, const Vec3& up) {
    Major = major;
    Minor = minor;
    Origin = eye;
    Normal = Vec3Normalize(Vec3Sub(at, eye));
    XAxis = Vec3Normalize(Vec3Cross(up, Normal));
    YAxis = Vec3Cross(Normal, XAxis);
}

ClsGrid& Grid() {
    static ClsGrid grid;
    return grid;
}

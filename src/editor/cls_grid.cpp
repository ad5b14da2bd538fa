#include "editor/cls_grid.h"

void ClsGrid::Setup(float major, float minor, const Vec3& eye, const Vec3& at, const Vec3& up) {
    Major = major;
    Minor = minor;
    Origin = eye;
    Normal = Vec3Normalize(Vec3Sub(at, eye));
    XAxis = Vec3Normalize(Vec3Cross(up, Normal));
    YAxis = Vec3Cross(Normal, XAxis);
}

float ClsGrid::DistanceFromGrid(const Vec3& p) const { return Vec3Dot(Vec3Sub(p, Origin), Normal); }

Vec3 ClsGrid::ProjectOntoGrid(const Vec3& p) const { return Vec3Sub(p, Vec3Scale(Normal, DistanceFromGrid(p))); }

ClsGrid& Grid() {
    static ClsGrid grid;
    return grid;
}

/*
 * Grows, counts, saves and reloads the triangle list of one plane, whose entries start at element
 * 1. AddTriangle appends during a build and leaves spare room, while Load replaces the list with
 * one of exact length. In both cases triangles, not the list's size, says how many entries are in
 * use.
 */
#include "physics/collision/cls_collision_plane.h"

#include "foundation/records.h"

namespace {

constexpr int kRoomStep = 10;

}  // namespace

// The extra element is the unused 0, so 11 elements give a new plane room for 10 triangles.
ClsCollisionPlane::ClsCollisionPlane() : list_(kRoomStep + 1) {}

int16_t ClsCollisionPlane::HOTEDGES() const {
    int total = 0;
    for (int i = 1; i <= triangles; ++i) total += triangle(i).HOTEDGES;
    // Each triangle has at most 3 hot edges and a plane at most 32767
    // triangles, so only a damaged count can make this overflow.
    if (total > INT16_MAX) RaiseError(QStringLiteral("Overflow"), 6);
    return static_cast<int16_t>(total);
}

void ClsCollisionPlane::NotSet() {
    RaiseError(QStringLiteral("Object variable or With block variable not set"), 91);
}

void ClsCollisionPlane::save(RecordWriter& ff) const {
    extents.save(ff);
    ff.Single(plane_.a);
    ff.Single(plane_.b);
    ff.Single(plane_.c);
    ff.Single(plane_.d);
    ff.Integer(triangles);
    for (int i = 1; i <= triangles; ++i) triangle(i).save(ff);
}

void ClsCollisionPlane::AddTriangle(std::shared_ptr<ClsCollisionTriangle> tri,
                                    const TableState& table) {
    if (triangles == INT16_MAX) RaiseError(QStringLiteral("Overflow"), 6);
    ++triangles;
    // The 11th triangle finds room for only 10: the list becomes 11 + 10 + 1 = 22 elements, which
    // leaves 10 free places after it.
    if (triangles > TriangleRoom()) list_.resize(static_cast<size_t>(triangles) + kRoomStep + 1);
    list_[static_cast<size_t>(triangles)] = std::move(tri);
    const ClsCollisionTriangle& added = triangle(triangles);
    for (int corner = 1; corner <= 3; ++corner) extents.Update(added.CornerPosition(table, corner));
}

void ClsCollisionPlane::Load(RecordReader& ff, const TableState& table) {
    extents.Load(ff);
    plane_.a = ff.Single();
    plane_.b = ff.Single();
    plane_.c = ff.Single();
    plane_.d = ff.Single();
    const int16_t count = ff.Integer();
    // Tested before the cast to size_t below, where a negative count would no longer be
    // recognisable.
    if (count < 0) RaiseError(QStringLiteral("Subscript out of range"), 9);
    triangles = count;
    list_.assign(static_cast<size_t>(count) + 1, nullptr);
    for (int i = 1; i <= count; ++i) {
        list_[static_cast<size_t>(i)] = std::make_shared<ClsCollisionTriangle>();
        // The table's collision vertices must be in place already, as each triangle derives its
        // edge directions from them here.
        list_[static_cast<size_t>(i)]->Load(ff, table);
    }
}

#pragma once
// The triangles of one zone that lie in one plane. The plane holds shared
// references: the zone builder moves triangles from a parent's planes into
// its children's, and the picking list keeps references too.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "physics/collision/cls_collision_triangle.h"
#include "foundation/cls_extents.h"

class ClsCollisionPlane {
public:
    ClsCollisionPlane();

    // The number of triangles in use (list elements 1..triangles).
    int16_t triangles = 0;
    // A box around every triangle ever added; it only grows.
    ClsExtents extents;

    // The total of HOTEDGES over triangles 1..triangles, taken whenever it is
    // read, so that it stays right while edges are heated and triangles move.
    int16_t HOTEDGES() const;

    // The plane's equation: normal (a, b, c) and offset d.
    const Plane& plane() const { return plane_; }
    void plane(const Plane& p) { plane_ = p; }

    // The triangle at index (within the list's room). An index outside the
    // room raises "Subscript out of range"; an empty slot raises "Object
    // variable or With block variable not set".
    // Inline: the ball sweep reads it for every candidate triangle.
    ClsCollisionTriangle& triangle(int index) const {
        ClsCollisionTriangle* tri = list_[Checked(index)].get();
        if (!tri) NotSet();
        return *tri;
    }
    // Whether some triangle with a hot edge has a box that holds p grown by
    // margin: only such a triangle's edges can be struck by a ball starting
    // at p and moving less than margin - BallRadius. Raises the Overflow that
    // HOTEDGES() raises for a damaged count.
    bool HotTriangleNear(const Vec3& p, float margin) const {
        if (triangles > INT16_MAX / 3) HOTEDGES();
        // The list read directly within its room; a count beyond the room
        // raises as triangle() would, after the triangles within it.
        const int inRoom = std::min<int>(triangles, TriangleRoom());
        for (int i = 1; i <= inRoom; ++i) {
            const ClsCollisionTriangle* tri = list_[static_cast<size_t>(i)].get();
            if (!tri) NotSet();
            if (tri->HOTEDGES != 0 && tri->extents.Contains(p, margin)) return true;
        }
        if (triangles > inRoom) triangle(inRoom + 1);
        return false;
    }
    // The shared reference at index (may be empty), for handing the triangle
    // on to another plane.
    const std::shared_ptr<ClsCollisionTriangle>& TriangleRef(int index) const {
        return list_[Checked(index)];
    }
    // Puts the reference at index (within the list's room).
    void SetTriangle(int index, std::shared_ptr<ClsCollisionTriangle> tri) {
        list_[Checked(index)] = std::move(tri);
    }
    // The list's room: the highest index it can hold without growing.
    int TriangleRoom() const { return static_cast<int>(list_.size()) - 1; }

    // Writes the record of 42 + 40 n bytes: the box, a, b, c, d, n, then the
    // n triangle records.
    void save(RecordWriter& ff) const;
    // Appends tri (growing the list by 10 when full) and grows the box by its
    // three corners.
    void AddTriangle(std::shared_ptr<ClsCollisionTriangle> tri, const TableState& table);
    // Reads what save wrote, creating the triangles; the list is left exactly
    // triangles long.
    void Load(RecordReader& ff, const TableState& table);

private:
    size_t Checked(int index) const {
        if (index < 0 || static_cast<size_t>(index) >= list_.size()) {
            RaiseError(QStringLiteral("Subscript out of range"), 9);
        }
        return static_cast<size_t>(index);
    }

    [[noreturn]] static void NotSet();

    Plane plane_;
    // Elements 0..room; element 0 is never used.
    std::vector<std::shared_ptr<ClsCollisionTriangle>> list_;
};

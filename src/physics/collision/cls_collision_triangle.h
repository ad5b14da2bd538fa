#pragma once
// One triangle of a collidable skin. It holds no coordinates: its corners are
// indices into the table state's CollisionVertices, looked up whenever a
// position is needed. The edge directions are stored so that the prism test
// the ball sweep runs for every candidate triangle costs no square roots.
#include <cstdint>
#include <span>

#include "foundation/cls_extents.h"
#include "physics/table_state.h"
#include "platform/system/program_error.h"

class ClsCollisionPlane;

// The position of collision vertex index (1..n); any other index raises
// "Subscript out of range".
inline const Vec3& CollisionVertex(const TableState& table, int index) {
    if (index < 1 || static_cast<size_t>(index) >= table.CollisionVertices.size()) {
        RaiseError(QStringLiteral("Subscript out of range"), 9);
    }
    return table.CollisionVertices[static_cast<size_t>(index)];
}

// A hot edge of a triangle: its index (1..3) and the CollisionVertices
// indices of the corners it runs from and to.
struct ClsHotEdge {
    int16_t edge = 0;
    int16_t from = 0;
    int16_t to = 0;
};

class ClsCollisionTriangle {
public:
    // The box of the three corners.
    ClsExtents extents;
    // Index into the material library; 0 means undefined.
    int32_t MaterialIndex = 0;
    // How many of the three edges are hot.
    int16_t HOTEDGES = 0;

    // Whether a ball can strike edge index (1..3; 0 exists and is never hot).
    bool HotEdge(int index) const { return hot_[Checked(index)]; }
    // The hot edges in the order of their indices, kept as edges are heated
    // and corners set: the ball sweep tries them for every triangle near a
    // moving ball.
    std::span<const ClsHotEdge> HotEdges() const { return {hotEdges_, hotEdgeCount_}; }
    // Writes the 40-byte record: MaterialIndex, the box, then for edges 1..3
    // the hot flag and the edge's first corner.
    void save(RecordWriter& ff) const;
    // Marks edge index hot, counting it once.
    void HeatEdge(int index);
    // The CollisionVertices index of corner index (1..3).
    int16_t v(int index) const { return corner_[Checked(index)]; }
    // Stores corners and material, computes edge directions, centroid and box
    // and keeps the normal. Hot flags are left as they are.
    void Setup(int16_t corner1, int16_t corner2, int16_t corner3, int32_t material,
               const TableState& table, float normalX, float normalY, float normalZ);
    // Whether every corner lies within 1 mm of the plane (stops at the first
    // corner farther away).
    bool LiesInPlane(const TableState& table, const Plane& plane) const;
    // The normal given to Setup and the corners' mean; both serve the debug
    // drawing only and are (0, 0, 0) on a triangle read from a file.
    Vec3 GetNormal() const { return Normal_; }
    Vec3 GetCentroid() const { return Centroid_; }
    // Reads what save wrote, counts the hot edges and recomputes the edge
    // directions from table's vertices.
    void Load(RecordReader& ff, const TableState& table);
    // Whether q lies in the infinite prism over the triangle along plane's
    // normal, whatever the triangle's winding. A point exactly on the line of
    // the edge being tested counts as inside at once.
    bool ContainsPoint(const ClsCollisionPlane& plane, const TableState& table,
                       const Vec3& q) const;

    // Unit vector of edge index: 1 runs corner 1 -> 2, 2 runs 2 -> 3, 3 runs 3 -> 1.
    const Vec3& EdgeDirection(int index) const { return edgeDirection_[Checked(index)]; }
    // The position of corner index (1..3) in table's vertices.
    const Vec3& CornerPosition(const TableState& table, int index) const {
        return CollisionVertex(table, v(index));
    }

private:
    static int Checked(int index) {
        if (index < 0 || index > 3) RaiseError(QStringLiteral("Subscript out of range"), 9);
        return index;
    }
    void ComputeEdgeDirections(const TableState& table);
    // Lists the hot edges again from the flags and corners.
    void ListHotEdges();

    // Elements 1..3 are used; element 0 exists and stays empty.
    int16_t corner_[4] = {};
    Vec3 edgeDirection_[4] = {};
    bool hot_[4] = {};
    ClsHotEdge hotEdges_[3] = {};
    uint8_t hotEdgeCount_ = 0;
    Vec3 Normal_;
    Vec3 Centroid_;
};

// Whether box.Contains holds for each corner of tri grown by margin, corner 1
// first; stops at the first corner outside.
bool TriangleInside(const ClsExtents& box, const TableState& table, const ClsCollisionTriangle& tri,
                    float margin);

#pragma once
// A zone's triangles with hot edges, plane by plane in the planes' own order,
// each with a copy of its box, held side by side. A ball's shortlist is made
// again every few ticks and looks at the box of every triangle with hot edges
// of every plane it lists; through a plane's own list that means following a
// shared reference to each of its triangles, hot or not, one cache line
// apart. The index is made from the zone's planes when first asked for and
// kept while the zone is unchanged: the zone drops it whenever it changes.
// The sweeps of a pool of threads share one tree, so it is made under a lock
// and handed out once made.
#include <atomic>
#include <cstdint>
#include <vector>

#include "foundation/cls_extents.h"

class ClsCollisionPlane;
class ClsCollisionTriangle;

struct HotTriangle {
    // The triangle's extents as they were when the index was made.
    ClsExtents box;
    const ClsCollisionTriangle* triangle = nullptr;
};

struct HotTriangleIndex {
    // Plane i's triangles with hot edges are triangles[first, first + count),
    // in the plane's order. count is -1 for a plane whose count or list is
    // damaged: a triangle count beyond 32767 / 3 or the list's room, or an
    // empty slot among its triangles.
    struct Plane {
        int32_t first = 0;
        int32_t count = 0;
    };
    std::vector<Plane> planes;
    std::vector<HotTriangle> triangles;

    explicit HotTriangleIndex(const std::vector<ClsCollisionPlane>& of);
};

class HotTriangles {
public:
    HotTriangles() = default;
    // A copy of a zone makes its own when first asked.
    HotTriangles(const HotTriangles&) {}
    HotTriangles& operator=(const HotTriangles&) {
        Drop();
        return *this;
    }
    ~HotTriangles() { Drop(); }

    // The index of planes, made now if there is none. planes must be the
    // ones every earlier call was given since the last Drop.
    const HotTriangleIndex& Of(const std::vector<ClsCollisionPlane>& planes) const {
        if (const HotTriangleIndex* made = made_.load(std::memory_order_acquire)) return *made;
        return Make(planes);
    }
    // Forgets the index; not while another thread may be reading it.
    void Drop() { delete made_.exchange(nullptr, std::memory_order_acq_rel); }

private:
    const HotTriangleIndex& Make(const std::vector<ClsCollisionPlane>& planes) const;

    mutable std::atomic<const HotTriangleIndex*> made_{nullptr};
};

#pragma once
// What a ball's shortlist reads of a zone's planes, held side by side: each
// plane's box and whether it has triangles, and its triangles with hot edges
// in the plane's order, with copies of their boxes, every box laid out as the
// shortlist's lane tests load it. A shortlist is made again every few ticks and
// tests the box of every plane of each zone it goes into and of every such
// triangle of every plane it lists; through the planes' own lists that
// meant following a shared reference to each triangle, hot or not, one
// cache line apart.
//
// The index is made from the zone's planes when first asked for and kept
// while the zone is unchanged: the zone drops it whenever it changes. The
// sweeps of a pool of threads share one tree, so it is made under a lock and
// handed out once made.
#include <atomic>
#include <cstdint>
#include <limits>
#include <vector>

#include "foundation/cls_extents.h"
#include "physics/lane_bits.h"

class ClsCollisionPlane;
class ClsCollisionTriangle;

// A box as lanes: x, y and z of its low and high corners in lanes 0 to 2, and
// -inf and +inf in lane 3, where no comparison of a box lying apart holds.
struct LaneBox {
    FloatLanes low, high;
    explicit LaneBox(const ClsExtents& box)
        : low{box.XMin, box.YMin, box.ZMin, -std::numeric_limits<float>::infinity()},
          high{box.XMax, box.YMax, box.ZMax, std::numeric_limits<float>::infinity()} {}
};

struct HotTriangle {
    // The triangle's extents as they were when the index was made.
    LaneBox box;
    const ClsCollisionTriangle* triangle = nullptr;
};

struct ListingIndex {
    struct Plane {
        explicit Plane(const ClsExtents& extents) : box(extents) {}
        // The plane's extents, and whether it has triangles: a plane
        // without is never passed over.
        LaneBox box;
        bool bounded = false;
        // Its triangles with hot edges are triangles[first, first + count),
        // in the plane's order. count is -1 for a plane whose count or list
        // is damaged: a triangle count beyond 32767 / 3 or the list's room,
        // or an empty slot among its triangles.
        int32_t first = 0;
        int32_t count = 0;
    };
    std::vector<Plane> planes;
    std::vector<HotTriangle> triangles;

    explicit ListingIndex(const std::vector<ClsCollisionPlane>& of);
};

class KeptListingIndex {
public:
    KeptListingIndex() = default;
    // A copy of a zone makes its own when first asked.
    KeptListingIndex(const KeptListingIndex&) {}
    KeptListingIndex& operator=(const KeptListingIndex&) {
        Drop();
        return *this;
    }
    ~KeptListingIndex() { Drop(); }

    // The index of planes, made now if there is none. planes must be the
    // ones every earlier call was given since the last Drop.
    const ListingIndex& Of(const std::vector<ClsCollisionPlane>& planes) const {
        if (const ListingIndex* made = made_.load(std::memory_order_acquire)) return *made;
        return Make(planes);
    }
    // Forgets the index; not while another thread may be reading it.
    void Drop() { delete made_.exchange(nullptr, std::memory_order_acq_rel); }

private:
    const ListingIndex& Make(const std::vector<ClsCollisionPlane>& planes) const;

    mutable std::atomic<const ListingIndex*> made_{nullptr};
};

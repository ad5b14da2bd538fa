/*
 * Copies a zone's planes into one flat list of boxes and one shared list of hot triangles, built
 * once for all threads.
 */
#include "physics/collision/listing_index.h"

#include <mutex>

#include "physics/collision/cls_collision_plane.h"

ListingIndex::ListingIndex(const std::vector<ClsCollisionPlane>& of) {
    planes.reserve(of.size());
    for (const ClsCollisionPlane& plane : of) {
        Plane& entry = planes.emplace_back(plane.extents);
        entry.bounded = plane.triangles > 0;
        entry.first = static_cast<int32_t>(triangles.size());
        // 32767 / 3 is 10922, so a count of 10923 is marked before any slot is read.
        if (plane.triangles > INT16_MAX / 3 || plane.triangles > plane.TriangleRoom()) {
            entry.count = -1;
            continue;
        }
        for (int k = 1; k <= plane.triangles; ++k) {
            const ClsCollisionTriangle* tri = plane.TriangleRef(k).get();
            if (!tri) {
                // Takes back what this plane added, so the next plane's range starts at the same
                // first.
                triangles.erase(triangles.begin() + entry.first, triangles.end());
                entry.count = -1;
                break;
            }
            if (tri->HOTEDGES != 0) triangles.push_back({LaneBox(tri->extents), tri});
        }
        // An empty slot's -1 must survive this.
        if (entry.count == 0) entry.count = static_cast<int32_t>(triangles.size()) - entry.first;
    }
}

const ListingIndex& KeptListingIndex::Make(const std::vector<ClsCollisionPlane>& planes) const {
    // Shared by every zone's index, not one lock per zone.
    static std::mutex making;
    const std::lock_guard<std::mutex> lock(making);
    // Another thread may have made it while this one waited.
    if (const ListingIndex* made = made_.load(std::memory_order_acquire)) return *made;
    const ListingIndex* made = new ListingIndex(planes);
    // Pairs with the acquire in Of: whoever sees the pointer sees filled lists.
    made_.store(made, std::memory_order_release);
    return *made;
}

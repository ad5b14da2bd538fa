#include "physics/pocket_gaps.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// The most pockets whose gaps are kept; a table with more is searched in full.
constexpr size_t kKeptPockets = 16;

// The widest gap between the stretches (c - r, c + r) of one axis. Each
// stretch is widened by a step of the float on each side, so that it holds
// the exact sum and difference: a v at or beyond its ends is then at least
// r from c exactly, and its rounded difference from c no less than r.
template <class Centre>
AxisGap WidestGap(const std::vector<PocketRecord>& pockets, Centre centre) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Reach {
        float lo, hi;
    };
    std::vector<Reach> reach;
    reach.reserve(pockets.size());
    for (size_t k = 1; k < pockets.size(); ++k) {
        const float c = centre(pockets[k]);
        const float r = pockets[k].CaptureRadius;
        // No v is ever less than r from c: the pocket blocks nothing.
        if (!std::isfinite(c) || !(r > 0)) continue;
        reach.push_back({std::nextafter(c - r, -inf), std::nextafter(c + r, inf)});
    }
    std::sort(reach.begin(), reach.end(), [](const Reach& a, const Reach& b) { return a.lo < b.lo; });
    AxisGap widest;
    float width = -1;
    // Every stretch before i ends at or before end; every one from i on
    // starts at or after reach[i].lo.
    float end = reach.empty() ? 0 : reach[0].hi;
    for (size_t i = 1; i < reach.size(); ++i) {
        if (end <= reach[i].lo && reach[i].lo - end > width) {
            width = reach[i].lo - end;
            widest = {end, reach[i].lo};
        }
        end = std::max(end, reach[i].hi);
    }
    return widest;
}

// A pocket's centre on x and y and its capture radius, as bits.
struct PocketKey {
    uint64_t centre = 0;
    uint32_t radius = 0;
};

PocketKey KeyOf(const PocketRecord& p) {
    const std::array<float, 2> centre{p.Centre.x, p.Centre.y};
    return {std::bit_cast<uint64_t>(centre), std::bit_cast<uint32_t>(p.CaptureRadius)};
}

struct KeptGaps {
    size_t count = 0;
    std::array<PocketKey, kKeptPockets> keys{};
    PocketGaps gaps;
};

thread_local KeptGaps t_keptGaps;

}  // namespace

PocketGaps GapsBetween(const std::vector<PocketRecord>& pockets) {
    return {WidestGap(pockets, [](const PocketRecord& p) { return p.Centre.x; }),
            WidestGap(pockets, [](const PocketRecord& p) { return p.Centre.y; })};
}

const PocketGaps& GapsBetweenKept(const std::vector<PocketRecord>& pockets) {
    static const PocketGaps none;
    if (pockets.size() > kKeptPockets) return none;
    KeptGaps& kept = t_keptGaps;
    // Any differing bit, gathered without a branch a pocket; a count of 0
    // (no pocket slot at all) is never kept.
    uint64_t differs = kept.count != pockets.size() || pockets.empty();
    for (size_t k = 1; k < kept.count && k < pockets.size(); ++k) {
        const PocketKey key = KeyOf(pockets[k]);
        differs |= (key.centre ^ kept.keys[k].centre) | (key.radius ^ kept.keys[k].radius);
    }
    if (differs != 0) {
        kept.count = pockets.size();
        for (size_t k = 1; k < pockets.size(); ++k) kept.keys[k] = KeyOf(pockets[k]);
        kept.gaps = GapsBetween(pockets);
    }
    return kept.gaps;
}

#pragma once
// A ball's shortlist of the table's zone tree: the zones and planes that a
// sweep of the ball can reach while its path stays within a box around
// where it is and where it is going. Every sub-step sweeps every moving
// ball through the tree, and a ball moves at most a few centimetres a tick,
// so the next sweeps walk the short list instead of testing the boxes of the
// whole tree again. What is left off the list is what the full walk would
// pass over without a test that could find anything: a zone or a plane whose
// box lies farther from every path within the box than the sweep reaches,
// and a triangle with hot edges whose box, grown as the edge search grows
// it, holds no point of the box.
//
// A shortlist belongs to one tree, known by the tree's serial number; a tree
// changed after it was listed must be a new tree (the tree in play is never
// changed in place). A copy of a world's shortlists is empty: they are made
// again on the copy's first sweep.
#include <array>
#include <cstdint>
#include <vector>

#include "foundation/vector_math.h"
#include "physics/table_state.h"

class ClsZone;

class ClsCollisionTriangle;

// One line of a shortlist, in the tree's own order: a zone (plane 0) with the
// lines of its part of the tree (span, itself included), its planes on the
// list (plane 1..PlaneCount) next, each followed by the lines of its hot
// triangles, then its children on the list. A zone that every path within
// the list's box goes into and that lists no plane of its own has no line:
// its children's lines stand in its place. A line carries the bounds its
// tests compare with, worked out once for the list exactly as the tests work
// them out.
struct ZoneShortlistEntry {
    // The box the path's box must not lie apart from: a zone's box grown by
    // the sweep's reach and the quadrant margin, a plane's grown by the reach
    // (unbounded for a plane without triangles, which is never passed over).
    // A triangle's box grown by Maxd + R, which must hold the ball's position.
    Vec3 low, high;
    // A zone's box grown by Maxd + R, which must hold the ball's position.
    Vec3 positionLow, positionHigh;
    const ClsZone* zone = nullptr;
    const ClsCollisionTriangle* triangle = nullptr;
    int16_t plane = 0;
    // A zone that every path within the list's box reaches.
    bool reached = false;
    // The lines from this one on that belong to it: a zone's part of the
    // tree, a plane's triangles. planeSpan: a zone's line with its planes'.
    int32_t span = 0;
    int32_t planeSpan = 0;
    // The lines after a plane's: its triangles with hot edges that a ball
    // within the list's box can be near (their box grown by Maxd + R meets
    // it), in the plane's order. -1: none follow, the plane's own list is
    // searched.
    int32_t hotCount = 0;
};

struct ZoneShortlist {
    // The tree listed (0 for none), and the ball radius and the longest move
    // of a tick it was listed for.
    uint64_t tree = 0;
    float radius = 0;
    float maxd = 0;
    // The box that every path the list serves lies in.
    Vec3 low, high;
    std::vector<ZoneShortlistEntry> entries;
    // Within the list's box, the quiet box: a path at one height that lies
    // in it meets nothing on the list. Every sloping plane's line lies apart
    // from it, and every hot edge of a level plane's listed triangles beyond
    // the edge tests' reach of it; a level plane is met by no level path.
    // Found when a level path first asks; quiet false when there is none.
    bool quietKnown = false;
    bool quiet = false;
    Vec3 quietLow, quietHigh;

    // Whether the quiet box holds the path's box low..high.
    bool Quiet(const Vec3& pathLow, const Vec3& pathHigh) const {
        return quiet && Holds(quietLow, quietHigh, pathLow, pathHigh);
    }

    // Whether the list serves a path within low..high through tree.
    bool Serves(uint64_t serial, float R, float Maxd, const Vec3& pathLow, const Vec3& pathHigh) const {
        return tree == serial && tree != 0 && radius == R && maxd == Maxd && Holds(low, high, pathLow, pathHigh);
    }

private:
    // Whether the box boxLow..boxHigh holds the path's box (false for a
    // bound that is no number).
    static bool Holds(const Vec3& boxLow, const Vec3& boxHigh, const Vec3& pathLow, const Vec3& pathHigh) {
        return boxLow.x <= pathLow.x && boxLow.y <= pathLow.y && boxLow.z <= pathLow.z && pathHigh.x <= boxHigh.x &&
               pathHigh.y <= boxHigh.y && pathHigh.z <= boxHigh.z;
    }
};

// The shortlists of the balls of a world, by ball index.
class ZoneShortlists {
public:
    ZoneShortlists() = default;
    ZoneShortlists(const ZoneShortlists&) {}
    ZoneShortlists& operator=(const ZoneShortlists&) {
        lists_ = {};
        return *this;
    }
    ZoneShortlist& operator[](int ball) { return lists_[static_cast<size_t>(ball)]; }

private:
    std::array<ZoneShortlist, MaxBalls + 1> lists_;
};

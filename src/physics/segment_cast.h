#pragma once
// Segments cast through the table's zone tree (ClsZone::CastSegment), and
// the list for a segment cast again and again as it is raised: the cue
// lifted step by step until it clears the table.
//
// Raising a segment leaves the x and y of its ends, and so the x and y
// stretches of every box test of the cast (a zone's box grown by 1 cm, a
// plane's box, each met by the segment's half-line), the same to the bit: a
// box whose x and y stretches leave no room for the half-line fails its test
// at every height. A plane with both ends on one side of it at the listed
// height and at every height above is never straddled. The cast passes over
// such a zone with its whole part of the tree, and over such a plane, before
// any test that could find a face or report anything; the list leaves out
// just those, and a cast through it finds the same faces in the same order,
// with the same reports.
#include <vector>

#include "foundation/vector_math.h"
#include "physics/collision/zone_shortlist.h"

class ClsZone;
struct PhysicsWorld;

class RaisedSegmentCast {
public:
    // Lists the parts of root's tree that seg, raised, can reach.
    RaisedSegmentCast(const ClsZone& root, const Segment& seg);
    // root.CastSegment(world, raised, 1) for raised: the listed segment with
    // both ends raised by the same height (0 included), their x and y
    // unchanged.
    float Cast(PhysicsWorld& world, const Segment& raised) const;

private:
    void List(const ClsZone& zone, const Segment& seg);

    // The tree's order: a zone's line (plane 0, span its part of the list)
    // before its planes' lines and its children's.
    std::vector<ZoneShortlistEntry> entries_;
};

#pragma once
// Segments cast through the table's zone tree (ClsZone::CastSegment), and
// the list for a segment cast again and again as it is raised or tilted:
// the cue lifted, or tilted over an obstacle, step by step until it clears
// the table.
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
#include <cstddef>
#include <cstdint>
#include <optional>

#include <QVarLengthArray>

#include "foundation/vector_math.h"
#include "platform/gfx/d3dx_math.h"

struct BallRecord;
class ClsExtents;
class ClsZone;
struct PhysicsWorld;
struct TableState;

class SegmentCastList {
public:
    // Lists the parts of root's tree that seg, raised, can reach; table
    // holds the tree's vertices. With sway, the list serves instead the
    // segments whose half-line seen from above runs, rounding aside, along
    // seg's from a point of it (the cue tilted about a point at seg's
    // start): the boxes are grown by sway, far more than rounding moves a
    // line, and a box that seg's half-line then misses is missed by every
    // such segment's; its cast runs every face test.
    SegmentCastList(const ClsZone& root, const Segment& seg, const TableState& table, float sway = 0);
    // Whether raised (the listed segment with both ends raised by the same
    // height, 0 included, their x and y unchanged; or with sway, any segment
    // the list serves) crosses a face: whether
    // root.CastSegment(world, raised, 1), EarliestFraction at 1 before it,
    // gives less than 1, with the same reports. EarliestFraction is left
    // at 1 when it crosses nothing; a crossing leaves it where the whole
    // tree's cast does, except that without sway, when no listed face's
    // test can report anything or raise an error, the face tests stop at
    // the first face found (trying first the plane that found one at the
    // last height), and it is left at that face.
    bool Crosses(PhysicsWorld& world, const Segment& raised);
    // When no listed face's test can report anything or raise an error,
    // makes the reports of Crosses(world, seg) without its face tests (the
    // crossing at the very end of seg) and returns true; else does nothing
    // and returns false. For a cast whose outcome is not wanted.
    bool ReportsOnly(const Segment& seg) const;

private:
    // A line of the list, in the tree's order: a zone's (plane 0, span its
    // part of the list) before its planes' and its children's. parent is
    // the line of the zone above (the root's own for the root). box is the
    // box of the line's test, grown by margin (the zone's by 1 cm, the
    // plane's as it is), and coefficients a plane line's plane: what the
    // tests read, at hand in the line.
    // Without sway, shadow holds the x and y steps of the box probe of the
    // line's test for the listed segment, zLow and zHigh the z faces it
    // takes (the box's, grown by margin), and a plane line across0 and
    // across1, the x and y terms of its plane's distance from the segment's
    // start and end.
    struct Line {
        const ClsZone* zone;
        const ClsExtents* box;
        const Plane* coefficients;
        int16_t plane;
        float margin;
        size_t span;
        size_t parent;
        RaySpan shadow{};
        float zLow = 0;
        float zHigh = 0;
        float across0 = 0;
        float across1 = 0;
    };

    void List(const ClsZone& zone, const Segment& seg, const TableState& table, size_t parent);
    // Appends the line of zone's plane i (0 for the zone's own) whose test
    // probes box grown by margin.
    Line& AddLine(const ClsZone& zone, int i, const ClsExtents& box, const Plane* coefficients, float margin,
                  size_t parent, const RaySpan& shadow);
    // The tests of line k for raised: whether it meets the line's box, and
    // whether it straddles a plane line's plane (and where). With shadow
    // (raised has the listed segment's x and y to the bit), from the steps
    // and terms worked out at the listing: the same sums, so the same bits.
    bool BoxMet(size_t k, const Segment& raised, bool shadow) const;
    bool Straddles(size_t k, const Segment& raised, bool shadow, float& t) const;
    // The cast's test of plane line k.
    void CastLine(size_t k, PhysicsWorld& world, const Segment& raised, bool shadow,
                  std::optional<BallRecord>& scratch) const;
    // Whether the cast reaches line k: the boxes of every zone above it met.
    bool Reached(size_t k, const Segment& raised, bool shadow) const;
    // What the test of plane line k reports, without its face test: the
    // crossing at the very end of the segment.
    void ReportOnly(size_t k, const Segment& raised, bool shadow) const;
    // The report of ReportOnly for a plane line straddled at the very end.
    void ReportAtEndIfMet(size_t k, const Segment& raised, bool shadow) const;

    // Kept in the list itself up to the lines of a cue's length over the
    // table, so that making a list takes nothing from the heap.
    static constexpr qsizetype kListRoom = 48;
    QVarLengthArray<Line, kListRoom> lines_;
    // The plane lines' places in lines_, in order.
    QVarLengthArray<size_t, kListRoom> planeLines_;
    // The segment listed.
    Segment listed_;
    float sway_;
    // No listed plane's face test can report or raise an error.
    bool plainFaces_ = true;
    // The plane line that found a face at the last height, 0 for none.
    size_t lastFound_ = 0;
};

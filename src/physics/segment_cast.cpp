#include "physics/segment_cast.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "foundation/log.h"
#include "physics/collision/cls_zone.h"
#include "physics/physics_world.h"
#include "physics/simulation_state.h"

namespace {

// How far a zone's box is grown for the cast, metres.
constexpr float kCastZoneMargin = 0.01f;

// Whether the ends of a segment, at d0 and d1 from a plane, lie on its two
// sides: one on the plane counts as a side of its own.
bool EndsStraddle(float d0, float d1) { return !(((d0 > 0) == (d1 > 0) && (d0 < 0) == (d1 < 0)) || d0 == d1); }

// Whether ends at d0 and d1 from a plane straddle it, and if so the fraction
// t of the segment at which its line crosses it.
bool StraddleAt(float d0, float d1, float& t) {
    if (!EndsStraddle(d0, d1)) return false;
    t = d0 / (d0 - d1);
    return true;
}

// Whether the ends of seg straddle plane, and if so the fraction t of seg
// at which its line crosses it. Inline: the casts ask it of every plane they
// reach.
__attribute__((always_inline)) inline bool StraddleFraction(const Plane& plane, const Segment& seg, float& t) {
    const float d1 = D3DXPlaneDotCoord(plane, seg.end);
    const float d0 = D3DXPlaneDotCoord(plane, seg.start);
    return StraddleAt(d0, d1, t);
}

// The x and y steps of the box probe of SegmentTouches(seg, margin) on box.
// Inline: the lists make it for every zone and plane they reach.
__attribute__((always_inline)) inline RaySpan ShadowSpan(const ClsExtents& box, const Segment& seg, float margin) {
    RaySpan span;
    NarrowRaySpan(span, box.XMin - margin, box.XMax + margin, seg.start.x, seg.end.x - seg.start.x);
    if (!span.missed) NarrowRaySpan(span, box.YMin - margin, box.YMax + margin, seg.start.y, seg.end.y - seg.start.y);
    return span;
}

// A crossing found at the very end of the segment.
void ReportCrossingAtEnd() { ReportError(QStringLiteral("When=1"), false); }

// The face test of plane i of zone for a segment that straddles it at t and
// meets its box, with the scratch ball the face tests of the whole cast
// share.
void FaceTest(const ClsZone& zone, int i, PhysicsWorld& world, const Segment& seg, float t,
              std::optional<BallRecord>& scratch) {
    if (t == 1) ReportCrossingAtEnd();
    if (!(0 <= t && t <= 1)) return;
    if (!scratch) {
        scratch.emplace();
        scratch->Position = seg.start;
    }
    // The box margin 5 + BallRadius takes every triangle's box: only the
    // prism test decides.
    zone.FaceContact(world, t, *scratch, i, seg.end, 5);
}

// The cast's test of plane i of zone.
void CastPlane(const ClsZone& zone, int i, PhysicsWorld& world, const Segment& seg,
               std::optional<BallRecord>& scratch) {
    const ClsCollisionPlane& plane = zone.CollisionPlane(i);
    // The segment's ends on the plane's two sides first: it is the cheaper
    // test.
    float t;
    if (!StraddleFraction(plane.plane(), seg, t)) return;
    if (!plane.extents.SegmentTouches(seg, 0)) return;
    FaceTest(zone, i, world, seg, t, scratch);
}

// Whether two segments' ends have the same x and y to the bit.
bool SameShadow(const Segment& a, const Segment& b) {
    const float ax[4] = {a.start.x, a.start.y, a.end.x, a.end.y};
    const float bx[4] = {b.start.x, b.start.y, b.end.x, b.end.y};
    return std::memcmp(ax, bx, sizeof ax) == 0;
}

// The segment cast through zone and its children.
void CastThrough(const ClsZone& zone, PhysicsWorld& world, const Segment& seg, std::optional<BallRecord>& scratch) {
    // The probe alone decides: a ray that starts in the grown box meets it
    // too (every step's stretch of t then holds 0).
    if (!zone.extents.SegmentTouches(seg, kCastZoneMargin))
        return;
    for (int i = 1; i <= zone.PlaneCount(); ++i) CastPlane(zone, i, world, seg, scratch);
    for (int c = 1; c <= zone.ChildCount(); ++c) CastThrough(zone.Child(c), world, seg, scratch);
}

// Whether the ends of seg lie on one side of plane at seg's height and at
// every height above. Each rounded step of an end's distance keeps the
// order of heights, so both distances grow as the segment rises when the
// plane faces up (c > 0) and shrink when it faces down; with c = 0 they do
// not change.
bool NeverStraddled(const Plane& plane, const Segment& seg) {
    const float d1 = D3DXPlaneDotCoord(plane, seg.end);
    const float d0 = D3DXPlaneDotCoord(plane, seg.start);
    if (plane.c > 0) return d0 > 0 && d1 > 0;
    if (plane.c < 0) return d0 < 0 && d1 < 0;
    return !EndsStraddle(d0, d1);
}

// Whether the face test of plane can neither report nor raise an error:
// the plane has triangles and a normal of length 1 as a contact takes it,
// and each triangle is set, has a material and its corners among table's
// vertices.
bool PlainFaces(const ClsCollisionPlane& plane, const TableState& table) {
    const Plane& p = plane.plane();
    if (plane.triangles < 1 || plane.triangles > plane.TriangleRoom() || Vec3LengthSq(Vec3{p.a, p.b, p.c}) < 0.99f)
        return false;
    for (int k = 1; k <= plane.triangles; ++k) {
        const ClsCollisionTriangle* tri = plane.TriangleRef(k).get();
        if (!tri || tri->MaterialIndex == 0) return false;
        for (int corner = 1; corner <= 3; ++corner) {
            const int16_t v = tri->v(corner);
            if (v < 1 || static_cast<size_t>(v) >= table.CollisionVertices.size()) return false;
        }
    }
    return true;
}

}  // namespace

float ClsZone::CastSegment(PhysicsWorld& world, const Segment& seg, int16_t) const {
    // The face test takes a ball: one at the segment's start, standing still,
    // made for the first face test. One serves the whole cast: a face test
    // changes only its contact list, and a face found replaces the list.
    std::optional<BallRecord> scratch;
    CastThrough(*this, world, seg, scratch);
    return world.simulation.EarliestFraction;
}

SegmentCastList::SegmentCastList(const ClsZone& root, const Segment& seg, const TableState& table, float sway)
    : listed_(seg), sway_(sway) {
    List(root, seg, table, 0);
}

void SegmentCastList::List(const ClsZone& zone, const Segment& seg, const TableState& table, size_t parent) {
    // Whether the x and y stretches of a box grown by margin leave room for
    // the half-line: the box probe with the z stretch unbounded, which
    // narrows nothing (its t stretch is -inf to inf, or NaN, which no
    // comparison takes), so its x and y steps decide. Without sway they are
    // also those of the tests of the casts of seg raised (a list with sway
    // serves segments of other x and y).
    const RaySpan zoneShadow = ShadowSpan(zone.extents, seg, kCastZoneMargin + sway_);
    if (!RaySpanMeets(zoneShadow)) return;
    const size_t line = static_cast<size_t>(lines_.size());
    AddLine(zone, 0, zone.extents, nullptr, kCastZoneMargin, parent, zoneShadow);
    for (int i = 1; i <= zone.PlaneCount(); ++i) {
        const ClsCollisionPlane& plane = zone.CollisionPlane(i);
        if (sway_ == 0 && NeverStraddled(plane.plane(), seg)) continue;
        const RaySpan shadow = ShadowSpan(plane.extents, seg, sway_);
        if (!RaySpanMeets(shadow)) continue;
        planeLines_.push_back(static_cast<size_t>(lines_.size()));
        Line& planeLine = AddLine(zone, i, plane.extents, &plane.plane(), 0, line, shadow);
        if (sway_ == 0) {
            const Plane& p = plane.plane();
            planeLine.across0 = p.a * seg.start.x + p.b * seg.start.y;
            planeLine.across1 = p.a * seg.end.x + p.b * seg.end.y;
        }
        plainFaces_ = plainFaces_ && PlainFaces(plane, table);
    }
    for (int c = 1; c <= zone.ChildCount(); ++c) List(zone.Child(c), seg, table, line);
    lines_[line].span = static_cast<size_t>(lines_.size()) - line;
}

SegmentCastList::Line& SegmentCastList::AddLine(const ClsZone& zone, int i, const ClsExtents& box,
                                                const Plane* coefficients, float margin, size_t parent,
                                                const RaySpan& shadow) {
    return lines_.emplace_back(Line{&zone, &box, coefficients, static_cast<int16_t>(i), margin, 0, parent, shadow,
                                    box.ZMin - margin, box.ZMax + margin});
}

__attribute__((always_inline)) inline bool SegmentCastList::BoxMet(size_t k, const Segment& raised, bool shadow) const {
    const Line& line = lines_[k];
    if (!shadow) return line.box->SegmentTouches(raised, line.margin);
    RaySpan span = line.shadow;
    if (span.missed) return false;
    NarrowRaySpan(span, line.zLow, line.zHigh, raised.start.z, raised.end.z - raised.start.z);
    return RaySpanMeets(span);
}

__attribute__((always_inline)) inline bool SegmentCastList::Straddles(size_t k, const Segment& raised, bool shadow,
                                                                      float& t) const {
    const Line& line = lines_[k];
    const Plane& p = *line.coefficients;
    if (!shadow) return StraddleFraction(p, raised, t);
    // D3DXPlaneDotCoord's sums, their x and y terms as listed.
    const float d1 = line.across1 + p.c * raised.end.z + p.d;
    const float d0 = line.across0 + p.c * raised.start.z + p.d;
    return StraddleAt(d0, d1, t);
}

void SegmentCastList::CastLine(size_t k, PhysicsWorld& world, const Segment& raised, bool shadow,
                               std::optional<BallRecord>& scratch) const {
    float t;
    if (!Straddles(k, raised, shadow, t) || !BoxMet(k, raised, shadow)) return;
    FaceTest(*lines_[k].zone, lines_[k].plane, world, raised, t, scratch);
}

bool SegmentCastList::Reached(size_t k, const Segment& raised, bool shadow) const {
    for (size_t z = lines_[k].parent;; z = lines_[z].parent) {
        if (!BoxMet(z, raised, shadow)) return false;
        if (z == 0) return true;
    }
}

__attribute__((always_inline)) inline void SegmentCastList::ReportOnly(size_t k, const Segment& raised,
                                                                       bool shadow) const {
    float t;
    if (!Straddles(k, raised, shadow, t) || t != 1) return;
    ReportAtEndIfMet(k, raised, shadow);
}

// Out of line: a crossing at the very end is rare.
[[gnu::noinline]] void SegmentCastList::ReportAtEndIfMet(size_t k, const Segment& raised, bool shadow) const {
    if (Reached(k, raised, shadow) && BoxMet(k, raised, shadow)) ReportCrossingAtEnd();
}

bool SegmentCastList::Crosses(PhysicsWorld& world, const Segment& raised) {
    const SimulationState& sim = world.simulation;
    std::optional<BallRecord> scratch;
    // The plane that found a face at the last height is tried first; once a
    // face is found the face tests stop (raised plain lists only), and the other
    // planes are only tried for the report of a crossing at the very end.
    const bool stops = plainFaces_ && sway_ == 0;
    const size_t first = stops ? lastFound_ : 0;
    // Raised as listed, the x and y steps of every test are the listed ones.
    const bool shadow = sway_ == 0 && SameShadow(raised, listed_);
    bool found = false;
    if (first != 0 && Reached(first, raised, shadow)) {
        CastLine(first, world, raised, shadow, scratch);
        found = sim.EarliestFraction < 1;
    }
    // The lines the face tests have not come to: none, or every line after
    // the one whose face was found.
    size_t k = 0;
    // The list stays as it is while the face tests run.
    const size_t count = static_cast<size_t>(lines_.size());
    while (!found && k < count) {
        const Line& line = lines_[k];
        if (line.plane == 0) {
            if (!BoxMet(k, raised, shadow)) {
                k += line.span;
                continue;
            }
        } else if (k != first) {
            CastLine(k, world, raised, shadow, scratch);
            if (stops && sim.EarliestFraction < 1) {
                found = true;
                lastFound_ = k;
            }
        }
        ++k;
    }
    // Once a face is found, a zone's line decides nothing: only the plane
    // lines from k on are tried, for the report of a crossing at the very
    // end.
    if (found) {
        const auto end = planeLines_.end();
        for (auto p = std::lower_bound(planeLines_.begin(), end, k); p != end; ++p) {
            if (*p != first) ReportOnly(*p, raised, shadow);
        }
    }
    return sim.EarliestFraction < 1;
}

bool SegmentCastList::ReportsOnly(const Segment& seg) const {
    if (!plainFaces_) return false;
    for (const size_t k : planeLines_) ReportOnly(k, seg, false);
    return true;
}

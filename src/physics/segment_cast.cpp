#include "physics/segment_cast.h"

#include <limits>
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
bool EndsStraddle(float d0, float d1) {
    return !(((d0 > 0) == (d1 > 0) && (d0 < 0) == (d1 < 0)) || d0 == d1);
}

// The cast's test of plane i of zone, with the scratch ball the face tests
// of the whole cast share.
void CastPlane(const ClsZone& zone, int i, PhysicsWorld& world, const Segment& seg,
               std::optional<BallRecord>& scratch) {
    const ClsCollisionPlane& plane = zone.CollisionPlane(i);
    // The segment's ends on the plane's two sides first: it is the cheaper
    // test.
    const float d1 = D3DXPlaneDotCoord(plane.plane(), seg.end);
    const float d0 = D3DXPlaneDotCoord(plane.plane(), seg.start);
    if (!EndsStraddle(d0, d1)) return;
    if (!plane.extents.SegmentTouches(seg, 0)) return;
    const float t = d0 / (d0 - d1);
    if (t == 1) ReportError(QStringLiteral("When=1"), false);
    if (!(0 <= t && t <= 1)) return;
    if (!scratch) {
        scratch.emplace();
        scratch->Position = seg.start;
    }
    // The box margin 5 + BallRadius takes every triangle's box: only the
    // prism test decides.
    zone.FaceContact(world, t, *scratch, i, seg.end, 5);
}

// The segment cast through zone and its children.
void CastThrough(const ClsZone& zone, PhysicsWorld& world, const Segment& seg,
                 std::optional<BallRecord>& scratch) {
    if (!zone.extents.SegmentTouches(seg, kCastZoneMargin)) return;
    for (int i = 1; i <= zone.PlaneCount(); ++i) CastPlane(zone, i, world, seg, scratch);
    for (int c = 1; c <= zone.ChildCount(); ++c) CastThrough(zone.Child(c), world, seg, scratch);
}

// Whether the x and y stretches of SegmentTouches(seg, margin) on box leave
// room for the half-line: the same box probe with the z stretch unbounded,
// which then narrows nothing.
bool ShadowTouches(const ClsExtents& box, const Segment& seg, float margin) {
    constexpr float kFar = std::numeric_limits<float>::infinity();
    return D3DXBoxBoundProbe(Vec3{box.XMin - margin, box.YMin - margin, -kFar},
                             Vec3{box.XMax + margin, box.YMax + margin, kFar}, seg.start,
                             Vec3Sub(seg.end, seg.start));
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

}  // namespace

float ClsZone::CastSegment(PhysicsWorld& world, const Segment& seg, int16_t) const {
    // The face test takes a ball: one at the segment's start, standing still,
    // made for the first face test. One serves the whole cast: a face test
    // changes only its contact list, and a face found replaces the list.
    std::optional<BallRecord> scratch;
    CastThrough(*this, world, seg, scratch);
    return world.simulation.EarliestFraction;
}

RaisedSegmentCast::RaisedSegmentCast(const ClsZone& root, const Segment& seg) { List(root, seg); }

void RaisedSegmentCast::List(const ClsZone& zone, const Segment& seg) {
    if (!ShadowTouches(zone.extents, seg, kCastZoneMargin))
        return;
    const size_t line = entries_.size();
    entries_.push_back({&zone, 0, 0});
    for (int i = 1; i <= zone.PlaneCount(); ++i) {
        const ClsCollisionPlane& plane = zone.CollisionPlane(i);
        if (NeverStraddled(plane.plane(), seg) || !ShadowTouches(plane.extents, seg, 0)) continue;
        entries_.push_back({&zone, static_cast<int16_t>(i), 0});
    }
    for (int c = 1; c <= zone.ChildCount(); ++c) List(zone.Child(c), seg);
    entries_[line].span = static_cast<int32_t>(entries_.size() - line);
}

float RaisedSegmentCast::Cast(PhysicsWorld& world, const Segment& raised) const {
    std::optional<BallRecord> scratch;
    for (size_t k = 0; k < entries_.size();) {
        const ZoneShortlistEntry& e = entries_[k];
        if (e.plane != 0) {
            CastPlane(*e.zone, e.plane, world, raised, scratch);
        } else if (!e.zone->extents.SegmentTouches(raised, kCastZoneMargin)) {
            k += static_cast<size_t>(e.span);
            continue;
        }
        ++k;
    }
    return world.simulation.EarliestFraction;
}

#include "physics/collision/cls_zone.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <exception>
#include <limits>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/log.h"
#include "foundation/profiler.h"
#include "foundation/records.h"
#include "foundation/vector_math.h"
#include "foundation/window_services.h"
#include "physics/contact_slots.h"
#include "physics/lane_bits.h"
#include "physics/physics_params.h"
#include "physics/physics_world.h"
#include "physics/simulation_state.h"
#include "platform/system/program_error.h"

namespace {

// The rounding allowance of the ball sweep's box tests, metres.
constexpr float kSweepSlack = 0.001f;

[[noreturn]] void OutOfRange() { RaiseError(QStringLiteral("Subscript out of range"), 9); }

// count + 1 as an Integer; past 32767 raises "Overflow".
int16_t Incremented(int16_t count) {
    if (count == INT16_MAX) RaiseError(QStringLiteral("Overflow"), 6);
    return static_cast<int16_t>(count + 1);
}

[[noreturn]] void BadFormat() { RaiseError(QStringLiteral("Invalid file format"), 321); }

Vec3 NormalOf(const ClsCollisionPlane& plane) {
    const Plane& p = plane.plane();
    return MakeVec3(p.a, p.b, p.c);
}

// Files every triangle of table's strips into zone, in strip order.
void FileStripTriangles(const TableState& table, ClsZone& zone) {
    const std::vector<CollisionStrip>& strips = table.CollisionStrips;
    for (size_t s = 1; s < strips.size(); ++s) {
        const CollisionStrip& strip = strips[s];
        const long last = static_cast<long>(strip.Indices.size()) - 1;
        auto index = [&](long k) {
            if (k < 0 || k > last) OutOfRange();
            return strip.Indices[static_cast<size_t>(k)];
        };
        for (long k = 1; k <= last - 2; ++k) {
            int16_t corners[3];
            if (strip.isfan) {
                corners[0] = index(1);
                corners[1] = index(k + 1);
                corners[2] = index(k + 2);
            } else if (k % 2 == 1) {
                corners[0] = index(k);
                corners[1] = index(k + 1);
                corners[2] = index(k + 2);
            } else {
                // Every triangle of a strip keeps the winding of the first.
                corners[0] = index(k);
                corners[1] = index(k + 2);
                corners[2] = index(k + 1);
            }
            if (static_cast<size_t>(k) >= strip.Planes.size()) OutOfRange();
            const Plane& p = strip.Planes[static_cast<size_t>(k)];
            auto tri = std::make_shared<ClsCollisionTriangle>();
            tri->Setup(corners[0], corners[1], corners[2], strip.MaterialIndex, table, p.a, p.b,
                       p.c);
            zone.AddTriangle(table, std::move(tri), p);
        }
    }
}

// The two roots of qa t^2 + qb t + qc given its discriminant, smaller first.
void Roots(float qa, float qb, float disc, float& t1, float& t2) {
    const float root = std::sqrt(disc);
    t1 = (root - qb) / (2 * qa);
    t2 = (-qb - root) / (2 * qa);
    if (t2 < t1) std::swap(t1, t2);
}

}  // namespace

void ClsZone::init(const Vec3& Min, const Vec3& Max) {
    Changed();
    extents = ClsExtents();
    extents.Update(Min);
    extents.Update(Max);
}

void ClsZone::OutOfRange() { ::OutOfRange(); }

void ClsZone::save(RecordWriter& ff) const {
    extents.save(ff);
    ff.Integer(depth);
    ff.Integer(PlaneCount());
    for (int i = 1; i <= PlaneCount(); ++i) CollisionPlane(i).save(ff);
    ff.Integer(ChildCount());
    for (int i = 1; i <= ChildCount(); ++i) Child(i).save(ff);
}

void ClsZone::AddTriangle(const TableState& table, std::shared_ptr<ClsCollisionTriangle> tri,
                          const Plane& p) {
    Changed();
    ClsCollisionPlane* home = nullptr;
    for (int i = 1; i <= PlaneCount() && !home; ++i) {
        // Only a plane that faces the way tri does: a face is struck only
        // from the side its plane's normal points to.
        const Plane& q = CollisionPlane(i).plane();
        if (D3DXPlaneDotNormal(q, MakeVec3(p.a, p.b, p.c)) > 0 && tri->LiesInPlane(table, q))
            home = &CollisionPlane(i);
    }
    if (!home) {
        Incremented(PlaneCount());
        planes_.emplace_back();
        home = &planes_.back();
        home->plane(p);
    }
    home->AddTriangle(std::move(tri), table);
    TriangleCount_ = Incremented(TriangleCount_);
}

bool ClsZone::FindEdge(const EdgeList& list, int16_t a, int16_t b) const {
    for (int i = 1; i <= HotEdgeCount_; ++i) {
        const auto& edge = list[static_cast<size_t>(i)];
        if ((edge[0] == a && edge[1] == b) || (edge[0] == b && edge[1] == a)) return true;
    }
    return false;
}

void ClsZone::CollectEdgeNormals(int16_t a, int16_t b, std::vector<Vec3>& list) const {
    for (int i = 1; i <= PlaneCount(); ++i) {
        const ClsCollisionPlane& plane = CollisionPlane(i);
        for (int k = 1; k <= plane.triangles; ++k) {
            const ClsCollisionTriangle& tri = plane.triangle(k);
            if ((tri.v(1) == a && tri.v(2) == b) || (tri.v(2) == a && tri.v(3) == b) ||
                (tri.v(3) == a && tri.v(1) == b)) {
                list.push_back(NormalOf(plane));
            }
        }
    }
}

void ClsZone::FindHotEdges(const TableState& table, int32_t leather) {
    // Heated edges make another zone.
    Changed();
    HotEdgeCount_ = 0;
    EdgeList visited(1);
    auto heat = [&](ClsCollisionTriangle& tri, int e, int16_t a, int16_t b) {
        tri.HeatEdge(e);
        HotEdgeCount_ = Incremented(HotEdgeCount_);
        visited.push_back({a, b});
    };

    for (int pass = 0; pass <= 1; ++pass) {
        for (int i = 1; i <= PlaneCount(); ++i) {
            ClsCollisionPlane& plane = CollisionPlane(i);
            for (int k = 1; k <= plane.triangles; ++k) {
                ClsCollisionTriangle& tri = plane.triangle(k);
                // Leather triangles take part in both passes.
                if (pass == 0 && tri.MaterialIndex != leather) continue;
                for (int e = 1; e <= 3; ++e) {
                    const int16_t a = tri.v(e);
                    const int16_t b = tri.v(e % 3 + 1);
                    if (FindEdge(visited, a, b)) continue;
                    // The triangles with a -> b (this one among them) first,
                    // then those that run the edge the other way.
                    std::vector<Vec3> normals;
                    CollectEdgeNormals(a, b, normals);
                    const size_t along = normals.size();
                    CollectEdgeNormals(b, a, normals);
                    if (normals.empty()) {
                        ReportError(QStringLiteral("No edge normals"), false);
                    } else if (along == normals.size()) {
                        // No triangle runs the edge the other way: a border.
                        heat(tri, e, a, b);
                    } else {
                        // This face against the first that runs the edge the
                        // other way: where more than two triangles meet (a
                        // double-sided strip), two faces on the same side
                        // tell nothing of the ridge. A concave or flat edge
                        // stays cold and is not listed, so it is examined
                        // again from its other triangles.
                        const Vec3 c =
                            Vec3Normalize(Vec3Cross(NormalOf(plane), normals[along]));
                        const float ridge = Vec3Dot(
                            c, Vec3Sub(CollisionVertex(table, b), CollisionVertex(table, a)));
                        if (ridge > 0) heat(tri, e, a, b);
                    }
                }
            }
        }
    }
}

void ClsZone::MakeChildren() {
    const float xm = extents.xmiddle();
    const float ym = extents.ymiddle();
    const float z0 = extents.ZMin;
    const float z1 = extents.ZMax;
    const Vec3 corners[5][2] = {
        {},
        {MakeVec3(extents.XMin, ym, z0), MakeVec3(xm, extents.YMax, z1)},
        {MakeVec3(extents.XMin, extents.YMin, z0), MakeVec3(xm, ym, z1)},
        {MakeVec3(xm, ym, z0), MakeVec3(extents.XMax, extents.YMax, z1)},
        {MakeVec3(xm, extents.YMin, z0), MakeVec3(extents.XMax, ym, z1)},
    };
    Changed();
    children_.clear();
    children_.reserve(4);
    for (int c = 1; c <= 4; ++c) {
        ClsZone child;
        child.depth = Incremented(depth);
        child.init(corners[c][0], corners[c][1]);
        children_.push_back(std::move(child));
    }
}

void ClsZone::Subdivide(const TableState& table) {
    if (TriangleCount_ < kZoneSplitCount || depth >= kMaxZoneDepth) return;
    Changed();
    if (ChildCount() > 0) ReportError(QStringLiteral("Shakedown Children"), false);
    MakeChildren();

    int j = 1;
    while (j <= PlaneCount()) {
        ClsCollisionPlane& plane = CollisionPlane(j);
        int i = 1;
        while (i <= plane.triangles) {
            bool moved = false;
            for (int c = 1; c <= ChildCount() && !moved; ++c) {
                ClsZone& child = Child(c);
                if (!TriangleInside(child.extents, table, plane.triangle(i), kQuadrantMargin))
                    continue;
                child.AddTriangle(table, plane.TriangleRef(i), plane.plane());
                // The last triangle fills the slot, which is examined again.
                const int last = plane.triangles;
                plane.SetTriangle(i, plane.TriangleRef(last));
                plane.SetTriangle(last, nullptr);
                --plane.triangles;
                --TriangleCount_;
                moved = true;
            }
            if (!moved) ++i;
        }
        if (plane.triangles > 0) {
            ++j;
        } else {
            // The last plane fills the slot, which is examined again.
            if (j < PlaneCount()) planes_[static_cast<size_t>(j - 1)] = std::move(planes_.back());
            planes_.pop_back();
        }
    }

    // Building can take seconds: keep the window responsive.
    Window().DoEvents();

    for (int c = 1; c <= ChildCount(); ++c) Child(c).Subdivide(table);
}

void ClsZone::Load(RecordReader& ff, const TableState& table) { LoadAt(ff, table, 0); }

void ClsZone::LoadAt(RecordReader& ff, const TableState& table, int16_t expectedDepth) {
    Changed();
    extents.Load(ff);
    depth = ff.Integer();
    // A tree is written root first with each child one level deeper, and no
    // deeper than the build goes; anything else is a damaged file.
    if (depth != expectedDepth || depth > kMaxZoneDepth) BadFormat();
    const int16_t planeCount = ff.Integer();
    if (planeCount < 0) OutOfRange();
    planes_.clear();
    for (int i = 1; i <= planeCount; ++i) {
        planes_.emplace_back();
        planes_.back().Load(ff, table);
    }
    const int16_t childCount = ff.Integer();
    if (childCount != 0 && childCount != 4) BadFormat();
    children_.clear();
    for (int i = 1; i <= childCount; ++i) {
        children_.emplace_back();
        children_.back().LoadAt(ff, table, static_cast<int16_t>(depth + 1));
    }
    TriangleCount_ = 0;
    HotEdgeCount_ = 0;
}

void BuildTableZones(const ClsExtents& box, int32_t leather, const TableState& table,
                     std::unique_ptr<ClsZone>& zone) {
    // Built aside and handed over when done or failed: the window events let
    // run during the build may replace the holder's tree, and must not free
    // the one being built.
    auto fresh = std::make_unique<ClsZone>();
    fresh->init(box.MinCorner(), box.MaxCorner());
    try {
        FileStripTriangles(table, *fresh);
        fresh->FindHotEdges(table, leather);
        fresh->Subdivide(table);
    } catch (...) {
        zone = std::move(fresh);
        throw;
    }
    zone = std::move(fresh);
}

// ------------------------------------------------------------- ball sweep

namespace {

// Whether box grown by grow lies apart from the box low..high.
[[gnu::always_inline]] inline bool Apart(const ClsExtents& box, float grow, const Vec3& low, const Vec3& high) {
    return box.XMax + grow < low.x || box.XMin - grow > high.x || box.YMax + grow < low.y ||
           box.YMin - grow > high.y || box.ZMax + grow < low.z || box.ZMin - grow > high.z;
}

// The shortlist walk's box tests take the three axes side by side: x, y and
// z in lanes 0 to 2, each lane making the very comparison its axis's test
// makes, so one branch decides a line.
using BoxLanes = FloatLanes;
using BoxLaneMask = LaneMask;

// x, y and z of v in lanes 0 to 2, and in lane 3 the float that follows v in
// the record it belongs to, which no test counts.
[[gnu::always_inline]] inline BoxLanes LanesOf(const Vec3& v) {
    BoxLanes lanes;
    std::memcpy(&lanes, &v, sizeof lanes);
    return lanes;
}

// A line's four boxes, and a ball's position, are followed by more of the
// record they belong to.
static_assert(offsetof(ZoneShortlistEntry, positionHigh) + sizeof(BoxLanes) <= sizeof(ZoneShortlistEntry));
static_assert(offsetof(BallRecord, Position) + sizeof(BoxLanes) <= sizeof(BallRecord));

// A path's box as the walk compares it: lane 3 of low is -inf and of high
// +inf, which no line's lane 3 lies apart from.
struct PathLanes {
    BoxLanes low, high;
    PathLanes(const Vec3& pathLow, const Vec3& pathHigh)
        : low(LanesOf(pathLow, -std::numeric_limits<float>::infinity())),
          high(LanesOf(pathHigh, std::numeric_limits<float>::infinity())) {}
};

// The lanes in which, and whether, a box grown as a shortlist line carries
// it lies apart from the path's box: Apart of the box and the growth the
// line was made with.
[[gnu::always_inline]] inline BoxLaneMask ApartLanes(const ZoneShortlistEntry& line, const PathLanes& path) {
    return (LanesOf(line.high) < path.low) | (path.high < LanesOf(line.low));
}
[[gnu::always_inline]] inline bool Apart(const ZoneShortlistEntry& line, const PathLanes& path) {
    return LaneBits(ApartLanes(line, path)) != 0;
}

// box grown by grow on every side, lane by lane as Apart and Contains grow
// it; lane 3 stays -inf low and +inf high for any grow but -inf and NaN.
struct GrownLanes {
    BoxLanes low, high;
    [[gnu::always_inline]] GrownLanes(const LaneBox& box, float grow)
        : low(box.low - BoxLanes{grow, grow, grow, grow}), high(box.high + BoxLanes{grow, grow, grow, grow}) {}
};

// Apart of a box, grown by the growth that made box, and the path's box:
// each lane makes its axis's comparison, and lane 3 none that holds.
[[gnu::always_inline]] inline bool Apart(const GrownLanes& box, const PathLanes& path) {
    return LaneBits((box.high < path.low) | (path.high < box.low)) != 0;
}

// A line's low and high from the lanes 0 to 2 of box.
[[gnu::always_inline]] inline void PutBox(ZoneShortlistEntry& line, const GrownLanes& box) {
    std::memcpy(static_cast<void*>(&line.low), &box.low, sizeof line.low);
    std::memcpy(static_cast<void*>(&line.high), &box.high, sizeof line.high);
}

// Appends a line for each of a plane's triangles with hot edges (by the
// zone's index) whose box grown by margin meets the list's box (path), and
// returns their count: no other can hold a ball within that box in that
// grown box. A plane whose count or list is damaged gets none and -1: it is
// left to its own search, which reports it.
int32_t ListHotTriangles(const ListingIndex& index, const ListingIndex::Plane& plane, ZoneShortlist& near,
                         const PathLanes& path, float margin) {
    if (plane.count < 0) return -1;
    const size_t first = near.entries.size();
    const HotTriangle* const end = index.triangles.data() + plane.first + plane.count;
    for (const HotTriangle* tri = index.triangles.data() + plane.first; tri != end; ++tri) {
        const GrownLanes box(tri->box, margin);
        if (Apart(box, path)) continue;
        ZoneShortlistEntry& line = near.entries.emplace_back();
        line.triangle = tri->triangle;
        PutBox(line, box);
    }
    return static_cast<int32_t>(near.entries.size() - first);
}

// The lanes in which p lies in the box low..high of a line, bounds included.
[[gnu::always_inline]] inline BoxLaneMask HeldLanes(const Vec3& low, const Vec3& high, const BoxLanes& p) {
    return (LanesOf(low) <= p) & (p <= LanesOf(high));
}

// Whether p (its lanes 0 to 2) lies in the box low..high of a line, bounds
// included: Contains of a box grown to low..high.
[[gnu::always_inline]] inline bool Holds(const Vec3& low, const Vec3& high, const BoxLanes& p) {
    return (LaneBits(HeldLanes(low, high, p)) & 7) == 7;
}

// Reached of a zone line: whether its grown box holds p (its lanes 0 to 2)
// and does not lie apart from the path's box.
[[gnu::always_inline]] inline bool Reaches(const ZoneShortlistEntry& line, const BoxLanes& p, const PathLanes& path) {
    return (LaneBits(~HeldLanes(line.positionLow, line.positionHigh, p) | ApartLanes(line, path)) & 7) == 0;
}

// How far beyond the radius a centre the edge test finds may lie from the
// edge and still touch it, metres: rounding of a true touch is some
// micrometres; noise of a path along the edge puts it centimetres away.
constexpr float kEdgeTouchSlack = 0.005f;
// Beyond the ball's radius, how near the box of its path an edge's box must
// come to be tested, metres: farther than any touch the edge test takes.
constexpr float kEdgeSlack = 2 * kEdgeTouchSlack;

// HitEdge's test, written into the ball sweep's edge tests, which make it
// for every hot edge near a moving ball.
[[gnu::always_inline]] inline bool SphereMeetsEdge(const Vec3& start, const Vec3& move, float radius, const Vec3& A,
                                                   const Vec3& B, float& tmax, Vec3& point) {
    const Vec3 e = Vec3Sub(B, A);
    const Vec3 w = Vec3Sub(start, A);
    const float we = Vec3Dot(w, e);
    const float wv = Vec3Dot(w, move);
    const float ww = Vec3Dot(w, w);
    const float ev = Vec3Dot(e, move);
    const float ee = Vec3Dot(e, e);
    const float vv = Vec3Dot(move, move);
    const float r2 = radius * radius;

    // The centre start + move t at distance radius from the edge's line.
    const float qa = ev * ev - ee * vv;
    if (!(-1e-15f < qa && qa < 1e-15f)) {
        const float qb = 2 * (we * ev - wv * ee);
        const float qc = we * we + r2 * ee - ee * ww;
        const float disc = qb * qb - 4 * qa * qc;
        if (disc <= 0) return false;
        float t1, t2;
        Roots(qa, qb, disc, t1, t2);
        // Within radius of the line only outside [0, tmax): nothing on the
        // line, its ends included, comes that near.
        if (t2 < 0 || !(t1 < tmax)) return false;
        // A ball that starts within radius of the line (t1 < 0) is measured
        // where it starts: over the edge itself and closing in on it, it
        // touches it now; beside the edge's line beyond an end it can only
        // meet the edge at its end.
        const float at = t1 < 0 ? 0.0f : t1;
        const Vec3 centre = Vec3Add(start, Vec3Scale(move, at));
        // Where along the edge the touch lies.
        const float s = Vec3Dot(Vec3Sub(centre, A), e) / ee;
        const Vec3 touch = Vec3Add(A, Vec3Scale(e, s));
        // Moving all but along the edge, qa is a difference of two near
        // equal products, mostly rounding, and the roots are noise: a centre
        // they put far from the edge touches nothing, and the ball is taken
        // as moving along it.
        const float reach = radius + kEdgeTouchSlack;
        const bool touches = Vec3LengthSq(Vec3Sub(centre, touch)) <= reach * reach;
        if (touches && 0 <= s && s <= 1) {
            // qb > 0: the distance from the line shrinks.
            if (t1 < 0 && !(qb > 0)) return false;
            tmax = at;
            point = touch;
            return true;
        }
    }

    // Moving along the edge, or touching its line beyond an end: the sphere
    // around the start vertex alone; a ball already within radius of it
    // and closing in touches it now.
    const float qa2 = vv;
    const float qb2 = 2 * wv;
    const float qc2 = ww - r2;
    const float disc = qb2 * qb2 - 4 * qa2 * qc2;
    if (disc <= 0) return false;
    float t1, t2;
    Roots(qa2, qb2, disc, t1, t2);
    if (0 <= t1 && t1 < tmax) {
        tmax = t1;
        point = A;
        return true;
    }
    if (t1 < 0 && 0 <= t2 && wv < 0 && 0 < tmax) {
        tmax = 0;
        point = A;
        return true;
    }
    return false;
}

// The box of the edge from a to b, lane by lane, as the edge tests take it.
struct EdgeBox {
    BoxLanes low, high;
    [[gnu::always_inline]] EdgeBox(const BoxLanes& a, const BoxLanes& b) : low(a < b ? a : b), high(a < b ? b : a) {}
};

// The box the ball's centre sweeps up to finish, grown by R and the edge
// slack: an edge is met only from a centre on the path near it, so one whose
// box lies apart from this box is not met. The box ends at finish: it serves
// only while no contact beyond it is looked for.
struct EdgeReach {
    bool boxed;
    BoxLanes low, high;
    EdgeReach(const SimulationState& sim, const Vec3& position, const Vec3& finish, float R)
        : boxed(sim.EarliestFraction <= 1) {
        const BoxLanes start = LanesOf(position, 0.0f);
        const BoxLanes end = LanesOf(finish, 0.0f);
        const BoxLanes reach = BoxLanes{1, 1, 1, 1} * (R + kEdgeSlack);
        low = (start < end ? start : end) - reach;
        high = (start < end ? end : start) + reach;
    }
    // Whether the edge from a to b lies beyond reach.
    [[gnu::always_inline]] bool Misses(const BoxLanes& a, const BoxLanes& b) const {
        const EdgeBox edge(a, b);
        return boxed && LaneBits((edge.high < low) | (high < edge.low)) != 0;
    }
    // Whether every edge of a triangle lies beyond reach, its box grown by
    // grow (more than R and the slack) being low..high: the edges lie in the
    // triangle's box.
    [[gnu::always_inline]] bool Misses(const Vec3& boxLow, const Vec3& boxHigh, float grow, float R) const {
        const BoxLanes shrink = BoxLanes{1, 1, 1, 1} * (grow - (R + kEdgeSlack));
        return boxed && (LaneBits((LanesOf(boxHigh) - shrink < low) | (high < LanesOf(boxLow) + shrink)) & 7) != 0;
    }
};

// The edge tests of one triangle: the ball moving by move from its position
// to finish against each hot edge of tri, recording a hit before every
// contact recorded so far; edges beyond reach are not tested.
void TriangleEdgeContact(PhysicsWorld& world, BallRecord& ball, const ClsCollisionTriangle& tri, const Vec3& move,
                         const Vec3& finish, const EdgeReach& reach) {
    TableState& table = world.table;
    SimulationState& sim = world.simulation;
    const float R = world.physics.BallRadius;
    for (const ClsHotEdge& edge : tri.HotEdges()) {
        const Vec3& A = CollisionVertex(table, edge.from);
        const Vec3& B = CollisionVertex(table, edge.to);
        if (reach.Misses(LanesOf(A, 0.0f), LanesOf(B, 0.0f))) continue;
        // Each hit must come before every contact recorded so far.
        float tmax = sim.EarliestFraction;
        Vec3 point;
        bool hit;
        {
            ProfileScope profile(ProfileId::HitEdge);
            hit = SphereMeetsEdge(ball.Position, move, R, A, B, tmax, point);
        }
        if (!hit) continue;
        const float t = tmax;
        ball.EventCount = 0;
        const int16_t slot = NextContactSlot(ball);
        sim.EarliestFraction = t;
        const Vec3 centre = Vec3Lerp(ball.Position, finish, t);
        ContactRecord& c = ball.Contacts[static_cast<size_t>(slot)];
        c.Normal = Vec3Normalize(Vec3Sub(centre, point));
        c.MaterialIndex = tri.MaterialIndex;
        c.EdgeFlag = true;
        c.Point = point;
        c.EdgeCentre = centre;
        c.EdgeStart = edge.from;
        c.EdgeEnd = edge.to;
        c.OtherBall = 0;
        c.CueContact = false;
        ball.EventTime = t;
        if (tri.MaterialIndex == 0) ReportError(QStringLiteral("Collided with undefined material"), false);
    }
}

// How far a ball's shortlist looks ahead, in ticks at its velocity, and
// around that, metres.
constexpr float kListAhead = 16;
constexpr float kListAround = 0.02f;
// Lines a ball's shortlist has room for when first made.
constexpr size_t kListRoom = 128;

}  // namespace

uint64_t ZoneSerial::Next() {
    static std::atomic<uint64_t> last{0};
    return ++last;
}

// Everything a face or an edge test can find lies within R of the centre's
// path: the touching point of a face, a touched edge point, a touched
// corner. A box farther than that from the path's box (with a millimetre to
// spare for rounding) holds nothing to find, and its tests would find
// nothing: they are skipped. The triangles of a zone and its children lie
// within its box grown by the quadrant margin, those of a plane within the
// plane's box.
bool ClsZone::Reached(const BallRecord& ball, const Vec3& low, const Vec3& high,
                      const PhysicsParams& physics) const {
    const float R = physics.BallRadius;
    // A ball cannot leave this margin within one tick.
    if (!extents.Contains(ball.Position, physics.Maxd + R)) return false;
    return !Apart(extents, R + kSweepSlack + kQuadrantMargin, low, high);
}

// The ends of the centre's path as the plane tests take them: an axis a
// vector, the finish in lanes 0 and 2, the ball's position in lanes 1 and 3.
struct ClsZone::PathEnds {
    BoxLanes x, y, z;
    PathEnds(const BallRecord& ball, const Vec3& finish) {
        const Vec3& start = ball.Position;
#if defined(__SSE2__)
        // x and y of both ends interleaved, then z.
        const __m128 f = std::bit_cast<__m128>(LanesOf(finish, 0));
        const __m128 s = std::bit_cast<__m128>(LanesOf(start));
        const __m128 xy = _mm_unpacklo_ps(f, s);
        const __m128 zw = _mm_unpackhi_ps(f, s);
        x = std::bit_cast<BoxLanes>(_mm_movelh_ps(xy, xy));
        y = std::bit_cast<BoxLanes>(_mm_movehl_ps(xy, xy));
        z = std::bit_cast<BoxLanes>(_mm_movelh_ps(zw, zw));
#else
        x = BoxLanes{finish.x, start.x, finish.x, start.x};
        y = BoxLanes{finish.y, start.y, finish.y, start.y};
        z = BoxLanes{finish.z, start.z, finish.z, start.z};
#endif
    }
};

// Element k of a plane's equation (a, b, c, d) in every lane.
static_assert(sizeof(Plane) == sizeof(BoxLanes));
template <int k>
[[gnu::always_inline]] inline BoxLanes PlaneLane(const Plane& p) {
#if defined(__SSE2__)
    // One load of the equation, and a shuffle that writes a register of its own.
    const __m128i equation = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&p));
    return std::bit_cast<BoxLanes>(_mm_shuffle_epi32(equation, k * 0x55));
#else
    const float element = std::array{p.a, p.b, p.c, p.d}[k];
    return BoxLanes{element, element, element, element};
#endif
}

// In lanes 2 and 3 the sign bit, which a plane distance's lanes 2 and 3
// have flipped, so that d > 0 there makes d < 0's comparison.
constexpr BoxLaneMask kFlipLanes23{0, 0, INT32_MIN, INT32_MIN};
// Bit k set for the outcomes k of the side test (lanes 0 and 1 above, 2 and
// 3 below) in which both ends are above or neither, and below or neither.
constexpr int kSameSideOutcomes = 1 << 0b0000 | 1 << 0b0011 | 1 << 0b1100 | 1 << 0b1111;

[[gnu::always_inline]] inline void ClsZone::SweepPlane(PhysicsWorld& world, BallRecord& ball, const Vec3& finish,
                                                       const PathEnds& ends, SweepDirection& direction, int i,
                                                       const ZoneShortlistEntry* hot, int hotCount,
                                                       int& stage) const {
    SimulationState& sim = world.simulation;
    const PhysicsParams& physics = world.physics;
    const float R = physics.BallRadius;
    // The lists are read directly: their indices are in range by
    // construction, and the sweep runs for every moving ball in every
    // sub-step.
    const ClsCollisionPlane& plane = planes_[static_cast<size_t>(i - 1)];
    bool hit = false;
    stage = 20;
    // The distances of the finish and of the start from the plane, d1 and
    // d0, side by side in lanes 0 and 1 (and again in 2 and 3): each lane
    // takes the products and sums D3DXPlaneDotCoord takes, in its order.
    const BoxLanes d = PlaneLane<0>(plane.plane()) * ends.x + PlaneLane<1>(plane.plane()) * ends.y +
                       PlaneLane<2>(plane.plane()) * ends.z + PlaneLane<3>(plane.plane());
    const float d1 = d[0];
    const float d0 = d[1];
    stage = 30;
    // Both ends farther than R on the same side (both above 0 or neither,
    // both below 0 or neither): the ball stays clear. The lanes make each
    // end's comparisons, with one branch on the outcome: d > 0 in lanes 0
    // and 1, and in lanes 2 and 3 -d > 0, which holds just where d < 0 does
    // (a zero or a NaN fails both); the magnitude taken as std::fabs takes it.
    const BoxLanes zero{};
    const int sides = LaneBits(std::bit_cast<BoxLanes>(std::bit_cast<BoxLaneMask>(d) ^ kFlipLanes23) > zero);
    const BoxLanes far = std::bit_cast<BoxLanes>(std::bit_cast<BoxLaneMask>(d) & INT32_MAX);
    const bool clear = ((kSameSideOutcomes >> sides) & 1) & ((LaneBits(far > R) & 3) == 3);
    if (clear) return;
    // Where the centre's distance reaches R on the side it starts on; moving
    // parallel to the plane it never does. A ball that starts nearer than R
    // in front of the plane (left there by rounding after its last contact
    // with it, or by gravity added after the move) and goes on into it
    // touches it now: the fraction would be negative and the ball would sink
    // through the face unseen.
    float t = d0 == d1 ? 2.0f : (d0 - R) / (d0 - d1);
    if (t < 0 && d0 > 0 && d0 < R && d1 < d0) t = 0;
    if (0 <= t && t <= sim.EarliestFraction) {
        stage = 40;
        const Vec3 n = CheckPlaneNormal(NormalOf(plane));
        const float s = Vec3Dot(direction.Unit(), n);
        if (s == 0) ReportError(QStringLiteral("Paralells meet!"), true);
        // A face is struck only from the side its normal points to.
        if (s < 0) {
            stage = 50;
            ProfileScope profile(ProfileId::CheckAgainstTriangles);
            hit = FaceContact(world, t, ball, i, finish, physics.Maxd);
        }
    }
    if (hit) return;
    // Edges are tried only where EdgeContact can find one: on a triangle with
    // hot edges whose box, grown by the longest move of a tick and R, holds
    // the ball.
    const float margin = physics.Maxd + R;
    if (hotCount < 0) {
        if (plane.HotTriangleNear(ball.Position, margin)) {
            stage = 60;
            ProfileScope profile(ProfileId::CheckAgainstEdges);
            EdgeContact(world, ball, i, finish);
        }
        return;
    }
    // The listed hot triangles are those the plane's search could find, in
    // its order: the first near one starts the edge tests.
    const Vec3& p = ball.Position;
    const BoxLanes at = LanesOf(p);
    int k = 0;
    while (k < hotCount && !Holds(hot[k].low, hot[k].high, at)) ++k;
    if (k == hotCount) return;
    stage = 60;
    ProfileScope profile(ProfileId::CheckAgainstEdges);
    const Vec3 move = Vec3Sub(finish, p);
    const EdgeReach reach(world.simulation, p, finish, R);
    for (; k < hotCount; ++k) {
        if (Holds(hot[k].low, hot[k].high, at) && !reach.Misses(hot[k].low, hot[k].high, margin, R))
            TriangleEdgeContact(world, ball, *hot[k].triangle, move, finish, reach);
    }
}

// The stage a fault is reported with: 10 box and plane loop, 20 the end
// point's distance, 30 the start point's and the fraction, 40 normal and
// approach, 50 faces, 60 edges, 80 end of the plane loop, 90 children. A
// fault ends the sweep of the zone it struck in (and of its children); the
// parent goes on with its next child.
void ClsZone::Sweep(PhysicsWorld& world, BallRecord& ball, const Vec3& finish, SweepDirection& direction,
                    const Vec3& low, const Vec3& high) const {
    int stage = 0;
    try {
        SimulationState& sim = world.simulation;
        if (sim.EarliestFraction == 0 || ball.RestingInPocket) return;
        stage = 10;
        if (!Reached(ball, low, high, world.physics)) return;
        const float reach = world.physics.BallRadius + kSweepSlack;
        const PathEnds ends(ball, finish);
        const int planeCount = PlaneCount();
        for (int i = 1; i <= planeCount; ++i) {
            stage = 10;
            const ClsCollisionPlane& plane = planes_[static_cast<size_t>(i - 1)];
            if (plane.triangles > 0 && Apart(plane.extents, reach, low, high)) continue;
            SweepPlane(world, ball, finish, ends, direction, i, nullptr, -1, stage);
            stage = 80;
            if (sim.EarliestFraction == 0) return;
        }
        stage = 90;
        // A child the ball cannot reach returns at once.
        for (const ClsZone& child : children_) child.Sweep(world, ball, finish, direction, low, high);
    } catch (...) {
        const ProgramError e = AsProgramError(std::current_exception());
        ReportError(e.Description() + QStringLiteral(" IN ZONE.CHECK at ") + QString::number(stage),
                    true);
    }
}

// The shortlist is walked in its own order, a zone's planes and then its
// children, as the tree's walk goes, with each line's tests against the
// bounds it carries. A zone the ball cannot reach, or one whose sweep
// faulted, is passed over with its children (its span); once the earliest
// event is at 0 or the ball has settled in a pocket, every zone still to
// come would return at once, and the walk ends.
// Written into check, its one caller, as it runs for every moving ball in
// every sub-step.
[[gnu::always_inline]] inline void ClsZone::SweepListed(PhysicsWorld& world, BallRecord& ball, const Vec3& finish,
                                                        SweepDirection& direction, const Vec3& low, const Vec3& high,
                                                        const ZoneShortlistEntry* entry,
                                                        const ZoneShortlistEntry* end) {
    SimulationState& sim = world.simulation;
    // The walk moves nothing: the ball's position stays as it starts.
    const BoxLanes at = LanesOf(ball.Position);
    const PathLanes path(low, high);
    const PathEnds ends(ball, finish);
    // The earliest event changes only in a plane's tests, after which it is
    // looked at, and in a fault's report, after which it is looked at too:
    // at each zone line it is as the last look left it.
    if (sim.EarliestFraction == 0) return;
    while (entry != end) {
        const ClsZone& zone = *entry->zone;
        const ZoneShortlistEntry* const zoneEnd = entry + entry->span;
        if (ball.RestingInPocket) return;
        int stage = 10;
        try {
            // Reached, against the zone's bounds as the line carries them.
            if (!entry->reached && !Reaches(*entry, at, path)) {
                entry = zoneEnd;
                continue;
            }
            const ZoneShortlistEntry* const planesEnd = entry + entry->planeSpan;
            ++entry;
            while (entry != planesEnd) {
                const ZoneShortlistEntry& line = *entry;
                entry += line.span;
                stage = 10;
                if (Apart(line, path)) continue;
                zone.SweepPlane(world, ball, finish, ends, direction, line.plane, &line + 1, line.hotCount, stage);
                stage = 80;
                if (sim.EarliestFraction == 0) return;
            }
        } catch (...) {
            const ProgramError e = AsProgramError(std::current_exception());
            ReportError(e.Description() + QStringLiteral(" IN ZONE.CHECK at ") + QString::number(stage), true);
            entry = zoneEnd;
            if (sim.EarliestFraction == 0) return;
        }
    }
}

void ClsZone::List(ZoneShortlist& near, float R, float Maxd) const {
    const float reach = R + kSweepSlack;
    const float grow = reach + kQuadrantMargin;
    const PathLanes path(near.low, near.high);
    const LaneBox box(extents);
    const GrownLanes zoneBox(box, grow);
    if (Apart(zoneBox, path)) return;
    const size_t at = near.entries.size();
    {
        ZoneShortlistEntry& line = near.entries.emplace_back();
        line.zone = this;
        const GrownLanes positionBox(box, Maxd + R);
        PutBox(line, zoneBox);
        std::memcpy(static_cast<void*>(&line.positionLow), &positionBox.low, sizeof line.positionLow);
        std::memcpy(static_cast<void*>(&line.positionHigh), &positionBox.high, sizeof line.positionHigh);
        // Every box within the list's passes both of Reached's tests: the
        // list's box lies within both grown boxes on x, y and z.
        line.reached = (LaneBits((positionBox.low <= path.low) & (path.high <= positionBox.high) &
                                 (zoneBox.low <= path.low) & (path.high <= zoneBox.high)) &
                        7) == 7;
    }
    // The planes as the zone's index holds them.
    const ListingIndex& index = listing_.Of(planes_);
    const int planeCount = static_cast<int>(index.planes.size());
    for (int i = 1; i <= planeCount; ++i) {
        const ListingIndex::Plane& plane = index.planes[static_cast<size_t>(i - 1)];
        const GrownLanes planeBox(plane.box, reach);
        if (plane.bounded && Apart(planeBox, path)) continue;
        const size_t planeAt = near.entries.size();
        ZoneShortlistEntry& line = near.entries.emplace_back();
        line.zone = this;
        line.plane = static_cast<int16_t>(i);
        if (plane.bounded) {
            PutBox(line, planeBox);
        } else {
            constexpr float inf = std::numeric_limits<float>::infinity();
            line.low = Vec3{-inf, -inf, -inf};
            line.high = Vec3{inf, inf, inf};
        }
        near.entries[planeAt].hotCount = ListHotTriangles(index, plane, near, path, Maxd + R);
        near.entries[planeAt].span = static_cast<int32_t>(near.entries.size() - planeAt);
    }
    // Gone into by every path and testing nothing of its own, a zone's line
    // would only lead on to its children's, which take its place.
    const bool bare = near.entries[at].reached && near.entries.size() == at + 1;
    if (bare) {
        near.entries.pop_back();
    } else {
        near.entries[at].planeSpan = static_cast<int32_t>(near.entries.size() - at);
    }
    // A child whose box lies apart lists nothing: it is passed over here,
    // with the test its own List starts with, rather than through a call.
    for (const ClsZone& child : children_) {
        if (!Apart(GrownLanes(LaneBox(child.extents), grow), path)) child.List(near, R, Maxd);
    }
    if (bare) return;
    // Nothing in this part of the tree to test: going in finds nothing.
    if (near.entries.size() == at + 1) {
        near.entries.pop_back();
        return;
    }
    near.entries[at].span = static_cast<int32_t>(near.entries.size() - at);
}

namespace {

// The box of the centre's path from the ball's position to finish.
void PathBox(const BallRecord& ball, const Vec3& finish, Vec3& low, Vec3& high) {
    low = Vec3{std::min(ball.Position.x, finish.x), std::min(ball.Position.y, finish.y),
               std::min(ball.Position.z, finish.z)};
    high = Vec3{std::max(ball.Position.x, finish.x), std::max(ball.Position.y, finish.y),
                std::max(ball.Position.z, finish.z)};
}

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void ClsZone::check(PhysicsWorld& world, BallRecord& ball, const Vec3& finish, int16_t,
                    const Vec3& direction) const {
    Vec3 low, high;
    PathBox(ball, finish, low, high);
    SweepDirection given = SweepDirection::Given(direction);
    Sweep(world, ball, finish, given, low, high);
}

namespace {

// A box being narrowed so that each of a set of boxes lies apart from it,
// while it keeps a path's box within it.
struct QuietBox {
    std::array<float, 3> low, high;
    std::array<float, 3> pathLow, pathHigh;

    QuietBox(const Vec3& boxLow, const Vec3& boxHigh, const Vec3& pLow, const Vec3& pHigh)
        : low{boxLow.x, boxLow.y, boxLow.z},
          high{boxHigh.x, boxHigh.y, boxHigh.z},
          pathLow{pLow.x, pLow.y, pLow.z},
          pathHigh{pHigh.x, pHigh.y, pHigh.z} {}

    // Narrows the box on one axis, the one that keeps the most room, so
    // that a box within it, grown by grow as the edge tests grow a path's
    // box, lies strictly apart from avoidLow..avoidHigh; false when no
    // narrowing keeps the path's box. grow 0: the box itself lies apart.
    bool Avoid(const Vec3& avoidLow, const Vec3& avoidHigh, float grow) {
        const std::array<float, 3> aLow{avoidLow.x, avoidLow.y, avoidLow.z};
        const std::array<float, 3> aHigh{avoidHigh.x, avoidHigh.y, avoidHigh.z};
        for (size_t a = 0; a < 3; ++a) {
            if (high[a] + grow < aLow[a] || aHigh[a] < low[a] - grow) return true;
        }
        float best = -1;
        size_t bestAxis = 3;
        float bestBound = 0;
        bool bestBelow = false;
        for (size_t a = 0; a < 3; ++a) {
            // A bound below the avoided box grown ends short of it, and the
            // rounded sum grows with the bound: one at or above the path's
            // high end can end short of it only if the path's end does too.
            // Likewise above. A side whose finite path end fails this keeps
            // no bound: its bound is not sought, and left infinite it keeps
            // nothing below.
            const bool belowFits = pathHigh[a] + grow < aLow[a] || !std::isfinite(pathHigh[a]);
            const bool aboveFits = aHigh[a] < pathLow[a] - grow || !std::isfinite(pathLow[a]);
            if (!belowFits && !aboveFits) continue;
            const float across = (high[(a + 1) % 3] - low[(a + 1) % 3]) * (high[(a + 2) % 3] - low[(a + 2) % 3]);
            // The bound nearest the avoided box on each side whose growth
            // still ends short of it, kept if the path's box stays within.
            float below = -INFINITY;
            if (belowFits) {
                below = std::nextafter(aLow[a] - grow, -INFINITY);
                while (std::isfinite(below) && !(below + grow < aLow[a])) below = std::nextafter(below, -INFINITY);
            }
            float above = INFINITY;
            if (aboveFits) {
                above = std::nextafter(aHigh[a] + grow, INFINITY);
                while (std::isfinite(above) && !(aHigh[a] < above - grow)) above = std::nextafter(above, INFINITY);
            }
            for (const bool side : {true, false}) {
                const float bound = side ? below : above;
                if (side ? !(pathHigh[a] <= bound) : !(bound <= pathLow[a])) continue;
                const float room = (side ? bound - low[a] : high[a] - bound) * across;
                if (room > best) {
                    best = room;
                    bestAxis = a;
                    bestBound = bound;
                    bestBelow = side;
                }
            }
        }
        if (bestAxis == 3) return false;
        (bestBelow ? high : low)[bestAxis] = bestBound;
        return true;
    }
};

}  // namespace

void ClsZone::FindQuiet(ZoneShortlist& near, const TableState& table, float R, const Vec3& low,
                        const Vec3& high) {
    near.quietKnown = true;
    near.quiet = false;
    QuietBox box(near.low, near.high, low, high);
    const float edgeGrow = R + kEdgeSlack;
    bool level = false;
    for (const ZoneShortlistEntry& line : near.entries) {
        if (line.plane != 0) {
            const Plane& p = line.zone->planes_[static_cast<size_t>(line.plane - 1)].plane();
            // A level plane's distance from a centre depends on its height
            // alone: a level path keeps it, and never meets the face.
            level = p.a == 0 && p.b == 0;
            // Its edges are searched from its own list: not worked out here.
            if (level && line.hotCount < 0) return;
            if (!level && !box.Avoid(line.low, line.high, 0)) return;
        } else if (line.triangle && level) {
            for (const ClsHotEdge& edge : line.triangle->HotEdges()) {
                const EdgeBox e(LanesOf(CollisionVertex(table, edge.from), 0.0f),
                                LanesOf(CollisionVertex(table, edge.to), 0.0f));
                if (!box.Avoid(Vec3{e.low[0], e.low[1], e.low[2]}, Vec3{e.high[0], e.high[1], e.high[2]}, edgeGrow))
                    return;
            }
        }
    }
    near.quiet = true;
    near.quietLow = Vec3{box.low[0], box.low[1], box.low[2]};
    near.quietHigh = Vec3{box.high[0], box.high[1], box.high[2]};
}

void ClsZone::check(PhysicsWorld& world, BallRecord& ball, const Vec3& finish, ZoneShortlist& near) const {
    Vec3 low, high;
    PathBox(ball, finish, low, high);
    // The velocity as the sweep starts: a ball settling in a pocket loses
    // its horizontal speed on the way.
    SweepDirection direction = SweepDirection::Of(ball.Velocity);
    const float R = world.physics.BallRadius;
    const float Maxd = world.physics.Maxd;
    if (!near.Serves(serial_.value(), R, Maxd, low, high)) {
        if (!Finite(low) || !Finite(high)) {
            near.tree = 0;
            Sweep(world, ball, finish, direction, low, high);
            return;
        }
        // The list is made for the ticks ahead at the ball's velocity and a
        // little around them.
        const Vec3 ahead = Vec3Add(ball.Position, Vec3Scale(ball.Velocity, kListAhead));
        const Vec3 around{kListAround, kListAround, kListAround};
        near.low = Vec3Sub(Vec3{std::min(low.x, ahead.x), std::min(low.y, ahead.y), std::min(low.z, ahead.z)},
                           around);
        near.high = Vec3Add(
            Vec3{std::max(high.x, ahead.x), std::max(high.y, ahead.y), std::max(high.z, ahead.z)}, around);
        near.entries.clear();
        // Room for a usual list at once, rather than growing to it line by line.
        near.entries.reserve(kListRoom);
        List(near, R, Maxd);
        near.tree = serial_.value();
        near.quietKnown = false;
        near.radius = R;
        near.maxd = Maxd;
        if (!near.Serves(serial_.value(), R, Maxd, low, high)) {
            // Rounding left the path outside the box made for it.
            near.tree = 0;
            Sweep(world, ball, finish, direction, low, high);
            return;
        }
    }
    if (near.entries.empty()) return;
    // A path at one height within the quiet box meets nothing: the walk
    // would test and record nothing.
    if (ball.Position.z == finish.z && world.simulation.EarliestFraction <= 1) {
        if (!near.quietKnown) FindQuiet(near, world.table, R, low, high);
        if (near.Quiet(low, high)) return;
    }
    const ZoneShortlistEntry* first = near.entries.data();
    SweepListed(world, ball, finish, direction, low, high, first, first + near.entries.size());
}

bool ClsZone::FaceContact(PhysicsWorld& world, float t, BallRecord& ball, int i,
                          const Vec3& finish, float extra) const {
    TableState& table = world.table;
    SimulationState& sim = world.simulation;
    const PhysicsParams& physics = world.physics;
    const float R = physics.BallRadius;
    const ClsCollisionPlane& plane = CollisionPlane(i);
    const Vec3 n = NormalOf(plane);
    const Vec3 centre = Vec3Lerp(ball.Position, finish, t);
    // The point of the sphere that touches the plane.
    const Vec3 P = Vec3Sub(centre, Vec3Scale(n, R));
    if (plane.triangles == 0) ReportError(QStringLiteral("PLANE WITH NO TRIANGLES"), false);
    for (int k = 1; k <= plane.triangles; ++k) {
        const ClsCollisionTriangle& tri = plane.triangle(k);
        if (!tri.extents.Contains(P, extra + R)) continue;
        if (!tri.ContainsPoint(plane, table, P)) continue;
        // Below the bed and hardly rising: the ball comes to rest in the pocket.
        if (ball.Position.z < -R && ball.Velocity.z < physics.gstep) {
            ball.Velocity.x = 0;
            ball.Velocity.y = 0;
            ball.RestingInPocket = true;
            return false;
        }
        if (t > sim.EarliestFraction) continue;
        // A face at or before the ball's earliest event replaces its list.
        if (t <= ball.EventTime) ball.EventCount = 0;
        const int16_t slot = NextContactSlot(ball);
        // A dropped fourth contact still ends the face test of this plane.
        if (slot == 0) return true;
        sim.EarliestFraction = t;
        ContactRecord& c = ball.Contacts[static_cast<size_t>(slot)];
        c.Normal = CheckPlaneNormal(n);
        c.MaterialIndex = tri.MaterialIndex;
        c.EdgeFlag = false;
        c.Point = P;
        c.PlaneIndex = static_cast<int16_t>(i);
        c.TriangleIndex = static_cast<int16_t>(k);
        c.OtherBall = 0;
        c.CueContact = false;
        ball.EventTime = t;
        if (tri.MaterialIndex == 0) ReportError(QStringLiteral("Zero Material"), false);
        return true;
    }
    return false;
}

void ClsZone::EdgeContact(PhysicsWorld& world, BallRecord& ball, int i, const Vec3& finish) const {
    const float margin = world.physics.Maxd + world.physics.BallRadius;
    const Vec3 move = Vec3Sub(finish, ball.Position);
    const EdgeReach reach(world.simulation, ball.Position, finish, world.physics.BallRadius);
    const ClsCollisionPlane& plane = CollisionPlane(i);
    for (int k = 1; k <= plane.triangles; ++k) {
        const ClsCollisionTriangle& tri = plane.triangle(k);
        if (tri.HOTEDGES == 0 || !tri.extents.Contains(ball.Position, margin)) continue;
        TriangleEdgeContact(world, ball, tri, move, finish, reach);
    }
}

bool HitEdge(const Vec3& start, const Vec3& move, float radius, const Vec3& A, const Vec3& B,
             float& tmax, Vec3& point) {
    ProfileScope profile(ProfileId::HitEdge);
    return SphereMeetsEdge(start, move, radius, A, B, tmax, point);
}

void ClsZone::PickTriangles(const Segment& ray, bool first, PhysicsWorld& world) const {
    const TableState& table = world.table;
    SimulationState& sim = world.simulation;
    std::vector<std::shared_ptr<ClsCollisionTriangle>>& picked = sim.PickedTriangles;
    if (first) {
        sim.PickedTriangleCount = 0;
        picked.assign(11, nullptr);
    }
    if (!extents.SegmentTouches(ray, 0)) return;
    for (int i = 1; i <= PlaneCount(); ++i) {
        const ClsCollisionPlane& plane = CollisionPlane(i);
        // Where the ray's unbounded line meets the plane, behind its start too.
        const Vec3 P = SegmentPlaneIntersect(ray, plane.plane());
        for (int k = 1; k <= plane.triangles; ++k) {
            if (!plane.triangle(k).ContainsPoint(plane, table, P)) continue;
            const int16_t count = Incremented(sim.PickedTriangleCount);
            if (static_cast<size_t>(count) >= picked.size()) picked.resize(picked.size() + 10);
            picked[static_cast<size_t>(count)] = plane.TriangleRef(k);
            sim.PickedTriangleCount = count;
        }
    }
    for (int c = 1; c <= ChildCount(); ++c) Child(c).PickTriangles(ray, false, world);
}

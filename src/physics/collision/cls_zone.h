#pragma once
// The table's collision zone tree. A zone holds a box, the triangles filed
// under the planes they lie in, and, once it held 20 or more triangles, four
// children that split its box into x-y quadrants. A triangle that lies across
// a quadrant border stays in the parent, so every zone may hold triangles.
//
// The order of planes and of triangles within a plane is fixed by the build
// (a triangle moved to a child is replaced by the plane's last one) and is the
// order every later search and the zone file follow.
//
// A zone record in the zone file, little-endian, no padding: the box (six
// Singles XMin, YMin, ZMin, XMax, YMax, ZMax), depth (Integer), plane count p
// (Integer), p plane records, child count c (Integer, 0 or 4), c zone records.
// The root's record, written depth first, is the whole file.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/vector_math.h"
#include "physics/collision/cls_collision_plane.h"
#include "physics/collision/listing_index.h"
#include "foundation/cls_extents.h"
#include "physics/collision/zone_shortlist.h"
#include "physics/table_state.h"

class RecordReader;
struct PhysicsParams;
struct PhysicsWorld;
class RecordWriter;

// A zone holding this many triangles is split into four.
constexpr int kZoneSplitCount = 20;
// Zones this deep are never split: triangles smaller than the quadrant margin
// would otherwise fit the first child at every level without end.
constexpr int16_t kMaxZoneDepth = 8;
// How far a triangle may reach beyond a quadrant and still move into it.
constexpr float kQuadrantMargin = 0.005f;

// A number that no other zone made in this run has: a copy of a zone (or the
// zone a copy is assigned to) gets a new one.
class ZoneSerial {
public:
    ZoneSerial() : value_(Next()) {}
    ZoneSerial(const ZoneSerial&) : value_(Next()) {}
    ZoneSerial& operator=(const ZoneSerial&) {
        value_ = Next();
        return *this;
    }
    uint64_t value() const { return value_; }

private:
    static uint64_t Next();
    uint64_t value_;
};

// The unit vector of a ball's velocity for the sweep, given, or worked out
// from the velocity when first needed: most sweeps meet no face in reach and
// never need it.
class SweepDirection {
public:
    static SweepDirection Given(const Vec3& unit) {
        SweepDirection d;
        d.unit_ = unit;
        d.known_ = true;
        return d;
    }
    static SweepDirection Of(const Vec3& velocity) {
        SweepDirection d;
        d.velocity_ = velocity;
        return d;
    }
    const Vec3& Unit() {
        if (!known_) {
            unit_ = Vec3Normalize(velocity_);
            known_ = true;
        }
        return unit_;
    }

private:
    Vec3 velocity_, unit_;
    bool known_ = false;
};

class ClsZone {
public:
    // The zone's box: made with the zone, replaced by init.
    ClsExtents extents;
    // 0 for the root, the parent's depth + 1 for a child.
    int16_t depth = 0;

    // The box := a new empty box grown by Min and by Max (either order).
    void init(const Vec3& Min, const Vec3& Max);
    // Writes this zone's record with its planes and, recursively, its children.
    void save(RecordWriter& ff) const;
    // Files tri under the first plane of this zone that it lies in (all
    // corners within 1 mm) and that faces the way p (tri's own plane) does,
    // else under a new plane p appended last. A face is struck only from the
    // side its plane's normal points to, so a triangle filed under a plane
    // facing the other way could never be struck from its front.
    void AddTriangle(const TableState& table, std::shared_ptr<ClsCollisionTriangle> tri,
                     const Plane& p);
    // Marks the edges a ball can strike: an edge no triangle runs the other
    // way (an open border), or a convex ridge between the visiting triangle
    // and the first that runs the edge the other way. Each is heated on one
    // triangle only, and triangles of material leather claim theirs first.
    void FindHotEdges(const TableState& table, int32_t leather);
    // Appends the normal of every plane for each of this zone's triangles
    // that has the directed edge a -> b.
    void CollectEdgeNormals(int16_t a, int16_t b, std::vector<Vec3>& list) const;
    // Splits a zone of 20 or more triangles into quadrants, recursively.
    void Subdivide(const TableState& table);
    // Replaces the children by four new quadrant zones one level deeper.
    void MakeChildren();
    // Reads a zone record with its planes and children. CollisionVertices
    // must be filled first: the triangles take their edges from it. Raises an
    // error on short data, a corner beyond the vertices, a depth out of
    // order or a child count other than 0 or 4.
    void Load(RecordReader& ff, const TableState& table);

    // The ball sweep. Sweeps ball (a sphere of BallRadius) from its Position
    // to finish through this zone and its children and records its earliest
    // table contact at a fraction t of the move when t is no later than
    // EarliestFraction (faces: t <= EarliestFraction, so a face wins a tie;
    // edges: t < EarliestFraction), lowering EarliestFraction to t. direction
    // is the unit vector of the ball's velocity; depth is 1 at the root. A
    // ball that falls onto a face while below -BallRadius settles in the
    // pocket instead (RestingInPocket, no horizontal speed, no contact).
    // Errors are reported with the stage they struck in; what was recorded
    // stays.
    void check(PhysicsWorld& world, BallRecord& ball, const Vec3& finish, int16_t depth,
               const Vec3& direction) const;
    // The same sweep from the root through the parts of the tree on the
    // ball's shortlist, which is made again first when the path leaves the
    // box it was made for; the direction is that of the ball's velocity.
    void check(PhysicsWorld& world, BallRecord& ball, const Vec3& finish, ZoneShortlist& near) const;
    // The face test of plane i at fraction t: the first triangle whose prism
    // holds the sphere's touching point (its box grown by extra +
    // BallRadius) settles the ball in a pocket or records the contact.
    // Whether a contact was recorded.
    bool FaceContact(PhysicsWorld& world, float t, BallRecord& ball, int i, const Vec3& finish,
                     float extra) const;
    // Records the earliest contact with a hot edge of plane i's triangles.
    void EdgeContact(PhysicsWorld& world, BallRecord& ball, int i, const Vec3& finish) const;
    // The fraction along seg at which its line first crosses a face of this
    // zone or its children, or EarliestFraction as the caller left it when
    // it crosses none earlier (the callers set it to 1 first).
    float CastSegment(PhysicsWorld& world, const Segment& seg, int16_t depth) const;
    // Appends to PickedTriangles every triangle whose prism holds the point
    // where ray's unbounded line meets its plane, in every zone whose box the
    // ray meets; first empties the list before.
    void PickTriangles(const Segment& ray, bool first, PhysicsWorld& world) const;

    int16_t PlaneCount() const { return static_cast<int16_t>(planes_.size()); }
    // Plane i (1..PlaneCount); others raise "Subscript out of range".
    ClsCollisionPlane& CollisionPlane(int i) const {
        if (i < 1 || i > PlaneCount()) OutOfRange();
        return planes_[static_cast<size_t>(i - 1)];
    }
    int16_t ChildCount() const { return static_cast<int16_t>(children_.size()); }
    // Child i (1..ChildCount); others raise "Subscript out of range".
    ClsZone& Child(int i) const {
        if (i < 1 || i > ChildCount()) OutOfRange();
        return children_[static_cast<size_t>(i - 1)];
    }
    // Triangles added and not moved on to a child (while building only).
    int16_t TriangleCount() const { return TriangleCount_; }
    // Length of the hot-edge search's visited list (while building only).
    int16_t HotEdgeCount() const { return HotEdgeCount_; }

private:
    using EdgeList = std::vector<std::array<int16_t, 2>>;

    // Whether (a, b) or (b, a) is among entries 1..HotEdgeCount of list.
    [[noreturn]] static void OutOfRange();
    bool FindEdge(const EdgeList& list, int16_t a, int16_t b) const;
    // Changed, the zone is another: what balls listed of it goes, and so
    // does the index of its planes that List reads.
    void Changed() {
        serial_ = ZoneSerial();
        listing_.Drop();
    }
    void LoadAt(RecordReader& ff, const TableState& table, int16_t expectedDepth);
    // The ball sweep's steps. low..high is the box of the centre's path.
    // Whether the sweep goes into this zone's box at all.
    bool Reached(const BallRecord& ball, const Vec3& low, const Vec3& high, const PhysicsParams& physics) const;
    // The ball's position and finish side by side, as SweepPlane takes them.
    struct PathEnds;
    // Plane i's tests past its box, for the path ends from the ball's
    // position to finish. The edge tests search the hotCount triangle lines
    // from hot on (all the plane's triangles when hotCount is -1); stage is
    // the stage reached.
    void SweepPlane(PhysicsWorld& world, BallRecord& ball, const Vec3& finish, const PathEnds& ends,
                    SweepDirection& direction, int i, const ZoneShortlistEntry* hot, int hotCount,
                    int& stage) const;
    // The whole tree's walk from this zone.
    void Sweep(PhysicsWorld& world, BallRecord& ball, const Vec3& finish, SweepDirection& direction,
               const Vec3& low, const Vec3& high) const;
    // The walk through the lines of a shortlist, entry..end: whole zones'
    // lines, the first a zone's, each zone's part of the tree as the tree's
    // walk would go through it.
    static void SweepListed(PhysicsWorld& world, BallRecord& ball, const Vec3& finish, SweepDirection& direction,
                            const Vec3& low, const Vec3& high, const ZoneShortlistEntry* entry,
                            const ZoneShortlistEntry* end);
    // Appends this zone's lines for paths within near's box (none when
    // nothing in its part of the tree can be reached from there), for a ball
    // of radius R moving at most Maxd a tick.
    void List(ZoneShortlist& near, float R, float Maxd) const;
    // Finds near's quiet box, as large as it can be made around the path's
    // box low..high.
    static void FindQuiet(ZoneShortlist& near, const TableState& table, float R, const Vec3& low,
                          const Vec3& high);

    // Plane i and child i at element i - 1, held side by side: the ball
    // sweep reads the boxes of every plane and child it passes, for every
    // moving ball in every sub-step. Mutable as the references the accessors
    // hand out always were; nothing keeps a reference across a change of
    // these lists.
    mutable std::vector<ClsCollisionPlane> planes_;
    mutable std::vector<ClsZone> children_;
    int16_t TriangleCount_ = 0;
    int16_t HotEdgeCount_ = 0;
    ZoneSerial serial_;
    // The planes' boxes and hot triangles, for List.
    KeptListingIndex listing_;
};

// Whether a sphere of radius moving from start by move touches the edge from
// A to B (or the sphere around A) at a fraction in [0, tmax); if so tmax
// becomes that fraction and point the touched point. Single precision
// throughout. A sphere already touching the edge's line at the start gets no
// contact; the end B is tested as the start of the next edge.
bool HitEdge(const Vec3& start, const Vec3& move, float radius, const Vec3& A, const Vec3& B,
             float& tmax, Vec3& point);

// Builds a new zone tree into zone from table's CollisionStrips and
// CollisionVertices: the root spans box (the scene's collidable extents);
// every strip triangle is filed, the hot edges are found while all triangles
// are still in the root, and the root is subdivided. leather is the material
// whose triangles claim their edges first. zone takes the tree when the build
// ends; on an error, the tree as far as it was built.
void BuildTableZones(const ClsExtents& box, int32_t leather, const TableState& table,
                     std::unique_ptr<ClsZone>& zone);

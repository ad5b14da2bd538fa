#include "physics/collision/cls_zone.h"

#include "foundation/log.h"
#include "foundation/records.h"
#include "foundation/vector_math.h"
#include "foundation/window_services.h"
#include "platform/system/program_error.h"

namespace {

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

}  // namespace

void ClsZone::init(const Vec3& Min, const Vec3& Max) {
    extents = ClsExtents();
    extents.Update(Min);
    extents.Update(Max);
}

ClsCollisionPlane& ClsZone::CollisionPlane(int i) const {
    if (i < 1 || i > PlaneCount()) OutOfRange();
    return *planes_[static_cast<size_t>(i)];
}

ClsZone& ClsZone::Child(int i) const {
    if (i < 1 || i > ChildCount()) OutOfRange();
    return *children_[static_cast<size_t>(i)];
}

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
    ClsCollisionPlane* home = nullptr;
    for (int i = 1; i <= PlaneCount() && !home; ++i) {
        if (tri->LiesInPlane(table, CollisionPlane(i).plane())) home = &CollisionPlane(i);
    }
    if (!home) {
        Incremented(PlaneCount());
        planes_.push_back(std::make_unique<ClsCollisionPlane>());
        home = planes_.back().get();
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
                    CollectEdgeNormals(b, a, normals);
                    if (normals.empty()) {
                        ReportError(QStringLiteral("No edge normals"), false);
                    } else if (normals.size() == 1) {
                        heat(tri, e, a, b);
                    } else {
                        // Normals beyond the second are ignored. A concave or
                        // flat edge stays cold and is not listed, so it is
                        // examined again from its other triangles.
                        const Vec3 c = Vec3Normalize(Vec3Cross(normals[0], normals[1]));
                        const float along = Vec3Dot(
                            c, Vec3Sub(CollisionVertex(table, b), CollisionVertex(table, a)));
                        if (along > 0) heat(tri, e, a, b);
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
    children_.clear();
    children_.resize(1);
    for (int c = 1; c <= 4; ++c) {
        auto child = std::make_unique<ClsZone>();
        child->depth = Incremented(depth);
        child->init(corners[c][0], corners[c][1]);
        children_.push_back(std::move(child));
    }
}

void ClsZone::Subdivide(const TableState& table) {
    if (TriangleCount_ < kZoneSplitCount || depth >= kMaxZoneDepth) return;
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
                if (!child.extents.TriangleInside(table, plane.triangle(i), kQuadrantMargin))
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
            planes_[static_cast<size_t>(j)] = std::move(planes_.back());
            planes_.pop_back();
        }
    }

    // Building can take seconds: keep the window responsive.
    Window().DoEvents();

    for (int c = 1; c <= ChildCount(); ++c) Child(c).Subdivide(table);
}

void ClsZone::Load(RecordReader& ff, const TableState& table) { LoadAt(ff, table, 0); }

void ClsZone::LoadAt(RecordReader& ff, const TableState& table, int16_t expectedDepth) {
    extents.Load(ff);
    depth = ff.Integer();
    // A tree is written root first with each child one level deeper, and no
    // deeper than the build goes; anything else is a damaged file.
    if (depth != expectedDepth || depth > kMaxZoneDepth) BadFormat();
    const int16_t planeCount = ff.Integer();
    if (planeCount < 0) OutOfRange();
    planes_.clear();
    planes_.resize(1);
    for (int i = 1; i <= planeCount; ++i) {
        planes_.push_back(std::make_unique<ClsCollisionPlane>());
        planes_.back()->Load(ff, table);
    }
    const int16_t childCount = ff.Integer();
    if (childCount != 0 && childCount != 4) BadFormat();
    children_.clear();
    children_.resize(1);
    for (int i = 1; i <= childCount; ++i) {
        children_.push_back(std::make_unique<ClsZone>());
        children_.back()->LoadAt(ff, table, static_cast<int16_t>(depth + 1));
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

/*
 * Builds a solid mesh from glyph outlines. The text becomes a painter path at a fixed pixel size,
 * and its contours are scaled to em units with y turned upwards. Filler cuts them into flat
 * triangles, which go out twice, as front and back faces, and every contour edge adds two wall
 * triangles between them. AddTriangle gives all of them their winding, and corners are never
 * shared, so each face keeps its own normal.
 */
#include "platform/gfx/d3dx_text.h"

#include <GL/glu.h>

#include <QPainterPath>
#include <array>
#include <cmath>
#include <cstring>
#include <deque>
#include <vector>

#include "platform/gfx/d3dx_mesh.h"
#include "platform/gfx/render_states.h"
#include "platform/gfx/vertex_formats.h"
#include "platform/system/program_error.h"

namespace platform {

namespace {

[[noreturn]] void TextInvalidCall(const char* what) {
    RaiseError(QStringLiteral("Invalid call: %1").arg(QLatin1String(what)), D3DERR_INVALIDCALL);
}

constexpr float kOutlineSize = 256;  // the font's pixel size while outlining

struct V3 {
    float x, y, z;
};

struct TextVertex {
    V3 p, n;
};

// Fills the glyphs' contours through the GLU tessellator (non-zero rule)
// into a triangle list of corner positions.
class Filler {
public:
    // Three entries in a row make one triangle.
    std::vector<std::array<double, 2>> triangles;

    void Fill(const std::vector<QPolygonF>& contours) {
        GLUtesselator* tess = gluNewTess();
        gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<void(GLAPIENTRY*)()>(&Begin));
        gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<void(GLAPIENTRY*)()>(&Vertex));
        // Without a combine callback GLU gives up on contours that cross or touch themselves.
        gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<void(GLAPIENTRY*)()>(&Combine));
        // An edge-flag callback makes the tessellator give plain triangles.
        gluTessCallback(tess, GLU_TESS_EDGE_FLAG, reinterpret_cast<void(GLAPIENTRY*)()>(&EdgeFlag));
        gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
        gluTessNormal(tess, 0, 0, 1);
        // GLU keeps the pointers it is given until gluTessEndPolygon. A deque does not move its
        // elements on push_back; a growing vector would leave those pointers dangling.
        std::deque<std::array<double, 3>> points;
        // The pointer passed here comes back as self in the _DATA callbacks.
        gluTessBeginPolygon(tess, this);
        for (const QPolygonF& c : contours) {
            gluTessBeginContour(tess);
            for (const QPointF& p : c) {
                points.push_back({p.x(), p.y(), 0});
                gluTessVertex(tess, points.back().data(), points.back().data());
            }
            gluTessEndContour(tess);
        }
        gluTessEndPolygon(tess);
        gluDeleteTess(tess);
    }

private:
    static void GLAPIENTRY Begin(GLenum) {}
    static void GLAPIENTRY EdgeFlag(GLboolean) {}
    static void GLAPIENTRY Vertex(void* vertex, void* self) {
        const double* p = static_cast<const double*>(vertex);
        static_cast<Filler*>(self)->triangles.push_back({p[0], p[1]});
    }
    // Called where edges cross: the new point needs storage of its own that lasts until the
    // polygon ends. The blend weights are ignored because a vertex carries nothing but its
    // position.
    static void GLAPIENTRY Combine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* self) {
        Filler* f = static_cast<Filler*>(self);
        f->combined_.push_back({coords[0], coords[1], coords[2]});
        *out = f->combined_.back().data();
    }
    std::deque<std::array<double, 3>> combined_;
};

V3 Sub(const V3& a, const V3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 Cross(const V3& a, const V3& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Dot(const V3& a, const V3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Appends the triangle facing along n (clockwise seen from that side).
void AddTriangle(std::vector<TextVertex>& out, V3 a, V3 b, V3 c, const V3& n) {
    // With n = (0, 0, -1) and corners (0,0), (1,0), (0,1) the cross product is (0, 0, 1), the dot
    // product -1, so b and c change places.
    if (Dot(Cross(Sub(b, a), Sub(c, a)), n) < 0) std::swap(b, c);
    out.push_back({a, n});
    out.push_back({b, n});
    out.push_back({c, n});
}

}  // namespace

std::shared_ptr<D3DXMesh> D3DXCreateText(Direct3DDevice& device, const QFont& font, const QString& text,
                                         float deviation, float extrusion) {
    (void)deviation;  // the outline's own flattening
    QFont outlineFont(font);
    // One em is 256 pixels here, so dividing by kOutlineSize below makes it one unit. A large size
    // also keeps the flattened curves fine.
    outlineFont.setPixelSize(static_cast<int>(kOutlineSize));
    QPainterPath path;
    path.addText(0, 0, outlineFont, text);
    // Font units run downwards: the mesh's y runs up.
    std::vector<QPolygonF> contours;
    for (QPolygonF c : path.toSubpathPolygons()) {
        // The loops below wrap from the last point to the first, so a repeated closing point is
        // dropped.
        if (c.size() > 1 && c.first() == c.last()) c.removeLast();
        if (c.size() < 3) continue;
        // A path point (128, -64) becomes (0.5, 0.25).
        for (QPointF& p : c) p = QPointF(p.x() / kOutlineSize, -p.y() / kOutlineSize);
        contours.push_back(c);
    }
    // A text of spaces alone ends here.
    if (contours.empty()) TextInvalidCall("D3DXCreateText");

    std::vector<TextVertex> vertices;
    Filler filler;
    filler.Fill(contours);
    for (size_t i = 0; i + 2 < filler.triangles.size(); i += 3) {
        V3 t[3];
        for (int k = 0; k < 3; ++k)
            t[k] = {static_cast<float>(filler.triangles[i + k][0]), static_cast<float>(filler.triangles[i + k][1]), 0};
        AddTriangle(vertices, t[0], t[1], t[2], {0, 0, -1});
        for (V3& p : t) p.z = extrusion;
        AddTriangle(vertices, t[0], t[1], t[2], {0, 0, 1});
    }
    // The walls: each edge's outward normal lies to the right of an
    // anticlockwise outer contour (holes run the other way).
    double biggest = 0, orientation = 1;
    // The sum is twice the signed area. The contour with the largest one is taken as an outer one,
    // and its direction sets the sign for all walls. The unit square (0,0), (1,0), (1,1), (0,1)
    // sums to 2, so orientation is 1 and its bottom edge gets the normal (0, -1).
    for (const QPolygonF& c : contours) {
        double area = 0;
        for (qsizetype i = 0; i < c.size(); ++i) {
            const QPointF& p = c[i];
            const QPointF& q = c[(i + 1) % c.size()];
            area += p.x() * q.y() - q.x() * p.y();
        }
        if (std::fabs(area) > biggest) {
            biggest = std::fabs(area);
            orientation = area > 0 ? 1 : -1;
        }
    }
    for (const QPolygonF& c : contours) {
        for (qsizetype i = 0; i < c.size(); ++i) {
            const QPointF& p = c[i];
            const QPointF& q = c[(i + 1) % c.size()];
            const double dx = q.x() - p.x(), dy = q.y() - p.y();
            const double length = std::sqrt(dx * dx + dy * dy);
            // A zero length would divide by zero in the normal.
            if (length == 0) continue;
            const V3 n{static_cast<float>(orientation * dy / length), static_cast<float>(-orientation * dx / length), 0};
            const V3 p0{static_cast<float>(p.x()), static_cast<float>(p.y()), 0};
            const V3 q0{static_cast<float>(q.x()), static_cast<float>(q.y()), 0};
            const V3 p1{p0.x, p0.y, extrusion}, q1{q0.x, q0.y, extrusion};
            // The wall quad p0, q0, q1, p1 is split along q0-p1.
            AddTriangle(vertices, p0, q0, p1, n);
            AddTriangle(vertices, q0, q1, p1, n);
        }
    }

    const int32_t count = static_cast<int32_t>(vertices.size());
    // The indices are 16-bit, and each corner takes a vertex of its own: 65535 corners are 21845
    // triangles.
    if (count > 65535) TextInvalidCall("D3DXCreateText");
    auto mesh = D3DXCreateMeshFVF(count / 3, count, D3DXMESH_MANAGED, D3DFVF_XYZ | D3DFVF_NORMAL, device);
    // TextVertex is six floats, position then normal, which must match the record of the format
    // asked for above.
    std::memcpy(mesh->LockVertexBuffer(), vertices.data(), vertices.size() * sizeof(TextVertex));
    mesh->UnlockVertexBuffer();
    uint16_t* index = mesh->LockIndexBuffer();
    // Corners are already in face order, so each index is its own position. The attributes stay
    // zero, which puts every face in subset 0.
    for (int32_t i = 0; i < count; ++i) index[i] = static_cast<uint16_t>(i);
    mesh->UnlockIndexBuffer();
    return mesh;
}

}  // namespace platform

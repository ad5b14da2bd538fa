/*
 * Moves, repeats, raises and aligns the selected parts of a scene. Most operations build a matrix
 * and pass it to TransformSelected; dragging instead adds an offset to the positions kept by
 * StoreDragStart, which must therefore run before DragSelected. The three alignment steps build on
 * each other: the first brings Move1 onto Onto1, the second scales and turns about that point, and
 * the third turns about the line through Onto1 and Onto2. The two grid alignments change the
 * shared editor grid, whose normal RepeatInArc uses as its axis.
 */
#include "editor/selection_moves.h"

#include <algorithm>
#include <cmath>

#include "engine/cls_grid.h"
#include "editor/scene_picking.h"
#include "editor/undo_ring.h"
#include "engine/dx_geometry.h"
#include "foundation/window_services.h"
#include "platform/gfx/d3dx_math.h"
#include "scene/cls_scene.h"
#include "scene/scene_arrays.h"
#include "scene/selection_transforms.h"
#include "platform/system/program_error.h"

namespace {

// New vertices weld to existing ones closer than this.
constexpr float kWeld = 0.001f;
// Heights closer to 0 than this are flattened.
constexpr float kFlat = 0.001f;

// One drag start for the whole program, so storing a new one replaces the last.
DragStart g_dragStart;

// Translation by -centre, then m, then translation by +centre.
Matrix AboutCentre(const Vec3& centre, const Matrix& m) {
    Matrix to, back, t, out;
    D3DXMatrixTranslation(to, -centre.x, -centre.y, -centre.z);
    D3DXMatrixTranslation(back, centre.x, centre.y, centre.z);
    // The left factor acts first. For a half turn about z with centre (2, 0, 0), the point (3, 0,
    // 0) goes to (1, 0, 0), then (-1, 0, 0), and ends at (1, 0, 0).
    D3DXMatrixMultiply(t, to, m);
    D3DXMatrixMultiply(out, t, back);
    return out;
}

Matrix TurnAbout(const Vec3& centre, const Vec3& axis, float angle) {
    Matrix r;
    D3DXMatrixRotationAxis(r, axis, angle);
    return AboutCentre(centre, r);
}

bool IsZero(const Vec3& v) { return v.x == 0 && v.y == 0 && v.z == 0; }

// v / |v|; a zero v cannot be made a direction.
Vec3 Unit(const Vec3& v) {
    if (IsZero(v)) RaiseError(QStringLiteral("Division by zero"), 11);
    return Vec3Normalize(v);
}

// Appends vertex k of skin si (with its own texture coordinate and normal)
// to the last skin.
void AppendFrom(clsscene& scene, int16_t si, int k) {
    const Skin& skin = At(scene.Data().Skins, si);
    const int16_t vi = At(skin.Indices, k);
    const Vec2 tc = At(skin.TexCoords, k);
    const Vec3 normal = At(skin.Normals, k);
    // The three values were copied out first, since skin refers into the scene that this call
    // changes.
    scene.Continueskin(vi, tc, normal);
}

// Positions 1, 3, 5, ... up to m, the even ones back down to 2, then 1: the
// outline of a strip of m vertices.
std::vector<int> StripOutline(int m) {
    // The odd and even vertices of a strip lie along its two long sides, so going up one and down
    // the other walks round it. Five vertices give 1, 3, 5, 4, 2, 1 and four give 1, 3, 4, 2, 1.
    std::vector<int> o;
    for (int k = 1; k <= m; k += 2) o.push_back(k);
    for (int k = m % 2 == 0 ? m : m - 1; k >= 2; k -= 2) o.push_back(k);
    o.push_back(1);
    return o;
}

}  // namespace

DragStart& TheDragStart() { return g_dragStart; }

void RotateSelected(clsscene& scene, const Vec3& centre, const Vec3& axisEnd, float angle) {
    const Vec3 axis = Vec3Sub(axisEnd, centre);
    // With both points equal there is no axis to turn about, and the selection stays as it is.
    if (IsZero(axis)) return;
    TransformSelected(scene, TurnAbout(centre, axis, angle), false, false, 0);
}

void StoreDragStart(const clsscene& scene) {
    const SceneRecord& s = scene.Data();
    DragStart& start = TheDragStart();
    // One extra entry, so that the scene's 1-based numbers index the copies directly.
    start.Vertices.assign(static_cast<size_t>(s.VertexCount) + 1, Vec3{});
    start.Lights.assign(static_cast<size_t>(s.LightCount) + 1, Vec3{});
    for (int16_t v = 1; v <= s.VertexCount; ++v) start.Vertices[static_cast<size_t>(v)] = At(s.Vertices, v).Position;
    for (int16_t l = 1; l <= s.LightCount; ++l) start.Lights[static_cast<size_t>(l)] = At(s.Lights, l).Position;
}

void DragSelected(clsscene& scene, const Vec3& offset) {
    SceneRecord& s = scene.Data();
    const DragStart& start = TheDragStart();
    for (int16_t v = 1; v <= s.VertexCount; ++v) {
        SceneVertex& vertex = At(s.Vertices, v);
        // The offset counts from the start of the drag, not from the last call, so repeated calls
        // do not add up. Vertices or lights added since StoreDragStart would have no start
        // position; it has to run again after such a change.
        if (vertex.Selected) vertex.Position = Vec3Add(At(start.Vertices, v), offset);
    }
    for (int16_t l = 1; l <= s.LightCount; ++l) {
        SceneLight& light = At(s.Lights, l);
        if (light.Selected) light.Position = Vec3Add(At(start.Lights, l), offset);
    }
}

void RepeatInLine(clsscene& scene, const LineRepeat& request) {
    const Vec3 d = Vec3Sub(request.end, request.start);
    for (int16_t i = 1; i <= request.count; ++i) {
        // Each move is a whole multiple of d: with d = (2, 0, 0) and a count of 3, the moves are
        // 2, 4 and 6 along x.
        const Vec3 step = Vec3Scale(d, static_cast<float>(i));
        Matrix m;
        D3DXMatrixTranslation(m, step.x, step.y, step.z);
        TransformSelected(scene, m, true, false, i);
    }
    scene.UpdateSkins(true);
}

void RepeatInArc(clsscene& scene, const ArcRepeat& request) {
    const Vec3 normal = Grid().GridNormal();
    const Vec3 u = Vec3Normalize(Vec3Sub(request.from, request.centre));
    const Vec3 w = Vec3Normalize(Vec3Sub(request.to, request.centre));
    const float theta = AngleBetween(u, w, normal);
    for (int16_t i = 1; i <= request.count; ++i) {
        // The last step reaches the full angle: 90 degrees in 3 steps gives 30, 60 and 90. The
        // casts prevent integer division, and a count of 0 never gets here.
        const float angle = static_cast<float>(i) / static_cast<float>(request.count) * theta;
        TransformSelected(scene, TurnAbout(request.centre, normal, angle), true, false, i);
    }
    scene.UpdateSkins(true);
}

void RaiseSelected(clsscene& scene, float h) {
    // Has to come before the first change, or the stored state would already hold part of the
    // raise.
    SaveUndo();
    const Vec3 offset{0, 0, h};
    SceneRecord& s = scene.Data();
    // The count is fixed here because Addskin adds skins during the loop, and those are not to be
    // raised in their turn.
    const int16_t skins = s.SkinCount;
    for (int16_t si = 1; si <= skins; ++si) {
        if (!At(s.Skins, si).Selected) continue;
        // A copy, because the calls below add to the scene's skins while these values are still
        // being read.
        const Skin source = At(s.Skins, si);
        const int n = source.VertexCount;

        const int16_t top = scene.Addskin(source.MaterialIndex, source.isfan, 0);
        for (int k = 1; k <= n; ++k) {
            const Vec3 p = Vec3Add(scene.GetVertexPosition(At(source.Indices, k)), offset);
            // An existing vertex at the raised position is reused, so neighbouring skins raised
            // together share their common edge; 0 means that none was near enough.
            int16_t vi = scene.vertIndex(p, kWeld, 0);
            if (vi == 0) vi = static_cast<int16_t>(scene.addvert(p, 0));
            scene.Continueskin(vi, At(source.TexCoords, k), At(source.Normals, k));
        }

        // The side wall is a strip that alternates between raised and original outline. AppendFrom
        // adds to the last skin, so no other skin may be started until the wall is complete.
        scene.Addskin(source.MaterialIndex, false, 0);
        if (source.isfan) {
            // When vertices 2 and n are the same, the rim is closed and vertex 1 is the hub, which
            // must not become part of the wall. Otherwise vertex 1 lies on the outline itself.
            const int start = n >= 2 && At(source.Indices, 2) == At(source.Indices, n) ? 2 : 1;
            for (int k = start; k <= n; ++k) {
                AppendFrom(scene, top, k);
                AppendFrom(scene, si, k);
            }
            // Repeats the first pair to close the ring: an open fan of 4 vertices gives 5 pairs
            // and so 4 wall quads.
            AppendFrom(scene, si, start);
            AppendFrom(scene, top, start);
        } else {
            for (int k : StripOutline(n)) {
                // The strip outline runs the other way round from the fan's (1, 3, ... against 1,
                // 2, 3). Putting the original vertex first here instead of the raised one makes up
                // for that, so both kinds of wall face the same way.
                AppendFrom(scene, si, k);
                AppendFrom(scene, top, k);
            }
        }
    }
    for (int16_t si = s.SkinCount; si >= 1; --si)
        if (At(s.Skins, si).Selected) RewindSkin(scene, si);
    scene.UpdateSkins(true);
}

void snapflat(clsscene& scene) {
    SceneRecord& s = scene.Data();
    int count = 0;
    for (int16_t v = 1; v <= s.VertexCount; ++v) {
        Vec3& p = At(s.Vertices, v).Position;
        // Applies to all vertices, selected or not. A height of 0.0004 becomes 0, exactly 0.001
        // stays, and vertices already at 0 are counted as well.
        if (p.z > -kFlat && p.z < kFlat) {
            p.z = 0;
            ++count;
        }
    }
    Window().PlainMessage(QStringLiteral("Flattened %1").arg(count), QStringLiteral("Feltmark"));
}

void AlignGridToPoints(const Vec3& origin, const Vec3& yPoint, const Vec3& planePoint) {
    const Vec3 u = Vec3Normalize(Vec3Sub(yPoint, origin));
    const Vec3 w = Vec3Normalize(Vec3Sub(planePoint, origin));
    const Vec3 cross = Vec3Cross(u, w);
    // Three points on one line, or two that coincide, define no plane; the grid then stays as it
    // was.
    if (IsZero(cross) || !std::isfinite(Vec3Length(cross))) return;
    const Vec3 n = Vec3Normalize(cross);
    ClsGrid& grid = Grid();
    // Setup gets the normal as a second point, one unit from the origin, and the grid's own
    // spacings are handed back unchanged.
    grid.Setup(grid.Major, grid.Minor, origin, Vec3Add(origin, n), u);
}

void AlignGridHighlitTriangle(const clsscene& scene) {
    const int16_t si = HighlitSkin(scene);
    if (si == 0) return;
    const SceneRecord& s = scene.Data();
    const Skin& skin = At(s.Skins, si);
    const int t = s.Highlight.triangle;
    // The number can be left from an earlier pick on a skin with more triangles, so it is checked
    // against this one.
    if (t < 1 || t > skin.VertexCount - 2) return;
    const Vec3 p0 = scene.GetVertexPosition(At(skin.Indices, t));
    const Vec3 up = Vec3Sub(scene.GetVertexPosition(At(skin.Indices, t + 1)), p0);
    const Plane& first = At(skin.Planes, 1);
    const Vec3 n{first.a, first.b, first.c};
    ClsGrid& grid = Grid();
    grid.Setup(grid.Major, grid.Minor, p0, Vec3Add(p0, n), up);
}

void ContinueSkinFlat(clsscene& scene, int16_t vi) {
    const Vec3 p = scene.GetVertexPosition(vi);
    // Maps the table's area onto the texture with its centre at 0.5: for a width of 2, x = -1
    // gives 0, x = 0.5 gives 0.75 and x = 1 gives 1.
    scene.Continueskin(vi, Vec2{p.x / scene.width() + 0.5f, p.y / scene.height() + 0.5f}, Vec3{0, 0, 1});
}

void AlignFirstPair(clsscene& scene, AlignPairs& pairs) {
    Matrix move;
    const Vec3 d = Vec3Sub(pairs.Onto1, pairs.Move1);
    D3DXMatrixTranslation(move, d.x, d.y, d.z);
    pairs.Transform = move;
    pairs.Moved = true;
    TransformSelected(scene, move, false, false, 0);
}

void AlignSecondPair(clsscene& scene, AlignPairs& pairs) {
    // Move2 is measured from Onto1, not Move1, so it must be the point's position after the first
    // step.
    const Vec3 c = Vec3Sub(pairs.Move2, pairs.Onto1);
    const Vec3 d = Vec3Sub(pairs.Onto2, pairs.Onto1);
    const Vec3 a = Unit(c);
    const Vec3 b = Unit(d);
    Vec3 axis = Vec3Cross(a, b);
    // Opposite directions have no common normal: any axis square to a turns
    // a half turn onto b (with none, the turn would be a mirror image).
    if (IsZero(axis) && Vec3Dot(a, b) < 0) axis = Vec3Cross(a, std::abs(a.x) < 0.9f ? Vec3{1, 0, 0} : Vec3{0, 1, 0});
    // AngleBetween measured about a x b itself gives the turn's complement
    // to a full turn, so the turn by minus that angle carries a onto b.
    const float angle = AngleBetween(a, b, axis);
    // Stretches the moved pair to the length of its target: 2 onto 3 gives 1.5. The length of c is
    // not 0 here, as Unit has already raised an error for that.
    const float s = Vec3Length(d) / Vec3Length(c);
    Matrix scale, turn, both;
    D3DXMatrixScaling(scale, s, s, s);
    D3DXMatrixRotationAxis(turn, axis, -angle);
    D3DXMatrixMultiply(both, scale, turn);
    // Scaling and turning about Onto1 leaves that point fixed, so the first pair stays matched.
    pairs.Transform = AboutCentre(pairs.Onto1, both);
    TransformSelected(scene, pairs.Transform, false, false, 0);
}

void AlignThirdPair(clsscene& scene, AlignPairs& pairs) {
    // Onto1 and Onto2 both lie on this axis, so the turn below cannot undo the first two steps.
    const Vec3 n = Unit(Vec3Sub(pairs.Onto2, pairs.Onto1));
    // Each direction without its part along n.
    auto across = [&](const Vec3& p) {
        const Vec3 v = Vec3Sub(p, pairs.Onto1);
        // For n = (0, 0, 1) and v = (3, 0, 4) this leaves (3, 0, 0), made (1, 0, 0). A point on
        // the axis leaves nothing, and Unit raises its error before the selection is touched.
        return Unit(Vec3Sub(v, Vec3Scale(n, Vec3Dot(v, n))));
    };
    const Vec3 e = across(pairs.Move3);
    const Vec3 f = across(pairs.Onto3);
    // Rounding can take the product of two unit vectors just past 1, where the arc cosine is
    // undefined, hence the clamp. The result has no sign, so the direction is chosen separately.
    const float theta = static_cast<float>(ArcCos(std::clamp(static_cast<double>(Vec3Dot(e, f)), -1.0, 1.0)));
    // The turn about n that carries e towards f: positive when e x f points
    // along n.
    const float angle = Vec3Dot(Vec3Cross(e, f), n) > 0 ? theta : -theta;
    pairs.Transform = TurnAbout(pairs.Onto1, n, angle);
    TransformSelected(scene, pairs.Transform, false, false, 0);
}

/*
 * Changes texture coordinates of skins in two ways. Sliding, scaling and reprojecting write the
 * selected skins' current coordinates, while moving and stretching recompute the grabbed skin from
 * the copy GrabTexture took, so a grab has to come first. MakeTexturingMatrix builds a texture
 * frame in stages, stage 1 from the highlit triangle and stages 2 to 4 from the frame's Points,
 * and ReProjectTexture reads the resulting matrix. Grab and frame are file-wide state that lasts
 * between calls.
 */
#include "editor/texturing.h"

#include "engine/cls_grid.h"
#include "editor/scene_picking.h"
#include "engine/dx_geometry.h"
#include "platform/gfx/d3dx_math.h"
#include "platform/system/program_error.h"
#include "scene/cls_scene.h"
#include "scene/scene_arrays.h"

namespace {

TextureGrab g_grab;
TexturingFrame g_frame;

// Floating-point division by zero yields infinity or NaN and carries on, so callers test the
// divisor and raise the error here.
[[noreturn]] void DivisionByZero() { RaiseError(QStringLiteral("Division by zero"), 11); }

// Hands change a reference to each coordinate, to be written in place, and the number of its
// vertex.
template <class Change>
void ForSelectedSkinCoords(clsscene& scene, Change&& change) {
    SceneRecord& s = scene.Data();
    for (int16_t si = 1; si <= s.SkinCount; ++si) {
        Skin& skin = At(s.Skins, si);
        if (!skin.Selected) continue;
        for (int k = 1; k <= skin.VertexCount; ++k) change(At(skin.TexCoords, k), At(skin.Indices, k));
    }
}

// Each coordinate k of the grabbed skin := make(copy k).
template <class Make>
void FromGrabCopy(clsscene& scene, Make&& make) {
    const TextureGrab& grab = GrabbedTexture();
    // Skin 0 means that nothing has been grabbed.
    if (grab.skin == 0) return;
    Skin& skin = At(scene.Data().Skins, grab.skin);
    // Runs to the skin's present VertexCount, so the copy must hold at least that many. As the
    // source is the copy, deltas do not add up: from 1.0, a delta of 0.1 and then 0.2 gives 1.2.
    for (int k = 1; k <= skin.VertexCount; ++k) At(skin.TexCoords, k) = make(At(grab.copy, k));
}

Matrix Inverse(const Matrix& m) {
    Matrix out;
    D3DXMatrixInverse(out, nullptr, m);
    return out;
}
// With D3DX row vectors a is applied first, then b.
Matrix Times(const Matrix& a, const Matrix& b) {
    Matrix out;
    D3DXMatrixMultiply(out, a, b);
    return out;
}
Matrix Translation(const Vec3& v) {
    Matrix out;
    D3DXMatrixTranslation(out, v.x, v.y, v.z);
    return out;
}
Matrix Scaling(float x, float y, float z) {
    Matrix out;
    D3DXMatrixScaling(out, x, y, z);
    return out;
}
Matrix LookAt(const Vec3& eye, const Vec3& at, const Vec3& up) {
    Matrix out;
    D3DXMatrixLookAtLH(out, eye, at, up);
    return out;
}

// Exact, without a tolerance; points that differ slightly count as different.
bool SamePoint(const Vec3& a, const Vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

}  // namespace

TextureGrab& GrabbedTexture() { return g_grab; }
TexturingFrame& Texturing() { return g_frame; }

// Adds to the current coordinates, so successive deltas add up.
void SlideTexture(clsscene& scene, const Vec2& delta) {
    ForSelectedSkinCoords(scene, [&](Vec2& tc, int16_t) {
        tc.x += delta.x;
        tc.y += delta.y;
    });
}

// delta holds factors, 1 leaving the size as it is. Scaling is about the highlit vertex's x and y,
// or (0, 0) without one: centre 2, coordinate 3 and factor 0.5 give 2.5.
void ScaleTexture(clsscene& scene, const Vec2& delta) {
    Vec2 c{0, 0};
    if (const int16_t v = HighlitVertex(scene)) {
        const Vec3 p = scene.GetVertexPosition(v);
        c = {p.x, p.y};
    }
    ForSelectedSkinCoords(scene, [&](Vec2& tc, int16_t) {
        tc.x = c.x + (tc.x - c.x) * delta.x;
        tc.y = c.y + (tc.y - c.y) * delta.y;
    });
}

void GrabTexture(const clsscene& scene, int16_t si) {
    const Skin& skin = At(scene.Data().Skins, si);
    TextureGrab& grab = GrabbedTexture();
    // One element more than the vertices, so that k can count from 1; element 0 is unused.
    grab.copy.assign(static_cast<size_t>(skin.VertexCount) + 1, Vec2{});
    for (int k = 1; k <= skin.VertexCount; ++k) grab.copy[static_cast<size_t>(k)] = At(skin.TexCoords, k);
    grab.skin = si;
}

void MoveTexture(clsscene& scene, const Vec3& delta) {
    FromGrabCopy(scene, [&](const Vec2& g) {
        // delta.z is a change in size about (0, 0), applied before the shift: 0.5 with z = 1 and x
        // = 0.1 gives 1.1.
        return Vec2{g.x * (1 + delta.z) + delta.x, g.y * (1 + delta.z) + delta.y};
    });
}

void StretchTexture(clsscene& scene, const Vec3& delta) {
    // Coordinates are divided, so a delta of 1 halves them and the texture appears twice as large.
    // A delta of -1 raises the error before any coordinate changes.
    const float du = delta.x + 1, dv = delta.y + 1;
    if (du == 0 || dv == 0) DivisionByZero();
    FromGrabCopy(scene, [&](const Vec2& g) { return Vec2{g.x / du, g.y / dv}; });
}

// Stages 2 to 4 use the N, U and L that stage 1 stored, so stage 1 must have run. A stage outside
// 1 to 4, or stage 1 without a highlit skin, leaves the frame as it was.
void MakeTexturingMatrix(const clsscene& scene, int16_t stage, float /*mousez*/) {
    TexturingFrame& f = Texturing();
    ClsGrid& grid = Grid();
    if (stage == 1) {
        const int16_t si = HighlitSkin(scene);
        if (si == 0) return;
        const Skin& skin = At(scene.Data().Skins, si);
        const int t = scene.Data().Highlight.triangle;
        const Vec3 N = At(skin.Normals, t);
        const Vec3 O = scene.GetVertexPosition(At(skin.Indices, t));
        const Vec3 U = Vec3Sub(O, scene.GetVertexPosition(At(skin.Indices, t + 2)));
        const float length = Vec3Length(U);
        if (length == 0) DivisionByZero();
        f.N = N;
        f.O = O;
        f.U = U;
        f.At = Vec3Add(O, N);
        grid.Setup(grid.Major, grid.Minor, O, f.At, U);
        // Makes the length of U two texture units: a length of 4 gives k = 0.5. O lands on texture
        // coordinate (0, 0).
        const float k = 1 / (length * 0.5f);
        f.L = Times(LookAt(O, f.At, U), Scaling(k, k, k));
        f.TextureToWorld = Inverse(f.L);
    } else if (stage >= 2 && stage <= 4) {
        const std::array<Vec3, 6>& p = f.Points;
        // Point 1 in the coordinates of stage 1. It is moved to the origin first and the origin to
        // point 2 last, so the texture under point 1 ends up at point 2.
        const Vec3 q = Vec3Transform(p[1], f.L);
        Matrix M = Translation(Vec3Scale(q, -1));
        // The turn and scale about point 2 need point 3 away from it.
        if (stage > 2 && SamePoint(p[3], p[2])) DivisionByZero();
        // From stage 3 on the size follows the distances from point 2: with U of length 4, point 3
        // at 2 and point 4 at 3, s = 4 * 3 / 2 = 6.
        float s = Vec3Length(f.U);
        if (stage > 2 && !SamePoint(p[1], p[2]))
            s = s * Vec3Length(Vec3Sub(p[4], p[2])) / Vec3Length(Vec3Sub(p[3], p[2]));
        float sx = 1, sy = 1;
        if (stage == 4) {
            const Vec3 e = Vec3Sub(p[5], p[4]);
            // The 1 keeps the scale unchanged while points 4 and 5 coincide.
            sy = Vec3Dot(e, f.U) + 1;
            sx = Vec3Dot(e, Vec3Normalize(Vec3Cross(f.N, f.U))) + 1;
        }
        M = Times(M, Scaling(s * sx, s * sy, s));
        // The eye is at the origin, so this only turns the texture plane to face along N.
        M = Times(M, Inverse(LookAt(Vec3{}, f.N, f.U)));
        if (stage > 2) {
            const Vec3 a = Vec3Normalize(Vec3Sub(p[4], p[2]));
            const Vec3 b = Vec3Normalize(Vec3Sub(p[3], p[2]));
            const Vec3 axis = Vec3Cross(a, b);
            // Directions that coincide (or are opposite) give no axis: no turn.
            if (!SamePoint(axis, Vec3{})) {
                Matrix turn;
                D3DXMatrixRotationAxis(turn, axis, AngleBetween(a, b, axis));
                M = Times(M, turn);
            }
        }
        // Last, so that the scaling and turn before it are about point 2.
        M = Times(M, Translation(p[2]));
        f.TextureToWorld = M;
    } else {
        return;
    }
    f.WorldToTexture = Inverse(f.TextureToWorld);
}

void ReProjectTexture(clsscene& scene) {
    const Matrix& w = Texturing().WorldToTexture;
    const SceneRecord& s = scene.Data();
    ForSelectedSkinCoords(scene, [&](Vec2& tc, int16_t vi) {
        // Dropping z projects along the frame's normal. Selected skins that share a vertex get the
        // same coordinate there, so the texture runs on across them.
        const Vec3 t = Vec3Transform(At(s.Vertices, vi).Position, w);
        tc = {t.x, t.y};
    });
}

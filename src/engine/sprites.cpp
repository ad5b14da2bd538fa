/*
 * Builds textured quads as six list vertices each, collects them in shared arrays and draws an
 * array in one call. World-space quads go through billboard and DrawBufferedTriangles,
 * screen-space ones through billboard2 and DrawTransformedTexturedTriangles. Both queues count
 * with the engine's BufferedVertexCount, so one kind must be flushed before the other is queued.
 * Each flush sets the count back to zero.
 */
#include "engine/sprites.h"

#include <cmath>

#include "engine/cls_camera.h"
#include "engine/cls_d3d_engine.h"
#include "engine/vertex_arrays.h"
#include "engine/vertex_builders.h"
#include "foundation/log.h"
#include "foundation/vector_math.h"
#include "platform/gfx/render_states.h"
#include "platform/system/program_error.h"

namespace {

constexpr int32_t kSpriteOpaqueWhite = static_cast<int32_t>(0xFFFFFFFF);

TexVertex Corner(const Vec3& at, const Vec2& uv) { return MakeTexVertex(at.x, at.y, at.z, uv.x, uv.y, kSpriteOpaqueWhite); }

TLTexVertex ScreenCorner(const Vec3& at, const Vec2& uv) {
    // The 1.0f is the reciprocal w of a pre-transformed vertex; with the same value at each
    // corner, the texture is mapped without perspective.
    return {at.x, at.y, at.z, 1.0f, kSpriteOpaqueWhite, uv.x, uv.y};
}

// Triangles in a count of list vertices, to the nearest whole number.
int32_t Triangles(int count) { return static_cast<int32_t>(std::nearbyint((count + 1) / 3.0)); }

}  // namespace

void billboard(ClsD3dEngine& engine, const Vec3& p, const Vec3& hr, const Vec3& vr, const QuadUVs& tc) {
    const int at = engine.BufferedVertexCount;
    if (at >= static_cast<int>(TexVerts.size()) - 1 - 6) return;
    const Vec3 a = Vec3Sub(Vec3Sub(p, hr), vr);  // picture's bottom right
    const Vec3 b = Vec3Sub(Vec3Add(p, hr), vr);  // bottom left
    const Vec3 c = Vec3Add(Vec3Sub(p, hr), vr);  // top right
    const Vec3 d = Vec3Add(Vec3Add(p, hr), vr);  // top left
    // The two triangles share the edge from b to c. Negating hr swaps left and right, which
    // mirrors the picture and also reverses the winding that culling looks at.
    const TexVertex quad[6] = {Corner(a, tc[3]), Corner(b, tc[2]), Corner(c, tc[1]),
                               Corner(c, tc[1]), Corner(b, tc[2]), Corner(d, tc[0])};
    for (int i = 0; i < 6; ++i) TexVerts[static_cast<size_t>(at + i)] = quad[i];
    engine.BufferedVertexCount = static_cast<int16_t>(at + 6);
}

void QueCameraFacingQuad(ClsD3dEngine& engine, const Vec3& p, const ClsCamera& cam, const QuadUVs& tc,
                         float hsize, float vsize) {
    Vec3 S{1, 0, 0};
    Vec3 U{0, 1, 0};
    // Type 7 keeps the fixed x and y axes: for a vertical line of sight the cross product with the
    // world vertical would be zero.
    if (cam.CameraType != 7) {
        // F points from the quad to the eye. With the eye towards -y, F = (0,-1,0), S = (1,0,0)
        // and U = (0,0,1), an upright quad.
        const Vec3 F = Vec3Normalize(Vec3Sub(cam.GetPosition(), p));
        S = Vec3Normalize(Vec3Cross(Vec3{0, 0, 1}, F));
        U = Vec3Normalize(Vec3Cross(F, S));
    }
    billboard(engine, p, Vec3Scale(S, hsize), Vec3Scale(U, std::fabs(vsize)), tc);
}

void QueShadowSprite(ClsD3dEngine& engine, const Vec3& p, const QuadUVs& tc, float BallRadius) {
    const float h = 1.2f * BallRadius;
    // The height of p is ignored, so the shadow stays on the bed when the ball leaves it. A radius
    // of 0.03 gives h = 0.036.
    billboard(engine, Vec3{p.x, p.y, 0.002f}, Vec3{h, 0, 0}, Vec3{0, h, 0}, tc);
}

void billboard2(ClsD3dEngine& engine, const std::array<Vec3, 4>& p, const QuadUVs& tc) {
    // A full queue is drawn rather than overrun: the caller's states are in force.
    if (engine.BufferedVertexCount + 6 > static_cast<int>(TLTexVerts.size())) {
        DrawTransformedTexturedTriangles(engine);
    }
    // Read after the possible flush, which moves the write position back to 0.
    const int at = engine.BufferedVertexCount;
    // The corners of p run top left, top right and bottom right from p[2] through p[3] to p[0],
    // with p[1] at the bottom left; tc keeps its row order.
    const TLTexVertex quad[6] = {ScreenCorner(p[2], tc[0]), ScreenCorner(p[3], tc[1]),
                                 ScreenCorner(p[1], tc[2]), ScreenCorner(p[1], tc[2]),
                                 ScreenCorner(p[3], tc[1]), ScreenCorner(p[0], tc[3])};
    for (int i = 0; i < 6; ++i) TLTexVerts[static_cast<size_t>(at + i)] = quad[i];
    engine.BufferedVertexCount = static_cast<int16_t>(at + 6);
}

void DrawBufferedTriangles(ClsD3dEngine& engine) {
    const int32_t n = Triangles(engine.BufferedVertexCount);
    if (n != 0) {
        engine.DrawTexVertices(D3DPT_TRIANGLELIST, n);
    }
    engine.BufferedVertexCount = 0;
}

void DrawTransformedTexturedTriangles(ClsD3dEngine& engine) {
    const int n = engine.BufferedVertexCount;
    if (n == 1) ReportError(QStringLiteral("invalid count in DrawTransformedTexturesTriangles"), true);
    if (n > 0) {
        const int32_t triangles = Triangles(n);
        // Triangles rounds a partial triangle up (4 vertices count as 2 triangles), so the
        // vertices to be read are checked against the array, not just the queued count.
        if (triangles * 3 > static_cast<int>(TLTexVerts.size())) {
            RaiseError(QStringLiteral("Subscript out of range"), 9);
        }
        engine.Device().DrawPrimitiveUP(D3DPT_TRIANGLELIST, triangles, TLTexVerts.data(),
                                         static_cast<int32_t>(sizeof(TLTexVertex)));
    }
    engine.BufferedVertexCount = 0;
}

// The vertex queues and their flushes: every draw passes the shared arrays'
// memory, one draw call per flush, nothing allocated per vertex.
#include <cmath>

#include "engine/cls_d3d_engine.h"
#include "engine/vertex_arrays.h"
#include "engine/vertex_builders.h"
#include "foundation/vector_math.h"
#include "platform/gfx/render_states.h"
#include "platform/gfx/vertex_formats.h"
#include "platform/system/program_error.h"

namespace {

// Both limits are one below the array sizes of 6001 and 20001, so the buffered queues stop short
// of the last entry.
constexpr int kTexQueueLimit = 6000;
constexpr int kLineQueueLimit = 20000;

[[noreturn]] void SubscriptOutOfRange() { RaiseError(QStringLiteral("Subscript out of range"), 9); }

// A vertex count as a count of primitives of `per` vertices, rounded to the
// nearest whole number, halves to the even neighbour.
int32_t Primitives(int count, int per) {
    // Relies on the default rounding mode for the even rule: with per 2, 6 vertices give 3, 5 give
    // 2.5 and so 2, and 7 give 3.5 and so 4.
    return static_cast<int32_t>(std::nearbyint(static_cast<double>(count) / per));
}

}  // namespace

// Checks the draw against the array's capacity, not against how many entries were queued. The
// device's vertex format must already match Record.
template <class Record, size_t N>
void ClsD3dEngine::DrawFrom(const std::array<Record, N>& records, int32_t type, int32_t count) {
    // The device reads the caller's memory: never past the array's end.
    if (count < 0 || VertexCountOf(type, count) > static_cast<int64_t>(N)) SubscriptOutOfRange();
    Device().DrawPrimitiveUP(type, count, records.data(), static_cast<int32_t>(sizeof(Record)));
}

// A full queue drops the vertex silently. BufferedVertexCount is shared with QueLineVertex and
// QueMeshVertex, which fill other arrays, so flush before changing format.
void ClsD3dEngine::QueTexVertex(const TexVertex& v) {
    if (BufferedVertexCount >= kTexQueueLimit) return;
    TexVerts[static_cast<size_t>(BufferedVertexCount)] = v;
    ++BufferedVertexCount;
}

void ClsD3dEngine::QueLineVertex(const LineVertex& v) {
    if (BufferedVertexCount >= kLineQueueLimit) return;
    LineVerts[static_cast<size_t>(BufferedVertexCount)] = v;
    ++BufferedVertexCount;
}

// Overflow raises error 9 here instead of dropping the vertex; entry 1500 is the last accepted.
void ClsD3dEngine::QueMeshVertex(const MeshVertex& v) {
    if (BufferedVertexCount < 0 || static_cast<size_t>(BufferedVertexCount) >= MeshVerts.size()) {
        SubscriptOutOfRange();
    }
    MeshVerts[static_cast<size_t>(BufferedVertexCount)] = v;
    ++BufferedVertexCount;
}

// Has its own counter but writes the same LineVerts from entry 0 as QueLineVertex, so the two must
// not be mixed between flushes. 10000 lines fit; the next would need 20002 entries and raises
// error 9.
void ClsD3dEngine::QueLine(const Vec3& b, const Vec3& e, int32_t bc, int32_t ec) {
    const int at = QuedLineVertexCount;
    if (at < 0 || static_cast<size_t>(at) + 2 > LineVerts.size()) SubscriptOutOfRange();
    LineVerts[static_cast<size_t>(at)] = MakeColouredVertex(b, bc);
    LineVerts[static_cast<size_t>(at) + 1] = MakeColouredVertex(e, ec);
    QuedLineVertexCount = static_cast<int16_t>(at + 2);
}

void ClsD3dEngine::QueFatLine(const Vec3& b, const Vec3& e, int32_t bc, int32_t ec, float bthickness,
                              float ethickness, const Vec3& Normal) {
    const int at = FatLineVertexCount;
    if (at < 0 || static_cast<size_t>(at) + 6 > TexVerts.size()) SubscriptOutOfRange();
    const Vec3 u = Vec3Normalize(Vec3Sub(e, b));
    // At right angles to both the line and Normal. For a line from the origin along +x, Normal (0,
    // 0, 1) and thickness 0.2, side is (0, -1, 0) and b1, b2 lie at y 0.1 and -0.1. A Normal
    // parallel to the line gives no width.
    const Vec3 side = Vec3Cross(u, Normal);
    const Vec3 b1 = Vec3Sub(b, Vec3Scale(side, bthickness / 2));
    const Vec3 b2 = Vec3Add(b, Vec3Scale(side, bthickness / 2));
    const Vec3 e1 = Vec3Sub(e, Vec3Scale(side, ethickness / 2));
    const Vec3 e2 = Vec3Add(e, Vec3Scale(side, ethickness / 2));
    // The triangles (b1, b2, e1) and (b2, e2, e1); u runs across, v along.
    const TexVertex ribbon[6] = {
        MakeTexVertex(b1.x, b1.y, b1.z, 1, 1, bc), MakeTexVertex(b2.x, b2.y, b2.z, 0, 1, bc),
        MakeTexVertex(e1.x, e1.y, e1.z, 1, 0, ec), MakeTexVertex(b2.x, b2.y, b2.z, 0, 1, bc),
        MakeTexVertex(e2.x, e2.y, e2.z, 0, 0, ec), MakeTexVertex(e1.x, e1.y, e1.z, 1, 0, ec),
    };
    for (int i = 0; i < 6; ++i) TexVerts[static_cast<size_t>(at + i)] = ribbon[i];
    FatLineVertexCount = static_cast<int16_t>(at + 6);
}

void ClsD3dEngine::DrawTexVertices(int32_t type, int32_t count) {
    DrawFrom(TexVerts, type, count);
    BufferedVertexCount = 0;
}

void ClsD3dEngine::DrawBufferedLineList() {
    // A lone vertex makes no line and is discarded by the reset below.
    if (BufferedVertexCount > 1) DrawFrom(LineVerts, D3DPT_LINELIST, Primitives(BufferedVertexCount, 2));
    BufferedVertexCount = 0;
}

void ClsD3dEngine::DrawQuedLines() {
    if (QuedLineVertexCount != 0) {
        // The line format is needed only for this draw; the default mesh format is put back
        // afterwards.
        SetFVF(kLineVertexFvf, false);
        DrawFrom(LineVerts, D3DPT_LINELIST, Primitives(QuedLineVertexCount, 2));
        SetFVF(kMeshVertexFvf, false);
    }
    QuedLineVertexCount = 0;
}

void ClsD3dEngine::DrawFatlines() {
    Device().SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    if (FatLineVertexCount != 0) {
        DrawFrom(TexVerts, D3DPT_TRIANGLELIST, Primitives(FatLineVertexCount, 3));
    }
    FatLineVertexCount = 0;
}

void ClsD3dEngine::DrawVertexRecord(int16_t n, bool isFan, int32_t cull) {
    // The cull mode changes even when n is too small to draw. A strip or fan of n vertices has n -
    // 2 triangles, so 4 give 2.
    CullMode(cull, false);
    if (n < 3) return;
    DrawFrom(MeshVerts, isFan ? D3DPT_TRIANGLEFAN : D3DPT_TRIANGLESTRIP, n - 2);
}

void ClsD3dEngine::DrawTexturedRect2D(const RECT& rect, int32_t colour, const std::array<Vec2, 4>& uv) {
    // The strip's triangles are entries 0, 1, 2 and 1, 2, 3. uv runs top left, top right, bottom
    // left, bottom right.
    TLTexVerts[0] = MakeTLTexVertex(rect.Right, rect.Bottom, uv[3].x, uv[3].y, colour);
    TLTexVerts[1] = MakeTLTexVertex(rect.Left, rect.Bottom, uv[2].x, uv[2].y, colour);
    TLTexVerts[2] = MakeTLTexVertex(rect.Right, rect.Top, uv[1].x, uv[1].y, colour);
    TLTexVerts[3] = MakeTLTexVertex(rect.Left, rect.Top, uv[0].x, uv[0].y, colour);
    DrawFrom(TLTexVerts, D3DPT_TRIANGLESTRIP, 2);
}

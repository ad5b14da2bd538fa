// The collision probe's outlines and the editor cursor's line, on a recording device.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/collision_debug.h"
#include "engine/engine_fixture.h"
#include "engine/vertex_arrays.h"
#include "engine/vertex_records.h"
#include "foundation/vector_math.h"

namespace engine_test {
namespace {

// Draws debug lines through the engine and checks the vertex bytes and calls that the recording
// device kept. Vertices() turns the bytes of the last draw back into LineVertex records, and
// Triangle() builds probe input whose second edge may be hot. The fixture tests call Create()
// before drawing, since the draw functions work on its device. The last test needs no engine: it
// writes straight to the LineVerts array through a counter that the caller holds.
std::vector<LineVertex> Vertices(const QByteArray& bytes) {
    std::vector<LineVertex> v(static_cast<size_t>(bytes.size()) / sizeof(LineVertex));
    std::memcpy(v.data(), bytes.constData(), v.size() * sizeof(LineVertex));
    return v;
}

DebugTriangle Triangle(bool hot2) {
    DebugTriangle t;
    t.corner[0] = MakeVec3(0, 0, 0);
    t.corner[1] = MakeVec3(1, 0, 0);
    t.corner[2] = MakeVec3(0, 1, 0);
    // hot[1] belongs to the edge from corner[1] to corner[2], so it colours the third and fourth
    // vertices of the drawn list.
    t.hot[1] = hot2;
    t.centroid = MakeVec3(0.3f, 0.3f, 0);
    t.normal = MakeVec3(0, 0, 1);
    return t;
}

TEST_F(EngineTest, AProbedTriangleIsFourLinesColouredByItsEdges) {
    Create();
    // A non-zero count, so that both a reset to 0 and an advance by the 8 written vertices would
    // show at the end.
    engine->QuedLineVertexCount = 7;
    DrawCollisionTriangles(*engine, {Triangle(true)});

    ASSERT_EQ(Log().Count(QStringLiteral("DrawPrimitiveUP")), 1);
    // Four line-list primitives at 16 bytes a vertex: three edges and the normal, two vertices
    // each, which makes 8 records.
    EXPECT_EQ(Log().Matching(QStringLiteral("DrawPrimitiveUP")).front(),
              QStringLiteral("DrawPrimitiveUP 2 4 16"));
    const std::vector<LineVertex> v = Vertices(Log().drawn.back());
    ASSERT_EQ(v.size(), 8u);
    const int32_t colours[8] = {kColdEdgeColour, kColdEdgeColour, kHotEdgeColour, kHotEdgeColour,
                                kColdEdgeColour, kColdEdgeColour, kNormalColour,  kNormalColour};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(v[static_cast<size_t>(i)].colour, colours[i]) << i;
    EXPECT_EQ(v[7].z, 1.0f);  // the normal's far end stands above the centroid
    EXPECT_EQ(v[7].x, 0.3f);
    // The line queue's storage served as scratch; its count is untouched.
    EXPECT_EQ(engine->QuedLineVertexCount, 7);
    // Lighting and depth test come back on, and the mesh format is set again.
    const QStringList calls = Log().calls;
    EXPECT_TRUE(calls.contains(QStringLiteral("SetRenderState 137 0")));
    EXPECT_EQ(calls.filter(QStringLiteral("SetRenderState 137 ")).last(), QStringLiteral("SetRenderState 137 1"));
    EXPECT_EQ(calls.filter(QStringLiteral("SetRenderState 7 ")).last(), QStringLiteral("SetRenderState 7 1"));
    EXPECT_EQ(calls.filter(QStringLiteral("SetVertexShader")).last(), QStringLiteral("SetVertexShader 274"));
}

TEST_F(EngineTest, NoPickedTrianglesDrawNothingButStillRestoreTheStates) {
    Create();
    DrawCollisionTriangles(*engine, {});
    EXPECT_EQ(Log().Count(QStringLiteral("DrawPrimitiveUP")), 0);
    EXPECT_EQ(Log().calls.filter(QStringLiteral("SetRenderState 7 ")).last(), QStringLiteral("SetRenderState 7 1"));
    EXPECT_EQ(Log().calls.filter(QStringLiteral("SetVertexShader")).last(), QStringLiteral("SetVertexShader 274"));
}

TEST_F(EngineTest, ManyPickedTrianglesAreClippedToWhatTheScratchHolds) {
    Create();
    // 3000 triangles would need 12000 lines; the draw stops at 10000 lines, which is 20000
    // vertices.
    DrawCollisionTriangles(*engine, std::vector<DebugTriangle>(3000, Triangle(false)));
    EXPECT_EQ(Log().Matching(QStringLiteral("DrawPrimitiveUP")).front(),
              QStringLiteral("DrawPrimitiveUP 2 10000 16"));
}

TEST_F(EngineTest, TheCursorLineKeepsTheDepthTestAsItIs) {
    Create();
    DrawEditCursorLine(*engine, MakeVec3(0, 0, 0), MakeVec3(1, 2, 3), 0x11223344, 0x55667788);
    const std::vector<LineVertex> v = Vertices(Log().drawn.back());
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].colour, 0x11223344);
    EXPECT_EQ(v[1].colour, 0x55667788);
    EXPECT_EQ(v[1].z, 3.0f);
    // Unlike the triangles, this line leaves state 7 alone, so the depth test the caller set
    // decides whether it is hidden.
    EXPECT_EQ(Log().Count(QStringLiteral("SetRenderState 7 ")), 0);
    EXPECT_EQ(Log().calls.filter(QStringLiteral("SetRenderState 137 ")).last(), QStringLiteral("SetRenderState 137 1"));
}

TEST(DebugLineTest, QueDebugLineWritesTwoEntriesAndMovesTheCounter) {
    int16_t counter = 4;
    QueDebugLine(counter, MakeVec3(1, 0, 0), MakeVec3(2, 0, 0), false);
    EXPECT_EQ(counter, 6);
    EXPECT_EQ(LineVerts[4].colour, kColdEdgeColour);
    EXPECT_EQ(LineVerts[5].x, 2.0f);
    // The pair would need indices 20000 and 20001, so the call raises a ProgramError.
    int16_t last = 20000;
    EXPECT_THROW(QueDebugLine(last, MakeVec3(0, 0, 0), MakeVec3(0, 0, 0), true), ProgramError);
}

}  // namespace
}  // namespace engine_test

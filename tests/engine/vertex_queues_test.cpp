// The vertex records, queues, flushes and geometry helpers, on a recording
// device.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/dx_geometry.h"
#include "engine/engine_fixture.h"
#include "engine/vertex_arrays.h"
#include "engine/vertex_builders.h"

namespace engine_test {
namespace {

// Compares with float tolerance, because computed coordinates such as half-widths and interpolated
// points need not match the literal bit for bit.
void ExpectVec(float x, float y, float z, const Vec3& expected) {
    EXPECT_FLOAT_EQ(x, expected.x);
    EXPECT_FLOAT_EQ(y, expected.y);
    EXPECT_FLOAT_EQ(z, expected.z);
}

// Turns a raised error into a number the tests can compare. 0 means that body ran to its end, so
// expecting 9 also fails when nothing is thrown. An exception of another type is not caught here
// and fails the test by itself.
int ErrorNumberOf(const std::function<void()>& body) {
    try {
        body();
    } catch (const ProgramError& e) {
        return e.Number();
    }
    return 0;
}

TEST(VertexRecords, BuildersFillEveryFieldInOrder) {
    const LineVertex l = MakeColouredVertex({1, 2, 3}, 0x11223344);
    EXPECT_EQ(l.z, 3);
    EXPECT_EQ(l.colour, 0x11223344);
    const TLVertex t = MakeTLVertex({4, 5}, 0.5f, 7);
    EXPECT_EQ(t.y, 5);
    EXPECT_EQ(t.z, 0.5f);
    EXPECT_EQ(t.rhw, 1);
    const TexVertex x = MakeTexVertex(1, 2, 3, 0.25f, 0.75f, 9);
    EXPECT_EQ(x.colour, 9);
    EXPECT_EQ(x.v, 0.75f);
    // This builder takes no depth and no rhw, so the checks below expect the constants 0 and 1 in
    // those fields.
    const TLTexVertex tt = MakeTLTexVertex(-3, 8, 0.5f, 1, 6);
    EXPECT_EQ(tt.x, -3);
    EXPECT_EQ(tt.z, 0);
    EXPECT_EQ(tt.rhw, 1);
    EXPECT_EQ(tt.u, 0.5f);
    const MeshVertex m = MakeMeshVertex({1, 2, 3}, 0.5f, 0.25f, {0, 0, 1});
    EXPECT_EQ(m.nz, 1);
    EXPECT_EQ(m.v, 0.25f);
    // The device reads the fields at these offsets.
    EXPECT_EQ(offsetof(TLTexVertex, colour), 16u);
    // Position takes 12 bytes and the colour 4, so u starts at 16. The builder takes the colour
    // last, but in memory it lies before u and v.
    EXPECT_EQ(offsetof(TexVertex, u), 16u);
}

class QueueTest : public EngineTest {
protected:
    void SetUp() override { Create(); }
};

TEST_F(QueueTest, TheTwoDroppingQueuesKeepTheirLimitSilently) {
    // Runs 6001 times, one more than the queue takes. The last vertex must vanish without
    // replacing the one before it, so entry 5999 still holds x = 5999.
    for (int i = 0; i <= 6000; ++i) engine->QueTexVertex(MakeTexVertex(static_cast<float>(i), 0, 0, 0, 0, 0));
    EXPECT_EQ(engine->BufferedVertexCount, 6000);
    EXPECT_EQ(TexVerts[5999].x, 5999);
    // 2000 triangles use exactly the 6000 queued vertices. The draw also has to reset the count,
    // because the line vertices queued next share BufferedVertexCount with the textured ones.
    engine->DrawTexVertices(D3DPT_TRIANGLELIST, 2000);
    EXPECT_EQ(engine->BufferedVertexCount, 0);

    for (int i = 0; i <= 20000; ++i) engine->QueLineVertex(MakeColouredVertex({static_cast<float>(i), 0, 0}, 0));
    EXPECT_EQ(engine->BufferedVertexCount, 20000);
    EXPECT_EQ(LineVerts[19999].x, 19999);
}

TEST_F(QueueTest, TheOtherQueuesRaiseASubscriptErrorAndKeepTheirCount) {
    // Entries 0 to 1500 all fit, which makes 1501 vertices. The next one raises error 9 and must
    // leave the count as it was.
    for (int i = 0; i <= 1500; ++i) engine->QueMeshVertex(MeshVertex{});
    EXPECT_EQ(engine->BufferedVertexCount, 1501);
    EXPECT_EQ(ErrorNumberOf([&] { engine->QueMeshVertex(MeshVertex{}); }), 9);
    EXPECT_EQ(engine->BufferedVertexCount, 1501);

    // Setting the count directly puts the queue at its edge without filling it.
    engine->QuedLineVertexCount = 19999;
    engine->QueLine({1, 0, 0}, {2, 0, 0}, 5, 6);  // entries 19999 and 20000
    EXPECT_EQ(engine->QuedLineVertexCount, 20001);
    EXPECT_EQ(LineVerts[20000].colour, 6);
    // Now the first end would still fit at 20000 but the second would need 20001. Clearing the
    // colour first shows that room for both ends is checked before either is written.
    engine->QuedLineVertexCount = 20000;
    LineVerts[20000].colour = 0;
    EXPECT_EQ(ErrorNumberOf([&] { engine->QueLine({1, 0, 0}, {2, 0, 0}, 5, 6); }), 9);
    EXPECT_EQ(engine->QuedLineVertexCount, 20000);
    EXPECT_EQ(LineVerts[20000].colour, 0);  // nothing written

    // A fat line takes six vertices: from 5995 they fill entries 5995 to 6000, while from 5996 the
    // last would need 6001.
    engine->FatLineVertexCount = 5995;
    engine->QueFatLine({0, 0, 0}, {1, 0, 0}, 1, 2, 0.1f, 0.1f, {0, 0, 1});
    EXPECT_EQ(engine->FatLineVertexCount, 6001);
    engine->FatLineVertexCount = 5996;
    EXPECT_EQ(ErrorNumberOf([&] { engine->QueFatLine({0, 0, 0}, {1, 0, 0}, 1, 2, 0.1f, 0.1f, {0, 0, 1}); }), 9);
    EXPECT_EQ(engine->FatLineVertexCount, 5996);
}

TEST_F(QueueTest, AFatLineIsARibbonAcrossTheNormal) {
    // The widths are 0.2 at the start and 0.1 at the end, half to each side, so the edges lie at y
    // = ±0.1 and y = ±0.05. The ribbon spreads along y, at right angles to both the line and the
    // normal.
    engine->QueFatLine({0, 0, 0}, {1, 0, 0}, 0x10, 0x20, 0.2f, 0.1f, {0, 0, 1});
    ASSERT_EQ(engine->FatLineVertexCount, 6);
    const Vec3 b1{0, 0.1f, 0}, b2{0, -0.1f, 0}, e1{1, 0.05f, 0}, e2{1, -0.05f, 0};
    // Two triangles with the same winding share the edge from b2 to e1. Across the ribbon u runs
    // from 0 to 1, and along it v falls from 1 at the start to 0 at the end.
    const struct {
        Vec3 p;
        int32_t colour;
        float u, v;
    } expected[6] = {{b1, 0x10, 1, 1}, {b2, 0x10, 0, 1}, {e1, 0x20, 1, 0},
                     {b2, 0x10, 0, 1}, {e2, 0x20, 0, 0}, {e1, 0x20, 1, 0}};
    for (int i = 0; i < 6; ++i) {
        const TexVertex& v = TexVerts[static_cast<size_t>(i)];
        ExpectVec(v.x, v.y, v.z, expected[i].p);
        EXPECT_EQ(v.colour, expected[i].colour) << i;
        EXPECT_EQ(v.u, expected[i].u) << i;
        EXPECT_EQ(v.v, expected[i].v) << i;
    }
}

TEST_F(QueueTest, FlushesDrawWhatIsQueuedAndEmptyTheirQueue) {
    // One buffered line vertex: nothing drawn, the queue emptied.
    engine->QueLineVertex(LineVertex{});
    engine->DrawBufferedLineList();
    EXPECT_TRUE(Log().calls.isEmpty());
    EXPECT_EQ(engine->BufferedVertexCount, 0);
    // Three: 1.5 lines round to 2, as the runtime rounds halves to even.
    for (int i = 0; i < 3; ++i) engine->QueLineVertex(LineVertex{});
    engine->DrawBufferedLineList();
    // The log entry gives primitive type, primitive count and vertex stride in bytes.
    EXPECT_EQ(Log().calls, QStringList{QStringLiteral("DrawPrimitiveUP 2 2 16")});

    // Queued lines: format 66 around the draw; an empty queue changes nothing.
    Log().calls.clear();
    engine->DrawQuedLines();
    EXPECT_TRUE(Log().calls.isEmpty());
    engine->QueLine({0, 0, 0}, {1, 1, 1}, 1, 2);
    engine->QueLine({0, 0, 0}, {2, 2, 2}, 3, 4);
    engine->DrawQuedLines();
    // The format must go back to 274 after the draw, or later draws would read their vertices with
    // the line layout.
    EXPECT_EQ(Log().calls, (QStringList{QStringLiteral("SetVertexShader 66"),
                                        QStringLiteral("DrawPrimitiveUP 2 2 16"),
                                        QStringLiteral("SetVertexShader 274")}));
    EXPECT_EQ(engine->QuedLineVertexCount, 0);
    LineVertex second;
    // Index 3 is the far end of the second line, 48 bytes in. Copying the bytes out avoids reading
    // a struct through a pointer that may not be aligned for it.
    std::memcpy(&second, Log().drawn.back().constData() + 3 * sizeof(LineVertex), sizeof second);
    EXPECT_EQ(second.x, 2);
    EXPECT_EQ(second.colour, 4);

    // Fat lines: stage 0 alpha modulates even with nothing queued.
    Log().calls.clear();
    engine->DrawFatlines();
    EXPECT_EQ(Log().calls, QStringList{QStringLiteral("SetTextureStageState 0 4 4")});
    engine->QueFatLine({0, 0, 0}, {1, 0, 0}, 1, 2, 0.1f, 0.1f, {0, 0, 1});
    engine->QueFatLine({0, 0, 0}, {0, 1, 0}, 1, 2, 0.1f, 0.1f, {0, 0, 1});
    engine->DrawFatlines();
    // Two ribbons make 12 vertices, or 4 triangles. Only the last entry is compared, since the log
    // still holds the earlier calls.
    EXPECT_EQ(Log().calls.back(), QStringLiteral("DrawPrimitiveUP 4 4 24"));
    EXPECT_EQ(engine->FatLineVertexCount, 0);
}

TEST_F(QueueTest, AFailedDrawKeepsTheQueue) {
    engine->QueLine({0, 0, 0}, {1, 1, 1}, 1, 2);
    Log().failDraw = true;
    // Which error is raised does not matter here. The count may be cleared only once the draw has
    // succeeded, so both vertices stay queued.
    EXPECT_NE(ErrorNumberOf([&] { engine->DrawQuedLines(); }), 0);
    EXPECT_EQ(engine->QuedLineVertexCount, 2);
}

TEST_F(QueueTest, DrawVertexRecordDrawsFansAndStripsOfThreeOrMore) {
    engine->DrawVertexRecord(2, true, 1);
    engine->DrawVertexRecord(2, false, 1);
    // Two vertices make no triangle, so nothing is drawn, yet the render state is still set. It
    // appears once for two calls because an unchanged value is not sent again.
    EXPECT_EQ(Log().calls, QStringList{QStringLiteral("SetRenderState 22 1")});
    engine->DrawVertexRecord(5, true, 1);
    engine->DrawVertexRecord(4, false, 2);
    // A fan or strip of n vertices has n - 2 triangles: 5 give 3 and 4 give 2. State 22 is sent
    // again only when its value changes to 2.
    EXPECT_EQ(Log().calls.mid(1), (QStringList{QStringLiteral("DrawPrimitiveUP 6 3 32"),
                                               QStringLiteral("SetRenderState 22 2"),
                                               QStringLiteral("DrawPrimitiveUP 5 2 32")}));
    // The device is never asked to read past the array.
    EXPECT_EQ(ErrorNumberOf([&] { engine->DrawVertexRecord(1502, false, 2); }), 9);
    // 2001 triangles would need 6003 vertices.
    EXPECT_EQ(ErrorNumberOf([&] { engine->DrawTexVertices(D3DPT_TRIANGLELIST, 2001); }), 9);
}

TEST_F(QueueTest, TexturedRectangleCornersTakeTheirUvs) {
    const auto uv = RectUVs(0, 0, 255, 255, false);
    // The strip starts at the bottom right corner and takes the coordinates in reverse: corner i
    // gets uv[3 - i]. The top left corner therefore shows (1, 1), which is uv[0].
    engine->DrawTexturedRect2D(RECT{10, 20, 30, 40}, 0x7F00FF00, uv);
    EXPECT_EQ(Log().calls, QStringList{QStringLiteral("DrawPrimitiveUP 5 2 28")});
    const struct {
        float x, y, u, v;
    } expected[4] = {{30, 40, 0, 0}, {10, 40, 1, 0}, {30, 20, 0, 1}, {10, 20, 1, 1}};
    for (int i = 0; i < 4; ++i) {
        const TLTexVertex& v = TLTexVerts[static_cast<size_t>(i)];
        EXPECT_EQ(v.x, expected[i].x) << i;
        EXPECT_EQ(v.y, expected[i].y) << i;
        EXPECT_EQ(v.u, expected[i].u) << i;
        EXPECT_EQ(v.v, expected[i].v) << i;
        EXPECT_EQ(v.colour, 0x7F00FF00) << i;
        EXPECT_EQ(v.rhw, 1) << i;
    }
}

TEST(DxGeometry, RectUVsDivideBy255WhateverTheTexture) {
    const auto plain = RectUVs(0, 0, 255, 255, false);
    const Vec2 expectedPlain[4] = {{1, 1}, {0, 1}, {1, 0}, {0, 0}};
    // The third and fourth arguments are sizes, not far edges: u runs from 51/255 = 0.2 to 102/255
    // = 0.4, and v from 0.4 to 153/255 = 0.6. The flag reverses the order of the four corners.
    const auto flipped = RectUVs(51, 102, 51, 51, true);
    const Vec2 expectedFlipped[4] = {{0.2f, 0.4f}, {0.4f, 0.4f}, {0.2f, 0.6f}, {0.4f, 0.6f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(plain[i].x, expectedPlain[i].x);
        EXPECT_FLOAT_EQ(plain[i].y, expectedPlain[i].y);
        EXPECT_FLOAT_EQ(flipped[i].x, expectedFlipped[i].x);
        EXPECT_FLOAT_EQ(flipped[i].y, expectedFlipped[i].y);
    }
}

TEST(DxGeometry, SegmentsLerpAndTheirLengthChanges) {
    EXPECT_FLOAT_EQ(Lerp(2, 4, 0.25f), 2.5f);
    const Segment s{{1, 0, 0}, {5, 0, 0}};
    // The start stays and the end moves to the given fraction: 1 + 0.5 * 4 = 3.
    const Segment half = SegmentPoint(s, 0.5f);
    ExpectVec(half.start.x, half.start.y, half.start.z, {1, 0, 0});
    ExpectVec(half.end.x, half.end.y, half.end.z, {3, 0, 0});
    // A positive amount lengthens the segment at both ends, so 1 turns a length of 4 into 6; a
    // negative amount shortens it.
    const Segment longer = ShortenSegment(s, 1);
    ExpectVec(longer.start.x, longer.start.y, longer.start.z, {0, 0, 0});
    ExpectVec(longer.end.x, longer.end.y, longer.end.z, {6, 0, 0});
    const Segment shorter = ShortenSegment(s, -1);
    ExpectVec(shorter.start.x, shorter.start.y, shorter.start.z, {2, 0, 0});
    ExpectVec(shorter.end.x, shorter.end.y, shorter.end.z, {4, 0, 0});
}

TEST(DxGeometry, PointInTriangleCountsTheEdgeAsInside) {
    const Vec3 a{0, 0, 0}, b{2, 0, 0}, c{0, 2, 0};
    struct Case {
        Vec3 p;
        bool inside;
    };
    // The slanted edge is x + y = 2, so (1, 1) lies on it and counts as inside, while (2, 2) is
    // beyond it.
    for (const Case& k : {Case{{0.5f, 0.5f, 0}, true}, Case{{1, 0, 0}, true}, Case{{1, 1, 0}, true},
                          Case{{2, 2, 0}, false}, Case{{-0.1f, 0.5f, 0}, false}, Case{{0.5f, -0.1f, 0}, false}}) {
        EXPECT_EQ(PointInTriangle(a, b, c, k.p), k.inside) << k.p.x << "," << k.p.y;
        // Swapping two corners reverses the winding, which must not change the answer.
        EXPECT_EQ(PointInTriangle(a, c, b, k.p), k.inside) << "reversed " << k.p.x << "," << k.p.y;
    }
}

TEST(DxGeometry, ArcCosAndAngleBetween) {
    EXPECT_EQ(ArcCos(1), 0);
    EXPECT_NEAR(ArcCos(0), 1.5707963267948966, 1e-15);
    EXPECT_NEAR(ArcCos(-1), 3.141592653589793, 1e-15);
    EXPECT_NEAR(ArcCos(0.5), 1.0471975511965979, 1e-15);
    // No angle has a cosine above 1, so this raises error 5 instead of returning NaN.
    EXPECT_EQ(ErrorNumberOf([] { ArcCos(1.5); }), 5);

    const Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    // Parallel and opposite vectors have a zero cross product, so there is no normal to hold
    // against the reference and the plain angle comes back.
    EXPECT_EQ(AngleBetween(x, x, z), 0);
    EXPECT_EQ(AngleBetween(x, {-1, 0, 0}, z), 3.1415927f);
    // The normal of x and y is z: along the reference, the complement.
    EXPECT_NEAR(AngleBetween(x, y, z), 6.2831853568f - 1.5707964f, 1e-6);
    // A reference pointing the other way gives the same 4.712, so the complement does not depend
    // on the sign.
    EXPECT_NEAR(AngleBetween(x, y, {0, 0, -1}), 6.2831853568f - 1.5707964f, 1e-6);
    // At right angles to the reference: the angle itself.
    EXPECT_NEAR(AngleBetween(x, y, x), 1.5707964f, 1e-6);
}

}  // namespace
}  // namespace engine_test

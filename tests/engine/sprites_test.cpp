// Quads for sprites and billboards: where the corners and texture
// coordinates land, how full queues behave, and the flushes.
#include <gtest/gtest.h>

#include "engine/cls_camera.h"
#include "engine/engine_fixture.h"
#include "engine/sprites.h"
#include "engine/vertex_arrays.h"

namespace engine_test {
namespace {

// Top left, top right, bottom left, bottom right.
const QuadUVs kUV{Vec2{0, 0}, Vec2{1, 0}, Vec2{0, 1}, Vec2{1, 1}};

void ExpectAt(float x, float y, float z, const Vec3& expected, int i) {
    EXPECT_NEAR(x, expected.x, 1e-6) << "vertex " << i;
    EXPECT_NEAR(y, expected.y, 1e-6) << "vertex " << i;
    EXPECT_NEAR(z, expected.z, 1e-6) << "vertex " << i;
}

class SpritesTest : public EngineTest {
protected:
    void SetUp() override {
        Create();
        // The vertex arrays are shared and outlast a test; starting the count at 0 puts the first
        // quad at vertex 0, where the checks look.
        engine->BufferedVertexCount = 0;
    }
    // The half-axes of the last quad queued: vertex 5 - vertex 0 is 2 (hr + vr),
    // vertex 1 - vertex 0 is 2 hr.
    Vec3 HalfAxisH(int at) const {
        // The argument is the index of the quad's first vertex: 0, 6, 12 and so on. The edge from
        // there to the next vertex is twice the horizontal half-axis, sign included, so a mirrored
        // quad gives a negative value.
        const TexVertex& a = TexVerts[static_cast<size_t>(at)];
        const TexVertex& b = TexVerts[static_cast<size_t>(at + 1)];
        return {(b.x - a.x) / 2, (b.y - a.y) / 2, (b.z - a.z) / 2};
    }
    Vec3 HalfAxisV(int at) const {
        const TexVertex& a = TexVerts[static_cast<size_t>(at)];
        const TexVertex& c = TexVerts[static_cast<size_t>(at + 2)];
        return {(c.x - a.x) / 2, (c.y - a.y) / 2, (c.z - a.z) / 2};
    }
};

TEST_F(SpritesTest, BillboardPutsTheTopLeftUVWherePlusHrPlusVrIs) {
    // The first vertex is the centre minus both half-axes, (1 - 0.5, 2, 3 - 0.25) = (0.5, 2,
    // 2.75), and carries the last UV. The last vertex is the centre plus both, (1.5, 2, 3.25), and
    // carries the first. Vertices 1 and 2 are repeated as 4 and 3 because the two triangles share
    // that edge.
    billboard(*engine, {1, 2, 3}, {0.5f, 0, 0}, {0, 0, 0.25f}, kUV);
    ASSERT_EQ(engine->BufferedVertexCount, 6);
    const struct {
        Vec3 p;
        Vec2 uv;
    } expected[6] = {{{0.5f, 2, 2.75f}, {1, 1}}, {{1.5f, 2, 2.75f}, {0, 1}}, {{0.5f, 2, 3.25f}, {1, 0}},
                     {{0.5f, 2, 3.25f}, {1, 0}}, {{1.5f, 2, 2.75f}, {0, 1}}, {{1.5f, 2, 3.25f}, {0, 0}}};
    for (int i = 0; i < 6; ++i) {
        const TexVertex& v = TexVerts[static_cast<size_t>(i)];
        ExpectAt(v.x, v.y, v.z, expected[i].p, i);
        EXPECT_EQ(v.u, expected[i].uv.x) << i;
        EXPECT_EQ(v.v, expected[i].uv.y) << i;
        EXPECT_EQ(v.colour, static_cast<int32_t>(0xFFFFFFFF)) << i;
    }
}

TEST_F(SpritesTest, BillboardDropsQuadsOnceTheQueueIsNearlyFull) {
    // The highest count that still takes a quad: 5993 + 6 = 5999. One more vertex in the queue and
    // the quad is dropped without a draw.
    engine->BufferedVertexCount = 5993;
    billboard(*engine, {}, {1, 0, 0}, {0, 1, 0}, kUV);
    EXPECT_EQ(engine->BufferedVertexCount, 5999);
    engine->BufferedVertexCount = 5994;
    // Blanked first, so a write past the limit would show up as a white colour here.
    TexVerts[5994] = TexVertex{};
    billboard(*engine, {}, {1, 0, 0}, {0, 1, 0}, kUV);
    EXPECT_EQ(engine->BufferedVertexCount, 5994);
    EXPECT_EQ(TexVerts[5994].colour, 0);
}

TEST_F(SpritesTest, CameraFacingQuadsTurnToTheEyeOrLieFlatOverhead) {
    ClsCamera cam;
    // The eye direction (0, -1, 0.5) has length 1.118. The upright half-axis is at right angles to
    // it: (0, 0.5, 1) / 1.118 = (0, 0.447, 0.894).
    cam.Setup({0, -1, 0.5f}, {0, 0, 0}, {0, 0, 1}, 0.1f, 10, 1, 1, 1);
    QueCameraFacingQuad(*engine, {0, 0, 0}, cam, kUV, 1, -1);  // the sign of vsize is dropped
    ExpectAt(HalfAxisH(0).x, HalfAxisH(0).y, HalfAxisH(0).z, {1, 0, 0}, 0);
    ExpectAt(HalfAxisV(0).x, HalfAxisV(0).y, HalfAxisV(0).z, {0, 0.4472136f, 0.8944272f}, 0);

    // The queue is not emptied between calls, so this quad starts at vertex 6 and the next at 12.
    QueCameraFacingQuad(*engine, {0, 0, 0}, cam, kUV, -2, 1);  // a negative hsize mirrors
    EXPECT_NEAR(HalfAxisH(6).x, -2, 1e-6);

    ClsCamera overhead;
    // The eye is off to one side of the quad, yet with this setup the half-axes stay along x and y
    // instead of tilting towards it.
    overhead.Setup({3, 1, 2}, {0, 0, 0}, {0, 1, 0}, 0.1f, 10, 1, 1, 7, 2, 1);
    QueCameraFacingQuad(*engine, {0.7f, -0.3f, 0.03f}, overhead, kUV, 0.5f, -0.25f);
    ExpectAt(HalfAxisH(12).x, HalfAxisH(12).y, HalfAxisH(12).z, {0.5f, 0, 0}, 12);
    ExpectAt(HalfAxisV(12).x, HalfAxisV(12).y, HalfAxisV(12).z, {0, 0.25f, 0}, 12);
}

TEST_F(SpritesTest, AShadowLiesOnTheBedWhateverTheBallsHeight) {
    QueShadowSprite(*engine, {0.3f, 0.4f, 0.05f}, kUV, 0.025f);
    // The ball's centre is at 0.05, but the shadow's height is the fixed 0.002. Its half-size is
    // 1.2 times the radius: 1.2 * 0.025 = 0.03.
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(TexVerts[static_cast<size_t>(i)].z, 0.002f);
    EXPECT_NEAR(HalfAxisH(0).x, 0.03f, 1e-7);
    EXPECT_NEAR(HalfAxisV(0).y, 0.03f, 1e-7);
    EXPECT_NEAR(TexVerts[0].x, 0.3f - 0.03f, 1e-7);
}

TEST_F(SpritesTest, DrawBufferedTrianglesDrawsWholeTrianglesAndEmptiesTheQueue) {
    // An empty queue must not reach the device at all.
    DrawBufferedTriangles(*engine);
    EXPECT_EQ(Log().Count(QStringLiteral("DrawPrimitiveUP")), 0);
    EXPECT_EQ(engine->BufferedVertexCount, 0);

    billboard(*engine, {}, {1, 0, 0}, {0, 1, 0}, kUV);
    DrawBufferedTriangles(*engine);
    // Six queued vertices make two triangles; 24 is the size of one vertex in bytes.
    EXPECT_EQ(Log().Matching(QStringLiteral("DrawPrimitiveUP")),
              QStringList{QStringLiteral("DrawPrimitiveUP 4 2 24")});
    EXPECT_EQ(engine->BufferedVertexCount, 0);
}

TEST_F(SpritesTest, Billboard2QueuesScreenCornersAndFlushesAFullQueue) {
    const std::array<Vec3, 4> p{Vec3{0, 10, 0.5f}, Vec3{10, 10, 0.5f}, Vec3{0, 0, 0.5f}, Vec3{10, 0, 0.5f}};
    billboard2(*engine, p, kUV);
    // p(2) tc(0), p(3) tc(1), p(1) tc(2), p(1) tc(2), p(3) tc(1), p(0) tc(3).
    const int corner[6] = {2, 3, 1, 1, 3, 0};
    const int uv[6] = {0, 1, 2, 2, 1, 3};
    for (int i = 0; i < 6; ++i) {
        const TLTexVertex& v = TLTexVerts[static_cast<size_t>(i)];
        ExpectAt(v.x, v.y, v.z, p[static_cast<size_t>(corner[i])], i);
        EXPECT_EQ(v.rhw, 1);
        EXPECT_EQ(v.u, kUV[static_cast<size_t>(uv[i])].x) << i;
        EXPECT_EQ(v.v, kUV[static_cast<size_t>(uv[i])].y) << i;
        EXPECT_EQ(v.colour, static_cast<int32_t>(0xFFFFFFFF));
    }

    // Sixteen quads fill 96 of the 101 entries; the seventeenth flushes them first.
    for (int q = 1; q < 16; ++q) billboard2(*engine, p, kUV);
    EXPECT_EQ(engine->BufferedVertexCount, 96);
    EXPECT_EQ(Log().Count(QStringLiteral("DrawPrimitiveUP")), 0);
    billboard2(*engine, p, kUV);
    // The flush draws 96 / 3 = 32 triangles of 28-byte vertices, then the new quad starts the
    // queue again, leaving a count of 6.
    EXPECT_EQ(Log().Matching(QStringLiteral("DrawPrimitiveUP")),
              QStringList{QStringLiteral("DrawPrimitiveUP 4 32 28")});
    EXPECT_EQ(engine->BufferedVertexCount, 6);

    DrawTransformedTexturedTriangles(*engine);
    EXPECT_EQ(Log().Matching(QStringLiteral("DrawPrimitiveUP")).last(), QStringLiteral("DrawPrimitiveUP 4 2 28"));
    EXPECT_EQ(engine->BufferedVertexCount, 0);
    // The queue is empty by now, so the number of draws stays at 2.
    DrawTransformedTexturedTriangles(*engine);
    EXPECT_EQ(Log().Count(QStringLiteral("DrawPrimitiveUP")), 2);
}

}  // namespace
}  // namespace engine_test

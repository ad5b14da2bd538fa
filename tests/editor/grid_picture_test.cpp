// The editor grid and cursor drawn on the OpenGL device, seen from straight
// above, and read back: major lines brighter than minor ones, the white
// cross one minor step across at the pointer, the red link line.
#include <gtest/gtest.h>

#include <QColor>

#include "engine/cls_grid.h"
#include "editor/editor_cursor.h"
#include "engine/pooled_gl_fixture.h"
#include "engine/vertex_records.h"
#include "platform/gfx/d3dx_math.h"
#include "platform/gfx/render_states.h"

namespace {

class GridPicture : public engine_test::PooledGlTest {
protected:
    void SetUp() override {
        PooledGlTest::SetUp();
        ASSERT_GT(PoolPicture(QStringLiteral("blank.png"), 8, 0xFFFFFFFF), 0);
        engine_test::UseClearedTarget(*engine, 256, 128, 0xFF000000, targetTexture, target);
        // 128 pixels a metre, world x to the left and y up, origin at (128, 64).
        Matrix view, projection;
        D3DXMatrixLookAtLH(view, {0, 0, 5}, {0, 0, 0}, {0, 1, 0});
        D3DXMatrixOrthoLH(projection, 2, 1, 1, 10);
        engine->d3ddevice->SetTransform(D3DTS_VIEW, view);
        engine->d3ddevice->SetTransform(D3DTS_PROJECTION, projection);
        // The view drawing's states for the grid.
        engine->SetFVF(kLineVertexFvf, true);
        pool->SetTexture(QStringLiteral("pics\\blank.png"), true);
        // Blending by the vertices' alpha, as the view drawing has it by the grid.
        engine->d3ddevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        engine->d3ddevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        engine->SetAlphaArg(D3DTA_DIFFUSE, true);
        engine->AlphaBlend(true);
        engine->Lighting(false, true);
        engine->zbuffer(false);
    }
    static QPoint Pixel(float x, float y) {
        return {static_cast<int>(std::lround(128 - 128 * x)), static_cast<int>(std::lround(64 - 128 * y))};
    }
    // Whether a pixel within one of p has the colour.
    static bool Near(const QImage& image, QPoint p, QRgb colour) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if ((image.pixel(p + QPoint(dx, dy)) & 0xFFFFFF) == (colour & 0xFFFFFF)) return true;
        return false;
    }
    // The brightest grey level within a pixel of p.
    static int Level(const QImage& image, QPoint p) {
        int most = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) most = std::max(most, qGreen(image.pixel(p + QPoint(dx, dy))));
        return most;
    }
    ClsGrid grid;
};

TEST_F(GridPicture, MajorLinesOutshineMinorOnes) {
    // The reset grid, and one raised 0.5 m with its origin moved 0.05 m along x.
    for (const Vec3& eye : {Vec3{0, 0, 0}, Vec3{0.05f, 0, 0.5f}}) {
        SCOPED_TRACE(eye.x);
        grid.Setup(1, 0.1f, eye, Vec3Add(eye, Vec3{0, 0, 1}), {0, 1, 0});
        engine_test::UseClearedTarget(*engine, 256, 128, 0xFF000000, targetTexture, target);
        grid.DrawGrid(*engine);
        const QImage image = ReadBack();
        // Along y = 0.05 (between horizontal lines): the major line through
        // the origin, a minor line 0.3 m on, and the gap half a step further.
        const int major = Level(image, Pixel(eye.x, 0.05f));
        const int minor = Level(image, Pixel(eye.x + 0.3f, 0.05f));
        const int gap = qGreen(image.pixel(Pixel(eye.x + 0.35f, 0.05f)));
        EXPECT_NEAR(major, 0x80, 4);
        EXPECT_NEAR(minor, 0x40, 4);
        EXPECT_LT(gap, 8);
        // The world transform is left at the grid's frame.
        const Matrix world = engine->d3ddevice->GetTransform(D3DTS_WORLD);
        EXPECT_EQ(world.m41, eye.x);
        EXPECT_EQ(world.m43, eye.z);
    }
}

TEST_F(GridPicture, CursorCrossAndLinkLine) {
    engine->AlphaBlend(false);
    const Vec3 mouse{-0.5f, 0.2f, 0}, foot{-0.5f, -0.3f, 0};
    DrawEditcursor(*engine, grid, mouse, foot, nullptr);
    const QImage image = ReadBack();
    const auto near = [&](float x, float y, QRgb c) { return Near(image, Pixel(x, y), c); };
    // The cross: white out to 0.05 m each side of the pointer, nothing beyond.
    for (const Vec2& p : {Vec2{-0.46f, 0.2f}, Vec2{-0.54f, 0.2f}, Vec2{-0.5f, 0.24f}, Vec2{-0.5f, 0.16f}})
        EXPECT_TRUE(near(p.x, p.y, 0xFFFFFFFF)) << p.x << " " << p.y;
    EXPECT_EQ(image.pixel(Pixel(-0.43f, 0.2f)), 0xFF000000);
    EXPECT_FALSE(near(-0.5f, 0.27f, 0xFFFFFFFF));
    // The link line, red, from the pointer down to where the press left it.
    EXPECT_TRUE(near(-0.5f, -0.1f, 0xFFFF0000));
    EXPECT_TRUE(near(-0.5f, -0.28f, 0xFFFF0000));
    EXPECT_FALSE(near(-0.5f, -0.35f, 0xFFFF0000));
}

}  // namespace

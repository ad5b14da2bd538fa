// The per-view ball atlas: cell layout, rim alpha, UVs, digit labels, the
// colour-only refresh of stale balls, and the pool-ball face UVs. The atlas
// is rendered for real and read back.
#include <gtest/gtest.h>

#include <QWidget>
#include <cmath>
#include <cstdlib>

#include "render/ball_atlas.h"
#include "engine/cls_view.h"
#include "engine/dx_geometry.h"
#include "engine/pooled_gl_fixture.h"
#include "physics/ball_colours.h"
#include "platform/gfx/d3dx_math.h"
#include "platform/gfx/d3dx_mesh.h"
#include "platform/gfx/render_states.h"
#include "render/scene_lights.h"
#include "render/scene_meshes.h"
#include "scene/cls_scene.h"
#include "scene/cue_ball_models.h"

namespace engine_test {
namespace {

constexpr float kBallRadius = 0.02625f;

Matrix IdentityMatrix() {
    Matrix m;
    D3DXMatrixIdentity(m);
    return m;
}

class BallAtlasTest : public PooledGlTest {
protected:
    void SetUp() override {
        PooledGlTest::SetUp();
        PoolPicture(QStringLiteral("blank.png"), 1, 0xFFFFFFFF);
        PoolPicture(QStringLiteral("poolballs.png"), 64, 0xFFFFFFFF);
        for (int16_t v : {1, 10, 11}) pool->PoolTexture(BallAtlasName(v), 256, 256, 1);

        // A whole sphere of radius 0.5 in material 1.
        makeball(ballScene, 24, 24, 0.5f, 1, 24, 1, false);
        std::vector<bool> used;
        const auto mesh = ConvertToMesh3(ballScene, *engine, kMeshVertexFvf, false, {}, 0, true, used, false,
                                         QString(), true);
        meshes.assign(17, mesh);

        // One white light on the balls only.
        SceneRecord& data = lightScene.Data();
        data.Lights.resize(2);
        data.LightCount = 1;
        SceneLight& light = data.Lights[1];
        light.LightType = 3;
        light.Direction = {0.3f, 0.5f, -0.8f};
        light.r = light.g = light.b = light.a = 1;
        light.AffectsBalls = true;
        engine->setupLighting(data.Lights, 1);

        InstallBallColours(&colours);
        colours[1] = static_cast<int32_t>(0xFFF0F0F0);
        colours[2] = static_cast<int32_t>(0xFFD20A14);
        colours[3] = static_cast<int32_t>(0xFFF0F014);
        colours[4] = static_cast<int32_t>(0xFF005A1C);
        colours[5] = static_cast<int32_t>(0xFF945E14);
        colours[6] = static_cast<int32_t>(0xFF1010C4);
        colours[7] = static_cast<int32_t>(0xFFFF6060);
        colours[8] = static_cast<int32_t>(0xFF000000);

        ctx.reset(new BallAtlasContext{*engine, *pool, *fonts, kBallRadius, false, &BallLighting});
        view.name = QStringLiteral("Cue Cam");
        view.camera.Setup({0, -1.2f, 0.9f}, {0, 0, 0}, {0, 0, 1}, 0.1f, 10, 0.8f, 1, 3);
    }
    void TearDown() override {
        InstallBallColours(nullptr);
        PooledGlTest::TearDown();
    }

    // The snooker balls: white, fifteen reds, six colours, spread over the bed.
    void RackSnooker() {
        count = 22;
        for (int i = 1; i <= count; ++i) {
            BallRecord& b = balls[static_cast<size_t>(i)];
            b.Position = {static_cast<float>((i - 1) % 6) * 0.1f - 0.25f, static_cast<float>((i - 1) / 6) * 0.1f,
                          kBallRadius};
            b.Orientation = IdentityMatrix();
            b.Colour = static_cast<int16_t>(i == 1 ? 1 : i <= 16 ? 2 : i - 14);
            b.Group = 0;
            b.AtRest = true;
        }
    }

    void Atlas(bool rebuild, int16_t v, int32_t gameType) {
        Imposterballs(*ctx, rebuild, meshes, balls, drawn, count, v, view, lightScene, gameType, size);
    }

    clsscene ballScene;
    clsscene lightScene;
    std::vector<std::shared_ptr<platform::D3DXMesh>> meshes;
    std::array<BallRecord, 31> balls{};
    std::array<BallDrawing, 31> drawn{};
    int16_t count = 0;
    ClsView view;
    BallColourTable colours{};
    int16_t size = 256;
    std::unique_ptr<BallAtlasContext> ctx;
};

TEST(BallAtlasCells, RadiusByGameTypeAndSize) {
    const struct {
        int32_t game;
        int16_t size;
        float r;
    } cases[] = {{4, 256, 30}, {5, 512, 62}, {3, 256, 20}, {3, 512, 20}, {1, 256, 25}, {1, 512, 50}, {2, 512, 50}};
    for (const auto& c : cases) EXPECT_EQ(AtlasCellRadius(c.game, c.size), c.r) << c.game << " " << c.size;
}

TEST_F(BallAtlasTest, FullSnookerAtlasLaysOutFiveCellsARowWithRimAlphaAndLabels) {
    RackSnooker();
    Atlas(true, 1, 1);
    ASSERT_EQ(ReportedErrors(), QStringList{});

    for (int i = 1; i <= count; ++i) {
        const AtlasCellRecord& cell = drawn[static_cast<size_t>(i)].AtlasCell[1];
        SCOPED_TRACE(i);
        EXPECT_EQ(cell.X, 1 + 51 * ((i - 1) % 5));
        EXPECT_EQ(cell.Y, 1 + 51 * ((i - 1) / 5));
        EXPECT_EQ(cell.Width, 50);
        EXPECT_EQ(cell.Height, 50);
        EXPECT_EQ(cell.MaxZ, 1);
    }
    // Ball 7 sits in the second cell of the second row.
    const CornerUVs& uv = drawn[7].AtlasUVs[1];
    EXPECT_FLOAT_EQ(uv[0].x, 52.5f / 256);
    EXPECT_FLOAT_EQ(uv[0].y, 52.5f / 256);
    EXPECT_FLOAT_EQ(uv[3].x, 102.5f / 256);
    EXPECT_FLOAT_EQ(uv[3].y, 102.5f / 256);
    EXPECT_EQ(uv[1].x, uv[3].x);
    EXPECT_EQ(uv[1].y, uv[0].y);
    EXPECT_EQ(uv[2].x, uv[0].x);

    // The labels start at the centre of the third cell of the fifth row.
    for (int16_t k = 2; k <= 7; ++k) {
        const auto expected = RectUVs(static_cast<float>(128 + 20 * (k - 2)), 230, 20, 20, true);
        const std::vector<Vec2> got = view.GetAtlasUVs(k);
        ASSERT_EQ(got.size(), 4u);
        for (size_t c = 0; c < 4; ++c) {
            EXPECT_EQ(got[c].x, expected[c].x) << k;
            EXPECT_EQ(got[c].y, expected[c].y) << k;
        }
    }

    const QImage atlas = PooledImage(BallAtlasName(1));
    if (const char* path = std::getenv("FELTMARK_ATLAS_PICTURE")) atlas.save(QString::fromLocal8Bit(path));
    ASSERT_EQ(atlas.size(), QSize(256, 256));
    // Centres are opaque, in the ball's colour.
    const QRgb white = atlas.pixel(26, 26), red = atlas.pixel(77, 26), blue = atlas.pixel(26 + 51 * 4, 26 + 51 * 3);
    EXPECT_EQ(qAlpha(white), 255);
    EXPECT_GT(qGreen(white), 150);
    EXPECT_GT(qRed(red), 2 * qGreen(red));
    EXPECT_GT(qBlue(blue), 2 * qRed(blue));
    // The rim: inside the edge nearly opaque, exactly on it 0, just outside 9,
    // beyond it and between the cells the clear 0.
    EXPECT_EQ(qAlpha(atlas.pixel(26 + 17, 26 + 17)), 244);  // d = 24.04
    EXPECT_EQ(qAlpha(atlas.pixel(26 + 25, 26)), 0);         // d = 25
    EXPECT_EQ(qAlpha(atlas.pixel(26 + 18, 26 + 18)), 9);    // d = 25.46
    EXPECT_EQ(qAlpha(atlas.pixel(26 + 20, 26 + 20)), 0);    // d = 28.3
    // The digit labels' text is drawn in the last row.
    int lit = 0;
    for (int y = 230; y < 250; ++y) {
        for (int x = 128; x < 248; ++x) lit += qAlpha(atlas.pixel(x, y)) > 100;
    }
    EXPECT_GT(lit, 20);
    // Lights that do not touch the balls are back on, this one off.
    EXPECT_EQ(engine->d3ddevice->GetRenderState(D3DRS_COLORWRITEENABLE), 15);
}

TEST_F(BallAtlasTest, ViewsUpToTenHaveAtlasCellsAndHigherViewsReportAnError) {
    RackSnooker();
    view.bpr = 12;  // a small view's balls cap the cell
    Atlas(true, 10, 1);
    ASSERT_EQ(ReportedErrors(), QStringList{});
    EXPECT_EQ(drawn[2].AtlasCell[10].X, 26);
    EXPECT_EQ(drawn[2].AtlasCell[10].Width, 24);
    EXPECT_EQ(drawn[2].AtlasCell[1].Width, 0);

    Atlas(true, 11, 1);
    const QStringList errors = ReportedErrors();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Subscript out of range at ")));
    EXPECT_TRUE(errors[0].endsWith(QStringLiteral("vp:0 in Imposterballs "))) << errors[0].toStdString();
}

TEST_F(BallAtlasTest, ARefreshRepaintsOnlyStaleBallsInColourOnly) {
    count = 2;
    for (int i = 1; i <= 2; ++i) {
        BallRecord& b = balls[static_cast<size_t>(i)];
        b.Position = {static_cast<float>(i) * 0.1f, 0, kBallRadius};
        b.Orientation = IdentityMatrix();
        b.Group = static_cast<int16_t>(i);
        b.AtRest = i == 1;  // ball 2 is rolling
    }
    Atlas(true, 1, 4);
    ASSERT_EQ(ReportedErrors(), QStringList{});
    QImage atlas = PooledImage(BallAtlasName(1));
    EXPECT_EQ(atlas.pixel(200, 100), 0u);
    EXPECT_EQ(drawn[2].AtlasCell[1].X, 62);  // r = 30 in Pool

    Atlas(false, 1, 4);  // the stored keys are taken up
    const float key = Vec3Normalize(Vec3Sub(balls[1].Position, view.camera.GetPosition())).y;
    EXPECT_EQ(drawn[1].ImposterKey[1], key);

    // Paint the atlas green (alpha 128) and refresh: only the rolling ball is
    // redrawn, and no alpha changes.
    pool->RenderToPooledTexture(BallAtlasName(1), nullptr);
    engine->d3ddevice->Clear(0, nullptr, D3DCLEAR_TARGET, static_cast<int32_t>(0x8000FF00), 1, 0);
    engine->d3ddevice->SetRenderTarget(target, engine->MyZbuffer);
    Atlas(false, 1, 4);
    atlas = PooledImage(BallAtlasName(1));
    EXPECT_EQ(atlas.pixel(31, 31), 0x8000FF00u);
    EXPECT_NE(atlas.pixel(92, 31), 0x8000FF00u);
    EXPECT_EQ(qAlpha(atlas.pixel(92, 31)), 128);

    // At rest too, with no change of direction: nothing is drawn.
    balls[2].AtRest = true;
    Atlas(false, 1, 4);
    pool->RenderToPooledTexture(BallAtlasName(1), nullptr);
    engine->d3ddevice->Clear(0, nullptr, D3DCLEAR_TARGET, static_cast<int32_t>(0x8000FF00), 1, 0);
    engine->d3ddevice->SetRenderTarget(target, engine->MyZbuffer);
    Atlas(false, 1, 4);
    EXPECT_EQ(PooledImage(BallAtlasName(1)).pixel(92, 31), 0x8000FF00u);
}

TEST_F(BallAtlasTest, PoolBallFacesFollowTheFourByFourGrid) {
    count = 16;
    makeStripesAndSpots(*engine, drawn, count, 256);
    const CornerUVs& six = drawn[6].FaceUVs;
    EXPECT_FLOAT_EQ(six[0].x, 65.0f / 256);
    EXPECT_FLOAT_EQ(six[0].y, 65.0f / 256);
    EXPECT_FLOAT_EQ(six[3].x, 126.0f / 256);
    EXPECT_FLOAT_EQ(six[3].y, 126.0f / 256);
    EXPECT_EQ(six[1].x, six[3].x);
    EXPECT_EQ(six[2].y, six[3].y);
    EXPECT_FLOAT_EQ(drawn[16].FaceUVs[0].x, 193.0f / 256);
    EXPECT_FLOAT_EQ(drawn[16].FaceUVs[0].y, 193.0f / 256);

    float x = 192, y = 64;
    BallNumberUV(*engine, x, y, 64, 64, 256, 256);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 128);
}

}  // namespace
}  // namespace engine_test

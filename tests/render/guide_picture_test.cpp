// Guides, the cue shadow and trails drawn on the OpenGL device with the
// program's own ribbon texture, over a cloth-coloured target, and read back.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "engine/pooled_gl_fixture.h"
#include "physics/guide_state.h"
#include "platform/gfx/d3dx_math.h"
#include "render/ball_trails.h"
#include "render/guide_drawing.h"
#include "context/game_context.h"

namespace {

constexpr QRgb kCloth = 0xFF207030;
constexpr float kPictureBallR = 0.03f;

class GuidePicture : public engine_test::PooledGlTest {
protected:
    void SetUp() override {
        PooledGlTest::SetUp();
        ctx = std::make_unique<GameContext>();
        InstallFoundationState(&folders.state);
        QFile ribbon(QStringLiteral(FELTMARK_BUILT_DATA_DIR "/pics/tj.png"));
        ASSERT_TRUE(ribbon.open(QIODevice::ReadOnly));
        folders.WriteProgramFile(QStringLiteral("pics/tj.png"), ribbon.readAll());
        ASSERT_GT(pool->PoolTexture(QStringLiteral("pics\\tj.png"), 32, 1, 1), 0);

        engine_test::UseClearedTarget(*engine, 256, 128, kCloth, targetTexture, target);
        // Seen from above the cloth as the overhead camera sees it: 128
        // pixels a metre, y up and x to the left.
        Matrix view, projection;
        D3DXMatrixLookAtLH(view, {0, 0, 5}, {0, 0, 0}, {0, 1, 0});
        D3DXMatrixOrthoLH(projection, 2, 1, 1, 10);
        engine->d3ddevice->SetTransform(D3DTS_VIEW, view);
        engine->d3ddevice->SetTransform(D3DTS_PROJECTION, projection);

        GameContext& c = *ctx;
        c.physics.BallRadius = kPictureBallR;
        c.physics.SelectedCueBall = 1;
        c.table.NumBalls = 3;
        for (int i = 1; i <= 3; ++i) c.table.Ball(i).Colour = static_cast<int16_t>(i);
        c.ballColours[1] = static_cast<int32_t>(0xFFFFFFFFu);
        c.ballColours[2] = static_cast<int32_t>(0xFFFF2020u);
        c.ballColours[3] = static_cast<int32_t>(0xFF3050FFu);
        // The white's guide leaves the cloth in the middle (a jump; its shadow
        // lies under the raised part, hidden from straight above), the red's
        // runs on.
        GuideRecord& white = Guide(1);
        white.Visible = true;
        white.Length = 1;
        white.MaxCount = 9;
        for (int k = 0; k < 9; ++k) {
            const float x = -0.9f + 0.1f * k;
            white.Points[static_cast<size_t>(k)] = {x, 0.25f, k >= 3 && k <= 5 ? 0.06f : 0.001f};
        }
        GuideRecord& red = Guide(2);
        red.Visible = true;
        red.Length = 0.8f;
        red.MaxCount = 2;
        red.Points[0] = {0.1f, 0.25f, 0.001f};
        red.Points[1] = {0.9f, 0.25f, 0.001f};
        // The cue lies low over the cloth below the guides.
        CuePose& cue = c.cuePose;
        cue.CueVisible = true;
        cue.CueFade = 1;
        cue.TipRadius = 0.006f;
        cue.Tip = {-0.9f, -0.1f, 0.02f};
        cue.Butt = {0.5f, -0.2f, 0.08f};
        // Ball 3 rolled round a bend at the bottom, leaving its trail.
        BallRecord& blue = c.table.Ball(3);
        blue.AtRest = false;
        ResetTrails();
        for (int s = 0; s < 40; ++s) {
            blue.Position = {-0.8f + 0.03f * s, -0.4f + 0.0003f * s * s, kPictureBallR};
            blue.Velocity = {0.03f, 0.0006f * s, 0};
            continuetrails();
        }
        options.Level = 3;
        options.CueBallPath = true;
        options.BallTrails = true;
        options.mode = 22;
    }
    void TearDown() override {
        ctx.reset();
        PooledGlTest::TearDown();
    }

    // A view from low down beside the table, as the cue camera looks.
    void LookFromTheSide() {
        Matrix view, projection;
        D3DXMatrixLookAtLH(view, {-0.5f, -1.2f, 0.5f}, {-0.5f, 0.2f, 0}, {0, 0, 1});
        D3DXMatrixPerspectiveFovLH(projection, 0.9f, 2, 0.1f, 10);
        engine->d3ddevice->SetTransform(D3DTS_VIEW, view);
        engine->d3ddevice->SetTransform(D3DTS_PROJECTION, projection);
    }
    static int DarkerPixels(const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += Darker(image.pixel(x, y)) ? 1 : 0;
        return n;
    }

    QImage Draw() {
        engine->Lighting(false);
        engine->zbuffer(false);
        engine->zwrite(false);
        engine->AlphaBlend(true);
        engine->d3ddevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        engine->d3ddevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        engine->SetStageState(D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        engine->SetFVF(kTexVertexFvf);
        pool->SetTexture(QStringLiteral("pics\\tj.png"), true);
        drawTrajectories(*engine, options);
        return ReadBack();
    }
    // Pixel of the cloth point (x, y).
    static QPoint At(float x, float y) { return {static_cast<int>(128 - x * 128), static_cast<int>(64 - y * 128)}; }
    // How far a pixel's colour lies from the cloth's.
    static int Off(QRgb p) {
        return std::abs(qRed(p) - qRed(kCloth)) + std::abs(qGreen(p) - qGreen(kCloth)) +
               std::abs(qBlue(p) - qBlue(kCloth));
    }
    static bool Redder(QRgb p) { return qRed(p) > qRed(kCloth) + 40 && qBlue(p) < qRed(p); }
    static bool Bluer(QRgb p) { return qBlue(p) > qBlue(kCloth) + 40; }
    static bool Darker(QRgb p) { return qGreen(p) < qGreen(kCloth) - 10; }

    std::unique_ptr<GameContext> ctx;
    TrajectoryOptions options;
};

}  // namespace

TEST_F(GuidePicture, GuidesShadowsAndTrailsLieOnTheCloth) {
    const QImage image = Draw();
    if (qEnvironmentVariableIsSet("FELTMARK_SAVE_PICTURES")) image.save(QStringLiteral("guides.png"));
    EXPECT_TRUE(Redder(image.pixel(At(0.5f, 0.25f))));         // the red's path
    EXPECT_GT(Off(image.pixel(At(-0.8f, 0.25f))), 60);          // the white's path on the cloth
    EXPECT_TRUE(Darker(image.pixel(At(-0.5f, -0.128f))));       // the cue's shadow
    EXPECT_TRUE(Bluer(image.pixel(At(-0.2f, -0.4f + 0.0003f * 400))));  // the trail
    EXPECT_EQ(image.pixel(At(0, -0.3f)), kCloth);
}

TEST_F(GuidePicture, AtMasterLevelOnlyTheShadowAndTrailsShow) {
    options.Level = 5;
    options.mode = 1;  // and no shot runs: no trails either
    const QImage image = Draw();
    EXPECT_EQ(image.pixel(At(0.5f, 0.25f)), kCloth);
    EXPECT_EQ(image.pixel(At(-0.8f, 0.25f)), kCloth);
    EXPECT_TRUE(Darker(image.pixel(At(-0.5f, -0.128f))));
    EXPECT_EQ(image.pixel(At(-0.2f, -0.4f + 0.0003f * 400)), kCloth);
}

TEST_F(GuidePicture, AJumpCastsItsShadowUnderTheRaisedPath) {
    LookFromTheSide();
    const QImage jump = Draw();
    if (qEnvironmentVariableIsSet("FELTMARK_SAVE_PICTURES")) jump.save(QStringLiteral("guides_side.png"));
    for (int k = 3; k <= 5; ++k) Guide(1).Points[static_cast<size_t>(k)].z = 0.001f;
    engine_test::UseClearedTarget(*engine, 256, 128, kCloth, targetTexture, target);
    const QImage flat = Draw();
    EXPECT_GT(DarkerPixels(jump), DarkerPixels(flat) + 20);
}

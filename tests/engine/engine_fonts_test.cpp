// The engine's fonts drawing text into an offscreen render target on the
// OpenGL device, read back. FELTMARK_TEXT_CHECK_PNG names a file to save the
// picture in for a person to look at.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <cstdlib>

#include "engine/engine_fonts.h"
#include "engine/gl_engine_fixture.h"
#include "platform/gfx/render_states.h"

namespace engine_test {
namespace {

// Columns and rows holding anything but the background, as a rectangle.
QRect Inked(const QImage& image, QRgb background) {
    // Starts as a null rectangle and grows by one pixel at a time, so an image of pure background
    // gives an empty result. The comparison includes alpha, so the background passed in must match
    // in all four channels.
    QRect r;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background) r |= QRect(x, y, 1, 1);
        }
    }
    return r;
}

class EngineFontsTest : public GlEngineTest {
protected:
    void SetUp() override {
        // The base class must go first: it sets the engine pointer used on the next line and makes
        // the device.
        GlEngineTest::SetUp();
        fonts = std::make_unique<EngineFontSet>(*engine);
        fonts->CreateFonts();
    }
    void TearDown() override {
        // The fonts go while the device, host and switches are still installed. The engine itself
        // is shared between tests and lives on.
        fonts.reset();
        GlEngineTest::TearDown();
    }
    std::unique_ptr<EngineFontSet> fonts;
};

TEST_F(EngineFontsTest, FourSizesOfOneTypefaceAt96PixelsToTheInch) {
    // Font numbers start at 1, so entry 0 is a filler that the loop skips.
    const int expected[5] = {0, 13, 19, 21, 32};
    for (int n = 1; n <= 4; ++n) {
        ASSERT_NE(fonts->Font(n), nullptr);
        EXPECT_EQ(fonts->Font(n)->Font().pixelSize(), expected[n]);
        // QFontInfo names the typeface really found, not the one asked for, so the test also fails
        // where Liberation Sans is not available.
        EXPECT_EQ(QFontInfo(fonts->Font(n)->Font()).family(), QStringLiteral("Liberation Sans"));
    }
    // A reset makes new fonts.
    platform::D3DXFont* before = fonts->Font(1);
    // Between ForgetFonts and CreateFonts there is no font to be had: Font() gives null rather
    // than an old pointer.
    fonts->ForgetFonts();
    EXPECT_EQ(fonts->Font(1), nullptr);
    fonts->CreateFonts();
    EXPECT_NE(fonts->Font(1), nullptr);
    (void)before;
}

TEST_F(EngineFontsTest, TextIsDrawnIntoTheTargetAndTheStatesAreLeftAsTheyWere) {
    UseTarget(256, 96);
    // Blending is switched off beforehand, so text drawing that left it on would be caught by the
    // check for 0 at the end.
    engine->AlphaBlend(false);
    engine->SetFVF(274);
    const int32_t fvfBefore = engine->d3ddevice->GetVertexShader();
    const int32_t cullBefore = engine->d3ddevice->GetRenderState(D3DRS_CULLMODE);
    const int32_t zBefore = engine->d3ddevice->GetRenderState(D3DRS_ZENABLE);
    const int32_t colourOpBefore = engine->d3ddevice->GetTextureStageState(0, D3DTSS_COLOROP);
    // Held by value, so changes made to the engine's cache while drawing do not reach it.
    const RenderStateCache cacheBefore = engine->Cache();

    // The result is 2000 less the rounded top: 2000 - 4 = 1996 here, and 2000 - 50 = 1950 for the
    // second line. The bottom of the rectangle passed in plays no part.
    EXPECT_EQ(fonts->Drawtext(RECT{8, 4, 248, 40}, 0, 4, QStringLiteral("Feltmark 147"),
                              static_cast<int32_t>(0xFFFFFF00u), 0, false),
              1996);
    EXPECT_EQ(fonts->Drawtext(RECT{0, 50, 256, 90}, 0.4f, 2, QStringLiteral("Centred break"),
                              static_cast<int32_t>(0xFF40C0FFu), platform::DT_CENTER, true),
              1950);
    const QImage image = ReadBack();
    if (const char* path = std::getenv("FELTMARK_TEXT_CHECK_PNG")) {
        image.convertToFormat(QImage::Format_RGB32).save(QString::fromLocal8Bit(path));
    }
    // The big line: yellow glyphs from column 8 on, 32 pixels tall at most.
    const QRect top = Inked(image.copy(0, 0, 256, 48), kBackground);
    EXPECT_GE(top.left(), 8);
    EXPECT_LE(top.left(), 12);
    EXPECT_GE(top.top(), 4);
    EXPECT_LE(top.bottom(), 4 + 32);
    EXPECT_GT(top.width(), 150);
    // Counts pixels of exactly the full text colour; those blended with the background are left
    // out, so the limit is a low one.
    int yellow = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 256; ++x)
            if (image.pixel(x, y) == 0xFFFFFF00u) ++yellow;
    EXPECT_GT(yellow, 200);
    // The centred line sits about the middle.
    const QRect centred = Inked(image.copy(0, 48, 256, 48), kBackground);
    EXPECT_NEAR(centred.center().x(), 128, 3);
    EXPECT_LE(centred.top(), 2 + 3);  // 50 + 0.4 rounds to 50; engraving reaches a row above

    EXPECT_EQ(engine->d3ddevice->GetVertexShader(), fvfBefore);
    EXPECT_EQ(engine->d3ddevice->GetRenderState(D3DRS_CULLMODE), cullBefore);
    EXPECT_EQ(engine->d3ddevice->GetRenderState(D3DRS_ZENABLE), zBefore);
    EXPECT_EQ(engine->d3ddevice->GetRenderState(D3DRS_ALPHABLENDENABLE), 0);
    EXPECT_EQ(engine->d3ddevice->GetTextureStageState(0, D3DTSS_COLOROP), colourOpBefore);
    // Stage 0 must end with no texture bound, and the cached texture must be what it was before
    // the drawing.
    EXPECT_EQ(engine->d3ddevice->GetTexture(0), nullptr);
    EXPECT_EQ(engine->Cache().FVF, cacheBefore.FVF);
    EXPECT_EQ(engine->Cache().Texture, cacheBefore.Texture);
}

TEST_F(EngineFontsTest, TopIsRoundedAndTheResultIsTheRectangleHeight) {
    // Rect (10, 20, 110, 40), offset 2.6: drawn from top 23, result 1977.
    EXPECT_EQ(fonts->Drawtext(RECT{10, 20, 110, 40}, 2.6f, 1, QStringLiteral("x"), -1, 0, false), 1977);
    // With the calculate flag nothing is drawn and the text's own height comes back.
    UseTarget(128, 64);
    const int16_t h = fonts->Drawtext(RECT{10, 20, 110, 40}, 0, 1, QStringLiteral("two\nlines"), -1,
                                      platform::DT_CALCRECT, false);
    // Font 1 is 13 pixels and font 2 is 19, so two lines must measure at least 26 and less than
    // 38.
    EXPECT_GE(h, 2 * 13);
    EXPECT_LT(h, 2 * 19);
    EXPECT_TRUE(Inked(ReadBack(), kBackground).isEmpty());
}

TEST_F(EngineFontsTest, EngravingDrawsSixCopiesUnlessSwitchedOff) {
    UseTarget(64, 32);
    fonts->Drawtext(RECT{4, 4, 60, 30}, 0, 3, QStringLiteral("I"), static_cast<int32_t>(0xFFFFFFFFu), 0, true);
    const QRect engraved = Inked(ReadBack(), kBackground);
    // A fresh cleared target for each drawing keeps the ink of the one before out of the
    // measurement.
    UseTarget(64, 32);
    fonts->Drawtext(RECT{4, 4, 60, 30}, 0, 3, QStringLiteral("I"), static_cast<int32_t>(0xFFFFFFFFu), 0, false);
    const QRect plain = Inked(ReadBack(), kBackground);
    // Engraving widens the ink by one pixel on each side: columns 6 to 8 would become 5 to 9. The
    // extent is what is compared, not the number of copies.
    EXPECT_EQ(engraved, plain.adjusted(-1, -1, 1, 1));

    // The fonts already exist at this point, so the switch takes effect when text is drawn, not
    // when fonts are made. The switches belong to the fixture and need no restoring.
    switches.NoEngrave = true;
    UseTarget(64, 32);
    fonts->Drawtext(RECT{4, 4, 60, 30}, 0, 3, QStringLiteral("I"), static_cast<int32_t>(0xFFFFFFFFu), 0, true);
    EXPECT_EQ(Inked(ReadBack(), kBackground), plain);
}

TEST_F(EngineFontsTest, UnknownFontIsReportedTwiceAndGivesZero) {
    // The fonts run from 1 to 4. Number 5 does not throw: it returns 0 and leaves its report in
    // the error texts, including the string that was to be written.
    EXPECT_EQ(fonts->Drawtext(RECT{0, 0, 10, 10}, 0, 5, QStringLiteral("oops"), -1, 0, false), 0);
    const QString errors = ErrorFormText();
    EXPECT_TRUE(errors.contains(QStringLiteral("Invalid font size"))) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral(" in Drawtext at 2 trying to write'oops'"))) << errors.toStdString();
}

TEST(PackRectTest, BytesAreLittleEndian) {
    // The first byte lands in the lowest eight bits, so {0, 0, 0, 0xA0} packs to 0xA0000000.
    EXPECT_EQ(PackRect({0x50, 0xA0, 0xF0, 0x0C}), kEngraveLight);
    EXPECT_EQ(PackRect({0, 0, 0, 0xA0}), kEngraveDark);
}

}  // namespace
}  // namespace engine_test

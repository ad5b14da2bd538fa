// Screen overlays drawn for real: where the power picture, words and digits
// land in pixels, and the power text's two render targets.
#include <gtest/gtest.h>

#include <QPainter>
#include <QWidget>
#include <limits>

#include "engine/cls_view.h"
#include "engine/pooled_gl_fixture.h"
#include "engine/screen_overlays.h"
#include "engine/vertex_arrays.h"
#include "platform/system/program_error.h"

namespace engine_test {
namespace {

// The smallest rectangle holding every pixel that is not the background.
QRect Drawn(const QImage& image, QRgb background) {
    // A null rectangle united with a pixel gives just that pixel, so no starting bounds are
    // needed. If nothing was drawn the result stays empty, which the tests check with isEmpty.
    QRect r;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background) r |= QRect(x, y, 1, 1);
        }
    }
    return r;
}

class ScreenOverlaysTest : public PooledGlTest {
protected:
    void SetUp() override {
        PooledGlTest::SetUp();
        // words.png: left half red, right half blue.
        QImage picture(256, 256, QImage::Format_ARGB32);
        picture.fill(0xFFFF0000);
        // The painter is a temporary that ends with this statement, so painting is finished before
        // the picture is saved.
        QPainter(&picture).fillRect(128, 0, 128, 256, QColor(0, 0, 255));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        folders.WriteProgramFile(QStringLiteral("pics/words.png"), bytes);
        pool->PoolTexture(kWords, 256, 256, 1);

        // The target and the view's widget share one size, so a fraction of the view converts
        // directly to target pixels: 0.25 across is 0.25 * 640 = 160.
        UseTarget(640, 300);
        pb.resize(640, 300);
        view.SetPB(&pb, &border);
    }

    const QString kWords = QStringLiteral("pics\\words.png");
    QWidget pb, border;
    ClsView view;
};

TEST_F(ScreenOverlaysTest, ShowWordPlacesTheSourceRectangleByFractionsOfTheView) {
    const struct {
        float xf, yf;
        int32_t sx, sy, sw, sh;
        QRect expected;
        QRgb colour;
    } cases[] = {
        {-1, 0.5f, 0, 0, 100, 20, QRect(270, 140, 100, 20), 0xFFFF0000},   // centred across
        {0.25f, 0.1f, 128, 64, 30, 10, QRect(160, 25, 30, 10), 0xFF0000FF},  // yf is the vertical centre
        {0.1f, 0.5f, 0, 0, 25, 5, QRect(64, 148, 25, 5), 0xFFFF0000},      // 147.5 rounds to 148
    };
    for (const auto& c : cases) {
        // Without a fresh clear the bounding box would also take in the words of earlier cases.
        engine->d3ddevice->Clear(0, nullptr, D3DCLEAR_TARGET, static_cast<int32_t>(kBackground), 1, 0);
        pool->SetTexture(kWords, true);
        ShowWord(*engine, view, c.xf, c.yf, c.sx, c.sy, c.sw, c.sh);
        const QImage image = ReadBack();
        EXPECT_EQ(Drawn(image, kBackground), c.expected) << c.xf << " " << c.yf;
        EXPECT_EQ(image.pixel(c.expected.center()), c.colour);
    }
}

TEST_F(ScreenOverlaysTest, ShowPerc2DrawsTheWholeTextureAsARoundedSquare) {
    ShowPerc2(*engine, *pool, Vec2{10.4f, 20.6f}, kWords, 64);
    const QImage image = ReadBack();
    // The corner is rounded, not cut off: 10.4 becomes 10 and 20.6 becomes 21. The size is used as
    // given.
    EXPECT_EQ(Drawn(image, kBackground), QRect(10, 21, 64, 64));
    EXPECT_EQ(image.pixel(12, 50), 0xFFFF0000u);  // the picture's left half
    EXPECT_EQ(image.pixel(72, 50), 0xFF0000FFu);  // and its right half
}

TEST_F(ScreenOverlaysTest, ShowDigitVerticesAreClearWhiteAndOverflowDrawsNothing) {
    const std::array<Vec2, 4> tc{Vec2{0.1f, 0.2f}, Vec2{0.3f, 0.2f}, Vec2{0.1f, 0.4f}, Vec2{0.3f, 0.4f}};
    ShowDigit(*engine, 5, 6, 20, 30, tc);
    const struct {
        float x, y;
        // The order is bottom right, bottom left, top right, top left, with the far edges at 5 +
        // 20 = 25 and 6 + 30 = 36. ShowDigit leaves its vertices in the shared TLTexVerts array,
        // where they can be read after the draw.
        Vec2 uv;
    } expected[4] = {{25, 36, tc[3]}, {5, 36, tc[2]}, {25, 6, tc[1]}, {5, 6, tc[0]}};
    for (int i = 0; i < 4; ++i) {
        const TLTexVertex& v = TLTexVerts[static_cast<size_t>(i)];
        EXPECT_EQ(v.x, expected[i].x) << i;
        EXPECT_EQ(v.y, expected[i].y) << i;
        EXPECT_EQ(v.u, expected[i].uv.x) << i;
        EXPECT_EQ(v.v, expected[i].uv.y) << i;
        // White with zero alpha.
        EXPECT_EQ(v.colour, 0x00FFFFFF) << i;
    }

    engine->d3ddevice->Clear(0, nullptr, D3DCLEAR_TARGET, static_cast<int32_t>(kBackground), 1, 0);
    int number = 0;
    try {
        // The right edge would be 2147483647 + 1, which does not fit in 32 bits. The error must
        // come before the draw, as the target is then expected to hold only background. number
        // starts at 0, so a call that throws nothing fails the check below.
        ShowDigit(*engine, std::numeric_limits<int32_t>::max(), 0, 1, 1, tc);
    } catch (const ProgramError& e) {
        number = e.Number();
    }
    EXPECT_EQ(number, 6);
    EXPECT_TRUE(Drawn(ReadBack(), kBackground).isEmpty());
}

TEST_F(ScreenOverlaysTest, MakePercTexDrawsShadowedTextIntoBothTargetsAndPutsTheTargetBack) {
    // Both targets must be in the pool before MakePercTex can draw into them.
    pool->PoolTexture(QStringLiteral("!perc"), 128, 128, 1);
    pool->PoolTexture(QStringLiteral("!percs"), 64, 64, 1);
    MakePercTex(*engine, *pool, *fonts, QStringLiteral("75%"));
    EXPECT_EQ(engine->d3ddevice->GetRenderTarget(), target);

    for (const QString& name : {QStringLiteral("!perc"), QStringLiteral("!percs")}) {
        const QImage image = PooledImage(name);
        int white = 0, shadow = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                white += p == 0xFFFFFFFF;
                // the translucent black copy below and right of the text
                shadow += qRed(p) < 40 && qAlpha(p) > 60 && qAlpha(p) < 255;
            }
        }
        EXPECT_GT(white, 10) << name.toStdString();
        EXPECT_GT(shadow, 5) << name.toStdString();
        // The far corner must be fully transparent, which shows that the text sits on a cleared
        // ground.
        EXPECT_EQ(image.pixel(image.width() - 1, image.height() - 1), 0u) << name.toStdString();
    }

    // Empty text still clears both targets, so nothing of the earlier "75%" may remain.
    MakePercTex(*engine, *pool, *fonts, QString());
    for (const QString& name : {QStringLiteral("!perc"), QStringLiteral("!percs")}) {
        EXPECT_TRUE(Drawn(PooledImage(name), 0).isEmpty()) << name.toStdString();
    }
}

}  // namespace
}  // namespace engine_test

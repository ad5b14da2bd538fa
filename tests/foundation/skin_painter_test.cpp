/*
 * Paints labels onto a form's surface and reads single pixels back. A label's back colour selects
 * how it is treated, its "tag" property holds the text to draw, and its own caption is emptied
 * once it has been painted. The surface is filled with one known colour beforehand, so a changed
 * pixel shows where something was drawn. Blending is tested on its own first, since shadows and
 * highlights are built from it.
 */
#include <QFontMetrics>
#include <QLabel>
#include <gtest/gtest.h>

#include "foundation/skin_painter.h"
#include "foundation/skinned_form.h"
#include "platform/system/clock.h"
#include "support/test_folders.h"

namespace {

// Halving these channels gives 20, 60, 30 and taking a fifth away gives 32, 96, 48, with no
// rounding in either case.
const QRgb kBackground = qRgb(40, 120, 60);

class SkinPainterTest : public ::testing::Test {
protected:
    // The clock goes in first because PressAnimation waits on it. The fill comes after show, since
    // resizing the surface would otherwise undo it.
    void SetUp() override {
        platform::SetClock(&clock);
        form.resize(320, 240);
        form.show();  // the surface follows the client area
        form.Surface().fill(kBackground);
    }
    void TearDown() override { platform::SetClock(nullptr); }

    // The caption differs from the tag, so a test can tell a painted label, whose caption is gone,
    // from one that was left alone. The form owns the label as its parent.
    QLabel* Label(const QString& tag, int32_t back, const QRect& geometry) {
        auto* label = new QLabel(QStringLiteral("caption"), &form);
        label->setGeometry(geometry);
        label->setProperty("tag", tag);
        SetBackColor(label, back);
        label->show();
        return label;
    }
    QRgb Pixel(int x, int y) const { return form.Surface().pixel(x, y); }
    // The rows of the surface that differ from the plain background.
    std::pair<int, int> PaintedRows() const {
        // One differing pixel settles a row, hence the break. Gaps between painted rows do not
        // matter, and an untouched surface gives {-1, -1}.
        int first = -1, last = -1;
        for (int y = 0; y < form.Surface().height(); ++y)
            for (int x = 0; x < form.Surface().width(); ++x)
                if (Pixel(x, y) != kBackground) {
                    if (first < 0) first = y;
                    last = y;
                    break;
                }
        return {first, last};
    }
    // The colour must match exactly, so blended edge pixels of a letter do not count. QRect's
    // bottom and right are the last pixels inside, hence the <= in both loops.
    bool HasPixel(const QRect& area, QRgb colour) const {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (Pixel(x, y) == colour) return true;
        return false;
    }

    TestFolders folders;  // a program folder without the skin pictures: plain colours stand in
    platform::FixedClock clock;
    SkinnedForm form;
};

// The result is a + (b - a) * factor, rounded and then held within 0 to 255. From 0 to 3 by 0.5 is
// 1.5, which goes to 2, and 0 to 5 gives 2.5, also 2. Factors outside 0 to 1 overshoot: 200
// towards 0 by 1.5 would be -100 and ends at 0.
TEST(BlendChannel, RoundsHalvesToEvenAndStaysAByte) {
    struct Case {
        uint8_t a, b;
        float factor;
        int expected;
    } cases[] = {
        {100, 200, 0.5f, 150}, {0, 255, 0.25f, 64},  {200, 0, 1.5f, 0},   {200, 255, 2.0f, 255},
        {0, 1, 0.5f, 0},       {0, 3, 0.5f, 2},      {0, 5, 0.5f, 2},     {255, 0, 0.5f, 128},
        {10, 10, 0.7f, 10},    {30, 0, 0.0f, 30},    {0, 200, -1.0f, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlendChannel(c.a, c.b, c.factor), c.expected)
            << int(c.a) << " " << int(c.b) << " " << c.factor;
}

TEST_F(SkinPainterTest, TintRectBlendsOnlyItsRectangleAndIgnoresPixelsOffTheSurface) {
    TintRect(form, 10, 20, 3, 2, 0.5f, 0, 0, 0);
    const QRgb half = qRgb(20, 60, 30);
    // The loops reach one pixel beyond the 3 x 2 rectangle on each side, to catch a tint that is
    // too wide or too high.
    for (int x = 9; x <= 13; ++x)
        for (int y = 19; y <= 22; ++y) {
            const bool inside = x >= 10 && x <= 12 && y >= 20 && y <= 21;
            EXPECT_EQ(Pixel(x, y), inside ? half : kBackground) << x << "," << y;
        }
    // Four pixels from -2 end at 1, so (0, 0) is tinted and (2, 2) is not. The second rectangle
    // sticks out at the opposite corner.
    TintRect(form, -2, -2, 4, 4, 1.0f, 255, 255, 255);
    TintRect(form, 318, 238, 5, 5, 1.0f, 255, 255, 255);
    EXPECT_EQ(Pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(Pixel(319, 239), qRgb(255, 255, 255));
    EXPECT_EQ(Pixel(2, 2), kBackground);
}

// A label that is skipped keeps its caption as well as leaving the surface unchanged. The second
// one has a button colour, so only being hidden holds it back.
TEST_F(SkinPainterTest, MagentaAndHiddenLabelsAreLeftAlone) {
    QLabel* magenta = Label(QStringLiteral("Tag"), kSkinLeftAlone, QRect(10, 10, 100, 25));
    QLabel* hidden = Label(QStringLiteral("Tag"), kSkinFixedButton, QRect(10, 60, 100, 25));
    hidden->hide();
    PaintForm(form, false);
    EXPECT_EQ(magenta->text(), QStringLiteral("caption"));
    EXPECT_EQ(hidden->text(), QStringLiteral("caption"));
    EXPECT_EQ(PaintedRows(), std::make_pair(-1, -1));
}

TEST_F(SkinPainterTest, BlueButtonsFitTheirTextRedButtonsKeepTheirWidth) {
    QLabel* blue = Label(QStringLiteral("OK"), kSkinFittedButton, QRect(10, 10, 200, 25));
    QLabel* red = Label(QStringLiteral("OK"), kSkinFixedButton, QRect(10, 60, 200, 25));
    PaintForm(form, false);
    // Measured against the surface, because text widths depend on the device that is drawn on.
    const int textWidth = QFontMetrics(blue->font(), &form.Surface()).size(Qt::TextSingleLine, "OK").width();
    EXPECT_EQ(blue->width(), textWidth + 15);
    EXPECT_EQ(red->width(), 200);
    EXPECT_EQ(blue->text(), QString());
    EXPECT_EQ(red->text(), QString());
    EXPECT_FALSE(blue->autoFillBackground());
}

TEST_F(SkinPainterTest, ButtonTextColourFollowsTheEnabledFlag) {
    // Large bold letters with upright strokes leave pixels in the pure text colour, which the
    // exact comparison in HasPixel needs.
    QFont big;
    big.setPixelSize(22);
    big.setBold(true);
    QLabel* enabled = Label(QStringLiteral("HIH"), kSkinFixedButton, QRect(10, 10, 120, 30));
    QLabel* disabled = Label(QStringLiteral("HIH"), kSkinFixedButton, QRect(10, 80, 120, 30));
    enabled->setFont(big);
    disabled->setFont(big);
    disabled->setEnabled(false);
    PaintForm(form, false);
    const QRgb light = qRgb(210, 210, 230), dark = qRgb(0, 0, 64);
    EXPECT_TRUE(HasPixel(enabled->geometry(), light));
    EXPECT_FALSE(HasPixel(enabled->geometry(), dark));
    EXPECT_TRUE(HasPixel(disabled->geometry(), dark));
    EXPECT_FALSE(HasPixel(disabled->geometry(), light));
    // The window's own text colour is back for the next label.
    EXPECT_EQ(form.TextColor, form.palette().color(QPalette::WindowText));
}

TEST_F(SkinPainterTest, ShadowsAndHighlightOfANormalButtonGoWhilePressedUntilTheNextPaint) {
    QLabel* button = Label(QString(), kSkinFixedButton, QRect(50, 50, 100, 24));
    // The face runs from column 49 to 150, one column beyond the label on either side. The shadow
    // therefore starts at 151 on the right and at row 74 below.
    const int right = 50 + 100, bottom = 50 + 24;
    const QRgb face = qRgb(28, 40, 96);  // the plain stand-in for the button picture
    const QRgb halfShade = qRgb(20, 60, 30), fifthShade = qRgb(32, 96, 48);
    PaintForm(form, false);
    EXPECT_EQ(Pixel(60, 60), face);
    EXPECT_EQ(Pixel(right, 60), face);      // the right end column
    EXPECT_EQ(Pixel(49, 60), face);         // the left end column
    EXPECT_EQ(Pixel(right + 1, 60), halfShade);
    EXPECT_EQ(Pixel(right + 2, 60), fifthShade);
    EXPECT_EQ(Pixel(60, bottom), halfShade);
    EXPECT_EQ(Pixel(60, bottom + 1), fifthShade);
    // In the last row of the label the right end column already shows shadow, not the face.
    EXPECT_EQ(Pixel(right, bottom - 1), halfShade);
    // The highlight: 0.25 towards white on a 2 x 2 square, its first pixel once more by 0.5.
    EXPECT_EQ(Pixel(51, 52), qRgb(85, 94, 136));
    // Red goes 28, 84.75 to 85, then 170. Green goes 40, 93.75 to 94, then 174.5 to the even 174.
    // Blue goes 96, 135.75 to 136, then 195.5 to 196.
    EXPECT_EQ(Pixel(50, 51), qRgb(170, 174, 196));

    PressAnimation(form, button);
    EXPECT_EQ(BorderStyle(button), 0);
    EXPECT_EQ(Pixel(right + 1, 60), face);  // the pressed face covered the shadow
    EXPECT_EQ(Pixel(50, 51), face);         // and no highlight was drawn
    // The time passes on the installed clock, so the animation costs the test no real waiting.
    EXPECT_DOUBLE_EQ(clock.MonotonicSeconds(), 1000.15);

    PaintForm(form, true);  // the background picture is missing: a plain colour stands in
    // Taken far from the button and its shadow. The expected shade is computed from it, as this
    // colour is not one the test chose.
    const QRgb plain = Pixel(5, 5);
    EXPECT_NE(plain, kBackground);
    EXPECT_EQ(Pixel(right + 1, 60), qRgb(BlendChannel(qRed(plain), 0, 0.5f), BlendChannel(qGreen(plain), 0, 0.5f),
                                         BlendChannel(qBlue(plain), 0, 0.5f)));
}

// An ordinary label starts at its top edge, row 100, while kSkinTextAbove moves the text up so
// that its given lines end above that row. The upper bound on the first row leaves half a line,
// because letters do not begin in the topmost row of their line.
TEST_F(SkinPainterTest, TextLabelsAreDrawnAtOrAboveTheirPlace) {
    const QFontMetrics metrics(form.font(), &form.Surface());
    const int line = metrics.height();
    struct Case {
        int32_t back;
        QString tag;
        int firstRowAtLeast, lastRowBelow;
    } cases[] = {
        {0x000000, QStringLiteral("Hello"), 100, 100 + line},
        {kSkinTextAbove, QStringLiteral("Hello"), 100 - line - 2, 100},
        {kSkinTextAbove, QStringLiteral("Hello]there").replace(']', QStringLiteral("\r\n")), 100 - 2 * line - 1, 100},
        // Wrapped text runs on downwards as far as it needs.
        {kSkinTextAbove, QStringLiteral("A text far wider than its label"), 100 - 2 * line - 1, 240},
    };
    for (const Case& c : cases) {
        // Each case needs a clean surface, since PaintedRows cannot tell one label's pixels from
        // another's.
        form.Surface().fill(kBackground);
        QLabel* label = Label(c.tag, c.back, QRect(20, 100, 120, 20));
        PaintControl(form, label, true);
        const auto [first, last] = PaintedRows();
        EXPECT_GE(first, c.firstRowAtLeast) << c.tag.toStdString();
        EXPECT_LT(first, c.firstRowAtLeast + line / 2) << c.tag.toStdString();
        EXPECT_LT(last, c.lastRowBelow) << c.tag.toStdString();
        EXPECT_EQ(label->text(), QString());
        delete label;
    }
}

TEST_F(SkinPainterTest, ALabelWithoutATagIsEmptiedAndDrawsNothing) {
    // Built by hand because the Label helper would set the tag that has to be absent here.
    auto* label = new QLabel(QStringLiteral("Never translated"), &form);
    label->setGeometry(20, 20, 200, 30);
    label->show();
    PaintForm(form, false);
    EXPECT_EQ(label->text(), QString());
    EXPECT_EQ(PaintedRows(), std::make_pair(-1, -1));
}

}  // namespace

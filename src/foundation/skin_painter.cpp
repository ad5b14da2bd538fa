/*
 * Draws a dialog's labels as text or picture buttons into the window's own image and leaves the
 * label widgets blank. PaintForm lays the background and sends each label through PaintControl,
 * which drops hidden and left-alone ones before PaintLabel draws. A press is a BorderStyle of 1
 * that a single button paint uses up. Buttons overwrite the form's TextColor, so PaintForm saves
 * it, sets it again before each label and restores it at the end.
 */
#include "foundation/skin_painter.h"

#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <cmath>

#include "foundation/foundation_state.h"
#include "foundation/skinned_form.h"
#include "platform/system/clock.h"
#include "platform/system/file_paths.h"

namespace {

// Stand-ins for a missing background or button picture.
const QColor kPlainBackground(18, 70, 38);
const QColor kPlainButton(28, 40, 96);

const QColor kButtonText(210, 210, 230);
const QColor kDisabledButtonText(0, 0, 64);

// A picture of the program folder, read once; a null image when it is missing.
const QImage& SkinPicture(const QString& name) {
    // A picture that fails to load is kept as a null image too and is not tried again. Use the
    // returned reference before loading another picture, as an insert may move the entries.
    static QHash<QString, QImage> loaded;
    const QString path = platform::FindFile(Shared().ProgramFolder + name);
    auto found = loaded.find(path);
    if (found == loaded.end()) found = loaded.insert(path, QImage(path).convertToFormat(QImage::Format_RGB32));
    return found.value();
}

// The picture (or the part of it in source) stretched smoothly over target;
// the plain colour where the picture is missing.
void StretchPicture(QPainter& painter, const QImage& picture, const QRect& source, const QRect& target,
                    const QColor& plain) {
    if (target.width() <= 0 || target.height() <= 0) return;
    if (picture.isNull() || source.width() <= 0 || source.height() <= 0) {
        painter.fillRect(target, plain);
        return;
    }
    // Averaging scaled copy: squeezing a whole face into one column must blend its colours.
    painter.drawImage(target.topLeft(), picture.copy(source).scaled(target.size(), Qt::IgnoreAspectRatio,
                                                                     Qt::SmoothTransformation));
}

int TextAlignment(const QLabel* label) {
    const Qt::Alignment a = label->alignment();
    if (a & Qt::AlignHCenter) return Qt::AlignHCenter;
    if (a & Qt::AlignRight) return Qt::AlignRight;
    return Qt::AlignLeft;
}

void PaintLabel(SkinnedForm& form, QLabel* label, bool state) {
    const QPoint at = label->mapTo(&form, QPoint(0, 0));
    const int Left = at.x();
    const int Top = at.y();
    int Width = label->width();
    const int Height = label->height();
    const int32_t back = BackColor(label);

    // Read from the tag, since the caption is emptied below and could not serve a second paint.
    QString text = label->property("tag").toString();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));

    // The text rectangle reaches far below the label: word-wrapped text may run on.
    int top = Top;
    int right = Left + Width;
    int format = Qt::TextWordWrap | Qt::AlignTop | TextAlignment(label);

    const QFontMetrics metrics(label->font(), &form.Surface());
    const QSize whole = metrics.size(Qt::TextSingleLine, text);
    const int cx = whole.width();
    const int cy = whole.height();

    if (back == kSkinTextAbove) {
        // With Top 100 and a line height of 16 the text starts at 67, or at 82 in the one-line
        // case.
        if (text.contains(QLatin1Char('\n')) || cx > Width) {
            top = Top - 2 * cy - 1;  // room for two lines
        } else {
            top = Top - metrics.height() - 2;  // one line: its first character's height
        }
    }
    if (back == kSkinFittedButton) {
        // A text 60 wide gives a button 75 wide; the widget is resized too, so its mouse area
        // matches the face.
        Width = cx + 15;
        label->resize(Width, Height);
    }

    int off = 0;
    if (back == kSkinFittedButton || back == kSkinFixedButton) {
        // Taken before the style is reset below, because the text needs the same shift as the
        // face.
        off = BorderStyle(label) != 0 ? 2 : 0;
        const QImage& face = SkinPicture(QStringLiteral("pics\\skin_btn.png"));
        {
            // The braces end this painter before TintRect writes pixels directly and the text
            // painter opens on the same image.
            QPainter painter(&form.Surface());
            StretchPicture(painter, face, face.rect(), QRect(Left + off, Top + off, Width, Height), kPlainButton);
            // The rounded ends: the face without its last two rows squeezed into one column each side.
            const QRect sides(0, 0, face.width(), face.height() - 2);
            StretchPicture(painter, face, sides, QRect(Left + off - 1, Top + off + 1, 1, Height - 2), kPlainButton);
            StretchPicture(painter, face, sides, QRect(Left + Width + off, Top + off + 1, 1, Height - 2),
                           kPlainButton);
        }
        if (BorderStyle(label) == 0 && state) {
            const auto s = [](int v) { return static_cast<int16_t>(v); };
            // For a label at (10, 20) sized 75 x 25 the darker lines are row 45 and column 86,
            // just outside the face and its side column; row 46 and column 87 are fainter. The
            // last two calls fill the corner.
            TintRect(form, s(Left + 1), s(Top + Height), s(Width), 1, 0.5f, 0, 0, 0);
            TintRect(form, s(Left + 2), s(Top + Height + 1), s(Width - 1), 1, 0.2f, 0, 0, 0);
            TintRect(form, s(Left + Width + 1), s(Top + 1), 1, s(Height - 1), 0.5f, 0, 0, 0);
            TintRect(form, s(Left + Width + 2), s(Top + 2), 1, s(Height - 2), 0.2f, 0, 0, 0);
            TintRect(form, s(Left + Width), s(Top + Height - 1), 1, 1, 0.5f, 0, 0, 0);
            TintRect(form, s(Left + Width + 1), s(Top + Height), 1, 1, 0.2f, 0, 0, 0);
        }
        // The press mark lasts for one paint; PressAnimation relies on this.
        SetBorderStyle(label, 0);
        if (state) {
            const auto x = static_cast<int16_t>(Left + off);
            const auto y = static_cast<int16_t>(Top + 1 + off);
            // The top left pixel is lightened twice: a channel of 40 becomes 94, then 174.
            TintRect(form, x, y, 2, 2, 0.25f, 255, 255, 255);
            TintRect(form, x, y, 1, 1, 0.5f, 255, 255, 255);
        }
        label->setAutoFillBackground(false);
        format = Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine;
        top = Top + 3;
        right = Left + Width;
        form.TextColor = label->isEnabled() ? kButtonText : kDisabledButtonText;
    }

    // The widget lies over the painted surface and would draw its own caption on top.
    label->setText(QString());

    const QRect rect(Left + off, top + off, right - Left, 10000);
    QPainter painter(&form.Surface());
    painter.setFont(label->font());
    painter.setPen(form.TextColor);
    painter.drawText(rect, format, text);
}

}  // namespace

int32_t BackColor(const QWidget* label) {
    const QVariant v = label->property("BackColor");
    // A colour stored as unsigned 0x8000000F wraps to the same negative number as
    // kDefaultLabelBackColor.
    return v.isValid() ? static_cast<int32_t>(v.toLongLong()) : kDefaultLabelBackColor;
}

void SetBackColor(QWidget* label, int32_t colour) { label->setProperty("BackColor", colour); }

int BorderStyle(const QWidget* label) { return label->property("BorderStyle").toInt(); }

void SetBorderStyle(QWidget* label, int style) { label->setProperty("BorderStyle", style); }

void PaintForm(SkinnedForm& form, bool paintBackground) {
    if (paintBackground) {
        QPainter painter(&form.Surface());
        const QImage& bg = SkinPicture(QStringLiteral("pics\\skin_bg.png"));
        StretchPicture(painter, bg, bg.rect(), form.Surface().rect(), kPlainBackground);
    }
    const QColor textColor = form.TextColor;
    for (QWidget* control : form.findChildren<QWidget*>()) {
        form.TextColor = textColor;
        if (qobject_cast<QLabel*>(control)) PaintControl(form, control, true);
    }
    form.TextColor = textColor;
    form.update();
}

void PaintControl(SkinnedForm& form, QWidget* control, bool state) {
    auto* label = qobject_cast<QLabel*>(control);
    // isVisibleTo counts a label as visible even before the form itself is shown, so a form can be
    // painted first.
    if (label && label->isVisibleTo(&form) && BackColor(label) != kSkinLeftAlone) PaintLabel(form, label, state);
    form.update();
}

void PressAnimation(SkinnedForm& form, QWidget* control, int /*unused*/) {
    SetBorderStyle(control, 1);
    PaintControl(form, control, false);
    // repaint draws at once, where update would only queue the drawing and the pressed look could
    // be missed.
    form.repaint();
    platform::TheClock().SleepMs(150);
    // A button's style is back at 0 now, so its face returns to its place, still without shadows.
    PaintControl(form, control, false);
    form.repaint();
}

void TintRect(SkinnedForm& form, int16_t x, int16_t y, int16_t w, int16_t h, float factor, uint8_t r, uint8_t g,
              uint8_t b) {
    QImage& surface = form.Surface();
    for (int px = x; px <= x + w - 1; ++px) {
        for (int py = y; py <= y + h - 1; ++py) {
            if (!surface.valid(px, py)) continue;
            // Blends with what is already there, so tinting twice goes further: 200 towards black
            // at 0.5 gives 100, then 50.
            const QRgb c = surface.pixel(px, py);
            surface.setPixel(px, py, qRgb(BlendChannel(static_cast<uint8_t>(qRed(c)), r, factor),
                                          BlendChannel(static_cast<uint8_t>(qGreen(c)), g, factor),
                                          BlendChannel(static_cast<uint8_t>(qBlue(c)), b, factor)));
        }
    }
}

uint8_t BlendChannel(uint8_t a, uint8_t b, float factor) {
    const float v = static_cast<float>(a) + static_cast<float>(b - a) * factor;
    const float whole = std::nearbyint(v);  // the default rounding: a half to the even neighbour
    if (whole < 0) return 0;
    // A factor above 1 can overshoot: 100 towards 200 at 2 gives 300, kept at 255.
    if (whole > 255) return 255;
    return static_cast<uint8_t>(whole);
}

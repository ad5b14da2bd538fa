#pragma once
// The skin painter. The program's dialogs carry plain labels instead of
// standard buttons; the painter draws each label onto its window's surface
// in the role its back colour gives it, with the background picture and the
// button-face picture of the program folder (pics\skin_bg.png and
// pics\skin_btn.png; a plain colour stands in for a missing one):
//
//   back colour (Long, blue-green-red)  role
//   &HFF00FF magenta                    left alone, not drawn
//   &H00FF00 green                      word-wrapped text drawn above the label
//   &HFF0000 blue                       skinned button fitted to its text
//   &H0000FF red                        skinned button of fixed size
//   any other                           word-wrapped text at the label
//
// A label's properties: "BackColor" (the Long above), "BorderStyle" (1 marks a
// pressed button), its alignment (left, right or centre) and enabled flag, and
// "tag", the text the painter draws (TranslateForm puts the translated caption
// there). Once painted, a label's caption is empty.
#include <QString>
#include <cstdint>

class QLabel;
class QWidget;
class SkinnedForm;

constexpr int32_t kSkinLeftAlone = 0xFF00FF;
constexpr int32_t kSkinTextAbove = 0x00FF00;
constexpr int32_t kSkinFittedButton = 0xFF0000;
constexpr int32_t kSkinFixedButton = 0x0000FF;
// A label's back colour when none was given (the system's button face).
constexpr int32_t kDefaultLabelBackColor = static_cast<int32_t>(0x8000000F);

int32_t BackColor(const QWidget* label);
void SetBackColor(QWidget* label, int32_t colour);
int BorderStyle(const QWidget* label);
void SetBorderStyle(QWidget* label, int style);

// Paints a whole window: with paintBackground the background picture is
// stretched over it first; then every label is painted as a normal one.
void PaintForm(SkinnedForm& form, bool paintBackground);

// Paints one label onto the window's surface; state adds the shadows and the
// highlight of a normal button. Anything that is not a visible label (or is a
// magenta one) is only refreshed.
void PaintControl(SkinnedForm& form, QWidget* control, bool state);

// The pressed look of a skinned button, shown for 150 ms. The third argument
// is not used.
void PressAnimation(SkinnedForm& form, QWidget* control, int unused = 0);

// Blends every pixel of the rectangle (x, y, w, h) towards the colour (r, g, b)
// by factor. Pixels outside the surface are left alone.
void TintRect(SkinnedForm& form, int16_t x, int16_t y, int16_t w, int16_t h, float factor, uint8_t r,
              uint8_t g, uint8_t b);

// a + (b - a) * factor rounded to the nearest whole number (a half to the even
// one) and kept within 0..255.
uint8_t BlendChannel(uint8_t a, uint8_t b, float factor);

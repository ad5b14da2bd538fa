/*
 * Makes the engine's fonts for the current device and draws plain or engraved text with them. The
 * constructor registers the set with the engine and the destructor removes it, so the engine must
 * outlive the set. CreateFonts needs the device; after ForgetFonts the slots are empty, and
 * Drawtext reports an error and gives 0 until CreateFonts has run again.
 */
#include "engine/engine_fonts.h"

#include <QFont>
#include <QStringList>
#include <cmath>

#include "engine/cls_d3d_engine.h"
#include "engine/device_switches.h"
#include "foundation/log.h"
#include "platform/system/program_error.h"

namespace {

// Entry 0 is a filler, so that font numbers 1 to 4 index the array directly.
constexpr int kFontPoints[5] = {0, 10, 14, 16, 24};
constexpr int32_t kTextBottom = 2000;

// The standard font description: "arial" at size points.
QFont Description(int points) {
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(EngineFontSet::PixelSize(points));
    font.setBold(false);
    font.setItalic(false);
    return font;
}

}  // namespace

// The bytes {1, 2, 3, 4} give 0x04030201. Shifting as unsigned keeps a top byte of 128 or more out
// of signed overflow.
int32_t PackRect(const std::array<uint8_t, 4>& value) {
    return static_cast<int32_t>(static_cast<uint32_t>(value[0]) | (static_cast<uint32_t>(value[1]) << 8) |
                                (static_cast<uint32_t>(value[2]) << 16) |
                                (static_cast<uint32_t>(value[3]) << 24));
}

EngineFontSet::EngineFontSet(ClsD3dEngine& engine) : engine_(engine) { engine_.SetFonts(this); }

EngineFontSet::~EngineFontSet() { engine_.SetFonts(nullptr); }

int EngineFontSet::PixelSize(int points) { return static_cast<int>(std::lround(points * 96.0 / 72.0)); }

void EngineFontSet::ForgetFonts() {
    for (auto& f : fonts_) f.reset();
}

void EngineFontSet::CreateFonts() {
    if (fonts_[1]) return;
    if (!engine_.d3ddevice) RaiseError(QStringLiteral("Object variable or With block variable not set"), 91);
    for (int n = 1; n <= 4; ++n) {
        fonts_[n] = platform::D3DXCreateFont(*engine_.d3ddevice, Description(kFontPoints[n]));
    }
}

platform::D3DXFont* EngineFontSet::Font(int32_t n) const {
    return n >= 1 && n <= 4 ? fonts_[n].get() : nullptr;
}

int16_t EngineFontSet::Drawtext(const RECT& rect, float offset, int32_t font, const QString& text,
                                int32_t colour, int32_t format, bool engraved) {
    // The stage reached, written to the log when something throws: 2 is the font lookup, 3 the
    // engraving, 4 the main text.
    int step = 1;
    try {
        RECT r;
        r.Left = rect.Left;
        // Halves go to the even row in the default rounding mode: 10.5 becomes 10 and 11.5 becomes
        // 12.
        r.Top = static_cast<int32_t>(std::nearbyint(static_cast<float>(rect.Top) + offset));
        r.Right = rect.Right;
        r.Bottom = kTextBottom;

        step = 2;
        platform::D3DXFont* f = nullptr;
        if (font >= 1 && font <= 4) {
            f = fonts_[font].get();
        } else {
            // f stays null here, so the check below raises error 91 and the call ends in the catch
            // block.
            ReportError(QStringLiteral("Invalid font size"), false);
        }
        if (!f) RaiseError(QStringLiteral("Object variable or With block variable not set"), 91);

        step = 3;
        if (engraved && !Switches().NoEngrave) {
            // Each copy overwrites the corner of r, so the start is kept here and put back before
            // the main text, which is drawn last to lie on top.
            const int32_t left = r.Left, top = r.Top;
            auto copy = [&](int32_t dx, int32_t dy, int32_t c) {
                r.Left = left + dx;
                r.Top = top + dy;
                f->DrawText(text, r, format, c);
            };
            copy(0, 1, kEngraveLight);
            copy(1, 1, kEngraveLight);
            copy(1, 0, kEngraveLight);
            copy(0, -1, kEngraveDark);
            copy(-1, -1, kEngraveDark);
            copy(-1, 0, kEngraveDark);
            r.Left = left;
            r.Top = top;
        }

        step = 4;
        f->DrawText(text, r, format, colour);

        step = 5;
        // Read after drawing, since DT_CALCRECT changes r. Without it a top of 100 gives 1900.
        return static_cast<int16_t>(r.Bottom - r.Top);
    } catch (...) {
        const ProgramError e = AsProgramError(std::current_exception());
        ReportError(e.Description() + QStringLiteral(" in Drawtext at ") + QString::number(step) +
                        QStringLiteral(" trying to write'") + text + QStringLiteral("'"),
                    true);
        return 0;
    }
}

#pragma once
// The engine's four fonts and its text drawing. One typeface, "arial"
// (matched here by the metric-compatible Liberation Sans when Arial itself
// is not installed), in 10, 14, 16 and 24 points, made for each device at
// 96 pixels to the inch whatever the display's: 13, 19, 21 and 32 pixels.
// Qt's fonts are Unicode, so the language's character set needs nothing
// more. The set installs itself on the engine it is made for and takes
// itself off again when it goes.
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

#include "engine/engine_parts.h"
#include "platform/gfx/d3dx_font.h"
#include "platform/gfx/device_records.h"

class ClsD3dEngine;

// Engraving: a light copy below and right, a dark copy above and left.
constexpr int32_t kEngraveLight = 0x0CF0A050;                      // alpha 12, 240, 160, 80
constexpr int32_t kEngraveDark = static_cast<int32_t>(0xA0000000);  // alpha 160, black

// The 32-bit value whose little-endian bytes are the four given bytes.
int32_t PackRect(const std::array<uint8_t, 4>& value);

class EngineFontSet : public EngineFonts {
public:
    explicit EngineFontSet(ClsD3dEngine& engine);
    ~EngineFontSet() override;
    EngineFontSet(const EngineFontSet&) = delete;
    EngineFontSet& operator=(const EngineFontSet&) = delete;

    void ForgetFonts() override;
    // Makes fonts 1 to 4 on the engine's device unless font 1 exists.
    void CreateFonts() override;

    // Draws text into the current render target from rect's top (plus
    // offset, rounded) down to row 2000, engraved unless NoEngrave is set.
    // The height of the text rectangle: 2000 minus its top, or the
    // calculated height with DT_CALCRECT. A failure is reported and gives 0.
    int16_t Drawtext(const RECT& rect, float offset, int32_t font, const QString& text,
                     int32_t colour, int32_t format, bool engraved);

    // Font 1 to 4; nothing before CreateFonts or for another number.
    platform::D3DXFont* Font(int32_t n) const;

    // Pixel height of a size in points at 96 pixels to the inch.
    static int PixelSize(int points);

private:
    ClsD3dEngine& engine_;
    std::array<std::unique_ptr<platform::D3DXFont>, 5> fonts_;  // 1 to 4
};

#pragma once
// Text drawn into the device's current render target, as the texture
// library's font objects drew it: a typeface at a pixel size, text laid out
// in a rectangle by the DT_ format flags, in one ARGB colour. Glyphs are
// rasterised by Qt (QPainter/QFont, antialiased) into a texture of white
// texels whose alpha is the glyph coverage; the texture is drawn as one
// pre-transformed quad modulated by the colour, blended over the target.
// Drawing leaves every device state it touches as it found it.
#include <QFont>
#include <QHash>
#include <QRect>
#include <QString>
#include <cstdint>
#include <memory>

#include "platform/gfx/device_records.h"

namespace platform {

class Direct3DDevice;
class Texture;

// Text format flags.
constexpr int32_t DT_TOP = 0x0;
constexpr int32_t DT_LEFT = 0x0;
constexpr int32_t DT_CENTER = 0x1;
constexpr int32_t DT_RIGHT = 0x2;
constexpr int32_t DT_VCENTER = 0x4;
constexpr int32_t DT_BOTTOM = 0x8;
constexpr int32_t DT_WORDBREAK = 0x10;
constexpr int32_t DT_SINGLELINE = 0x20;
constexpr int32_t DT_EXPANDTABS = 0x40;
constexpr int32_t DT_NOCLIP = 0x100;
constexpr int32_t DT_CALCRECT = 0x400;

class D3DXFont {
public:
    // font: the typeface and its pixel size.
    D3DXFont(Direct3DDevice& device, const QFont& font);
    ~D3DXFont();
    D3DXFont(const D3DXFont&) = delete;
    D3DXFont& operator=(const D3DXFont&) = delete;

    // Lays the text out in rect and draws it (clipped to rect unless
    // DT_NOCLIP). With DT_CALCRECT nothing is drawn: rect's Bottom (and,
    // without DT_WORDBREAK, its Right) move to the text's extent. Returns the
    // height of the text.
    int32_t DrawText(const QString& text, RECT& rect, int32_t format, int32_t colour);

    const QFont& Font() const { return font_; }

private:
    // White glyphs laid out in a rectangle of the given size: where the text
    // lies relative to its top left corner, the part drawn, and its texture
    // (nothing when no part is drawn).
    struct Rendered {
        QRect text;
        QRect drawn;
        std::shared_ptr<Texture> texture;
    };
    const Rendered& Render(const QString& text, int32_t format, int width, int height);
    void DrawQuad(const Rendered& r, const RECT& rect, int32_t colour);

    Direct3DDevice& device_;
    QFont font_;
    QHash<QString, Rendered> rendered_;  // recently drawn texts
};

// A font on the device.
std::unique_ptr<D3DXFont> D3DXCreateFont(Direct3DDevice& device, const QFont& font);

}  // namespace platform

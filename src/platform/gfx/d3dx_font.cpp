/*
 * Draws text by painting it once in white into a texture and then drawing that texture as one quad
 * tinted with the asked colour. DrawText either measures or draws. For drawing, Render paints the
 * text or finds it already painted, and DrawQuad places it while SavedStates holds the device's
 * earlier states. Colour and position enter only with the quad's vertices, so one painted texture
 * serves the same text in another colour or place.
 */
#include "platform/gfx/d3dx_font.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <array>
#include <utility>
#include <vector>

#include "platform/gfx/gfx_device.h"
#include "platform/gfx/render_states.h"
#include "platform/gfx/vertex_formats.h"

namespace platform {

namespace {

// Once the store holds this many texts it is emptied whole before the next is added, so text that
// keeps changing cannot make it grow without bound.
constexpr int kRememberedTexts = 256;
constexpr int32_t kQuadFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr int32_t D3DBLENDOP_ADD = 1;

// The fields follow the order kQuadFvf implies: 16 bytes of position, 4 of colour and 8 of texture
// coordinates. x and y are already screen pixels, so no transform applies.
struct QuadVertex {
    float x, y, z, rhw;
    int32_t colour;
    float u, v;
};
static_assert(sizeof(QuadVertex) == 28, "QuadVertex must stay 28 bytes with no gaps");

// The states the text drawing sets, with the values it sets them to.
constexpr std::pair<int32_t, int32_t> kRenderStates[] = {
    {D3DRS_ALPHABLENDENABLE, 1},
    {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
    {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
    {D3DRS_BLENDOP, D3DBLENDOP_ADD},
    {D3DRS_ALPHATESTENABLE, 0},
    {D3DRS_ZENABLE, 0},
    {D3DRS_ZWRITEENABLE, 0},
    {D3DRS_CULLMODE, D3DCULL_NONE},
    {D3DRS_FILLMODE, D3DFILL_SOLID},
    {D3DRS_FOGENABLE, 0},
    {D3DRS_LIGHTING, 0},
    {D3DRS_CLIPPLANEENABLE, 0},
    {D3DRS_COLORWRITEENABLE, D3DCOLORWRITEENABLE_RED | D3DCOLORWRITEENABLE_GREEN |
                                 D3DCOLORWRITEENABLE_BLUE | D3DCOLORWRITEENABLE_ALPHA},
};
// Modulating multiplies the white glyph texel by the vertex colour, so that colour tints the text
// and its alpha scales the glyph's coverage. Point filtering keeps the texels unblended.
constexpr std::pair<int32_t, int32_t> kStageStates[] = {
    {D3DTSS_COLOROP, D3DTOP_MODULATE},   {D3DTSS_COLORARG1, D3DTA_TEXTURE},
    {D3DTSS_COLORARG2, D3DTA_DIFFUSE},   {D3DTSS_ALPHAOP, D3DTOP_MODULATE},
    {D3DTSS_ALPHAARG1, D3DTA_TEXTURE},   {D3DTSS_ALPHAARG2, D3DTA_DIFFUSE},
    {D3DTSS_MAGFILTER, D3DTEXF_POINT},   {D3DTSS_MINFILTER, D3DTEXF_POINT},
    {D3DTSS_MIPFILTER, D3DTEXF_NONE},    {D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP},
    {D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP}, {D3DTSS_TEXCOORDINDEX, 0},
    {D3DTSS_TEXTURETRANSFORMFLAGS, 0},
};

// Sets the text drawing's states and puts back what was there before,
// however the drawing ends.
class SavedStates {
public:
    explicit SavedStates(Direct3DDevice& device) : device_(device) {
        for (auto [state, value] : kRenderStates) {
            renderStates_.push_back(device_.GetRenderState(state));
            device_.SetRenderState(state, value);
        }
        for (auto [type, value] : kStageStates) {
            stageStates_.push_back(device_.GetTextureStageState(0, type));
            device_.SetTextureStageState(0, type, value);
        }
        fvf_ = device_.GetVertexShader();
        texture_ = device_.GetTexture(0);
        device_.SetVertexShader(kQuadFvf);
    }
    // Walks both tables in the order the constructor did, so that each saved value goes back to
    // the state it came from.
    ~SavedStates() {
        size_t i = 0;
        for (auto [state, value] : kRenderStates) device_.SetRenderState(state, renderStates_[i++]);
        i = 0;
        for (auto [type, value] : kStageStates) device_.SetTextureStageState(0, type, stageStates_[i++]);
        device_.SetVertexShader(fvf_);
        device_.SetTexture(0, texture_);
    }
    SavedStates(const SavedStates&) = delete;
    SavedStates& operator=(const SavedStates&) = delete;

private:
    Direct3DDevice& device_;
    std::vector<int32_t> renderStates_;
    std::vector<int32_t> stageStates_;
    int32_t fvf_ = 0;
    std::shared_ptr<Texture> texture_;
};

// When flags conflict, DT_CENTER wins over DT_RIGHT and DT_VCENTER over DT_BOTTOM.
int QtFlags(int32_t format) {
    int flags = Qt::AlignLeft;
    if (format & DT_CENTER) flags = Qt::AlignHCenter;
    else if (format & DT_RIGHT) flags = Qt::AlignRight;
    // Vertical placement applies to a single line only.
    if ((format & DT_SINGLELINE) && (format & DT_VCENTER)) flags |= Qt::AlignVCenter;
    else if ((format & DT_SINGLELINE) && (format & DT_BOTTOM)) flags |= Qt::AlignBottom;
    else flags |= Qt::AlignTop;
    if (format & DT_SINGLELINE) flags |= Qt::TextSingleLine;
    if (format & DT_WORDBREAK) flags |= Qt::TextWordWrap;
    if (format & DT_EXPANDTABS) flags |= Qt::TextExpandTabs;
    return flags;
}

}  // namespace

D3DXFont::D3DXFont(Direct3DDevice& device, const QFont& font) : device_(device), font_(font) {}

D3DXFont::~D3DXFont() = default;

// The result refers into the store, so it must be used before the next call, which may empty it.
const D3DXFont::Rendered& D3DXFont::Render(const QString& text, int32_t format, int width,
                                           int height) {
    // The text comes last, after three numbers parted by spaces, so no text can make two different
    // requests share a key.
    const QString key = QString::number(format) + QLatin1Char(' ') + QString::number(width) +
                        QLatin1Char(' ') + QString::number(height) + QLatin1Char(' ') + text;
    auto found = rendered_.constFind(key);
    if (found != rendered_.constEnd()) return *found;
    if (rendered_.size() >= kRememberedTexts) rendered_.clear();

    const QRect box(0, 0, width, height);
    const int flags = QtFlags(format);
    Rendered r;
    r.text = QFontMetrics(font_).boundingRect(box, flags, text);
    // Without DT_NOCLIP the texture is cut to the part inside the box. An empty area leaves the
    // texture null, and DrawText then draws nothing.
    const QRect area = (format & DT_NOCLIP) ? r.text : r.text.intersected(box);
    if (!area.isEmpty()) {
        QImage glyphs(area.size(), QImage::Format_ARGB32_Premultiplied);
        glyphs.fill(Qt::transparent);
        {
            QPainter painter(&glyphs);
            painter.setRenderHint(QPainter::TextAntialiasing, true);
            painter.setFont(font_);
            painter.setPen(Qt::white);
            // Brings the area's corner to the image's origin: with an area starting at (40, 6), a
            // point at (45, 10) is painted at (5, 4).
            painter.translate(-area.topLeft());
            painter.drawText(box, flags, text);
        }
        r.texture = device_.CreateTexture(area.width(), area.height(), 1, 0, D3DFMT_A8R8G8B8,
                                          D3DPOOL_MANAGED);
        // The conversion undoes the premultiplied alpha, because the blend multiplies by source
        // alpha itself; otherwise the soft glyph edges would come out too dark.
        r.texture->UpdateLevel(0, glyphs.convertToFormat(QImage::Format_ARGB32));
        r.drawn = area;
    }
    return *rendered_.insert(key, r);
}

void D3DXFont::DrawQuad(const Rendered& r, const RECT& rect, int32_t colour) {
    SavedStates saved(device_);
    device_.SetTexture(0, r.texture);
    // Texel centres on pixel centres: pre-transformed pixel centres lie on
    // whole numbers, so the quad's edges lie half a pixel before them.
    const float x0 = static_cast<float>(rect.Left + r.drawn.x()) - 0.5f;
    const float y0 = static_cast<float>(rect.Top + r.drawn.y()) - 0.5f;
    // With rect.Left 100, a drawn x of 40 and a width of 20, the quad runs from 139.5 to 159.5 and
    // covers pixels 140 to 159.
    const float x1 = x0 + static_cast<float>(r.drawn.width());
    const float y1 = y0 + static_cast<float>(r.drawn.height());
    const std::array<QuadVertex, 4> quad{{{x0, y0, 0, 1, colour, 0, 0},
                                          {x1, y0, 0, 1, colour, 1, 0},
                                          {x0, y1, 0, 1, colour, 0, 1},
                                          {x1, y1, 0, 1, colour, 1, 1}}};
    device_.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad.data(), sizeof(QuadVertex));
}

int32_t D3DXFont::DrawText(const QString& text, RECT& rect, int32_t format, int32_t colour) {
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // An inverted rectangle counts as empty instead of giving a negative size.
    const int width = std::max(0, rect.Right - rect.Left);
    const int height = std::max(0, rect.Bottom - rect.Top);
    // Measuring draws nothing and fits rect to the text. Wrapped text keeps its right edge, since
    // the given width decided the line breaks.
    if (format & DT_CALCRECT) {
        const QRect b = QFontMetrics(font_).boundingRect(QRect(0, 0, width, height),
                                                         QtFlags(format), lines);
        if (!(format & DT_WORDBREAK)) rect.Right = rect.Left + b.width();
        rect.Bottom = rect.Top + b.height();
        return b.height();
    }
    const Rendered& r = Render(lines, format, width, height);
    if (r.texture) DrawQuad(r, rect, colour);
    const bool placed = (format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM));
    return placed ? r.text.y() + r.text.height() : r.text.height();
}

std::unique_ptr<D3DXFont> D3DXCreateFont(Direct3DDevice& device, const QFont& font) {
    return std::make_unique<D3DXFont>(device, font);
}

}  // namespace platform

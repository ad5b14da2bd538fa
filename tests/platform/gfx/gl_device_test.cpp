// The OpenGL device under the virtual display: what it draws, read back
// from its render targets.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/gfx/d3dx_math.h"
#include "platform/gfx/vertex_formats.h"
#include "platform/system/program_error.h"
#include "platform/gfx/gl_test_device.h"

namespace {

using gfx_test::ColourNear;
using gfx_test::GlDeviceTest;

// The records of the vertex formats drawn here.
struct PixelVertex {  // 68: pre-transformed, coloured
    // Positions are already in pixels, and z goes to the depth buffer as given. An rhw of 1 means
    // no perspective. The record is handed over as raw bytes with its sizeof as the stride, so its
    // fields must match kPixelFvf in order and size.
    float x, y, z, rhw;
    uint32_t colour;
};
struct PixelTexVertex {  // 324: pre-transformed, coloured, textured
    float x, y, z, rhw;
    uint32_t colour;
    float u, v;
};
struct ColourVertex {  // 66: coloured
    float x, y, z;
    uint32_t colour;
};
// Direct3D fixes the order of the fields: position, normal, then texture coordinates.
struct NormalVertex {  // 274: normal and texture coordinates
    float x, y, z, nx, ny, nz, u, v;
};
constexpr int32_t kPixelFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;
constexpr int32_t kPixelTexFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr int32_t kColourFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;
constexpr int32_t kNormalFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

// What the tests expect to read wherever nothing was drawn, alpha included.
constexpr QRgb kBlack = 0xFF000000;

// A pixel rectangle as a strip of four pre-transformed vertices.
std::vector<PixelVertex> Rect(float left, float top, float right, float bottom, uint32_t colour,
                              float z = 0) {
    // Strip order is top left, top right, bottom left, bottom right. The first triangle runs
    // clockwise on screen, so the rectangle survives the culling of anticlockwise faces.
    return {{left, top, z, 1, colour}, {right, top, z, 1, colour}, {left, bottom, z, 1, colour},
            {right, bottom, z, 1, colour}};
}

void DrawRect(platform::Direct3DDevice* device, const std::vector<PixelVertex>& v) {
    device->SetVertexShader(kPixelFvf);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v.data(), sizeof(PixelVertex));
}

// Selects the vertex colour and alpha in stage 0, untextured.
void UseVertexColour(platform::Direct3DDevice* device) {
    // Argument 2 is by default the current colour, which in the first stage is the vertex colour.
    // Selecting it alone leaves the texture out of the result.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
}

// Counts the pixels of an image that are not black.
int LitPixels(const QImage& image) {
    // The comparison takes in alpha, so a black pixel that isn't fully opaque counts as lit too.
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) != kBlack;
    }
    return count;
}

TEST_F(GlDeviceTest, ClearFillsTheViewportWithTheColourWhateverTheWriteMask) {
    // In Direct3D a clear ignores the write mask, while glClear obeys glColorMask. The device has
    // to lift the mask for the clear, or the picture would stay as it was.
    device->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, static_cast<int32_t>(0xFF000040u), 1, 0);
    QImage image = ReadBack();
    EXPECT_EQ(image.pixel(0, 0), 0xFF000040u);
    EXPECT_EQ(image.pixel(kSize - 1, kSize - 1), 0xFF000040u);

    // A rectangle is cut to the viewport; row 0 is the top.
    device->SetViewport({8, 4, 16, 20, 0, 1});
    // The viewport starts at (8, 4) and is 16 x 20, so it covers columns 8 to 23 and rows 4 to 23.
    // The rectangle is larger on all sides, and the four pixels just outside those edges must keep
    // the first colour.
    const RECT everything{0, 0, kSize, kSize};
    device->Clear(1, &everything, D3DCLEAR_TARGET, static_cast<int32_t>(0xFFFF0000u), 1, 0);
    image = ReadBack();
    EXPECT_EQ(image.pixel(8, 4), 0xFFFF0000u);
    EXPECT_EQ(image.pixel(23, 23), 0xFFFF0000u);
    EXPECT_EQ(image.pixel(7, 4), 0xFF000040u);
    EXPECT_EQ(image.pixel(8, 3), 0xFF000040u);
    EXPECT_EQ(image.pixel(24, 23), 0xFF000040u);
    EXPECT_EQ(image.pixel(23, 24), 0xFF000040u);
}

TEST_F(GlDeviceTest, PreTransformedQuadCoversExactlyItsPixelRectangle) {
    UseVertexColour(device);
    DrawRect(device, Rect(10, 20, 30, 40, 0xFFFF0000u));
    const QImage image = ReadBack();
    // Looks two pixels beyond each edge. Left and top edges are part of the rectangle, right and
    // bottom are not: column 10 is filled and column 30 stays black.
    for (int y = 18; y < 42; ++y) {
        for (int x = 8; x < 32; ++x) {
            const bool inside = x >= 10 && x < 30 && y >= 20 && y < 40;
            ASSERT_EQ(image.pixel(x, y), inside ? 0xFFFF0000u : kBlack) << x << "," << y;
        }
    }
}

TEST_F(GlDeviceTest, PointListLightsWholePixels) {
    UseVertexColour(device);
    // The last point sits in the bottom right corner, where a shift by a pixel would push it off
    // the target.
    const std::vector<PixelVertex> points{{3, 4, 0, 1, 0xFF00FF00u}, {10, 2, 0, 1, 0xFF00FF00u},
                                          {63, 63, 0, 1, 0xFF00FF00u}};
    device->SetVertexShader(kPixelFvf);
    device->DrawPrimitiveUP(D3DPT_POINTLIST, 3, points.data(), sizeof(PixelVertex));
    const QImage image = ReadBack();
    // The total catches points that grow larger than a pixel or spill into a neighbour, which the
    // three lookups below wouldn't notice.
    EXPECT_EQ(LitPixels(image), 3);
    EXPECT_EQ(image.pixel(3, 4), 0xFF00FF00u);
    EXPECT_EQ(image.pixel(10, 2), 0xFF00FF00u);
    EXPECT_EQ(image.pixel(63, 63), 0xFF00FF00u);
}

TEST_F(GlDeviceTest, TexturedQuadMapsEveryTexelToItsPixelsTopRowFirst) {
    // 4 x 4 texels, each its own colour; row 0 is the picture's top.
    QImage picture(4, 4, QImage::Format_ARGB32);
    for (int y = 0; y < 4; ++y) {
        // Red depends only on the column and green only on the row, so a flip, a shift or swapped
        // axes would each give a wrong colour.
        for (int x = 0; x < 4; ++x) picture.setPixel(x, y, qRgba(x * 60 + 10, y * 60 + 10, 200, 255));
    }
    auto texture = device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
    texture->UpdateLevel(0, picture);
    device->SetTexture(0, texture);
    // Point sampling returns texels unmixed, which lets the comparison below be exact.
    device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
    device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);

    // Corners half a pixel up and left put texel centres on pixel centres.
    const float l = 8 - 0.5f, t = 8 - 0.5f, r = 24 - 0.5f, b = 24 - 0.5f;
    // 16 pixels show 4 texels, so each texel fills 4 x 4 pixels. Pixel 11 samples u = 3.5 / 16,
    // still in texel 0, and pixel 12 samples 4.5 / 16, which is in texel 1.
    const std::vector<PixelTexVertex> quad{{l, t, 0, 1, 0xFFFFFFFFu, 0, 0},
                                           {r, t, 0, 1, 0xFFFFFFFFu, 1, 0},
                                           {l, b, 0, 1, 0xFFFFFFFFu, 0, 1},
                                           {r, b, 0, 1, 0xFFFFFFFFu, 1, 1}};
    device->SetVertexShader(kPixelTexFvf);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad.data(), sizeof(PixelTexVertex));
    const QImage image = ReadBack();
    for (int y = 8; y < 24; ++y) {
        for (int x = 8; x < 24; ++x) {
            ASSERT_EQ(image.pixel(x, y), picture.pixel((x - 8) / 4, (y - 8) / 4)) << x << "," << y;
        }
    }
    EXPECT_EQ(image.pixel(7, 8), kBlack);
    EXPECT_EQ(image.pixel(24, 23), kBlack);
}

TEST_F(GlDeviceTest, CullModesDropTheWindingTheyName) {
    // Clockwise as the picture shows it: top left, top right, bottom left.
    const std::vector<PixelVertex> clockwise{{10, 10, 0, 1, 0xFFFFFFFFu}, {50, 10, 0, 1, 0xFFFFFFFFu},
                                             {10, 50, 0, 1, 0xFFFFFFFFu}};
    // Swapping the last two corners turns the winding round and leaves the covered area the same.
    const std::vector<PixelVertex> anticlockwise{clockwise[0], clockwise[2], clockwise[1]};
    // The same two windings in clip space through identity matrices (y up).
    const std::vector<ColourVertex> clockwise3d{{-0.6f, 0.6f, 0.5f, 0xFFFFFFFFu},
                                                {0.6f, 0.6f, 0.5f, 0xFFFFFFFFu},
                                                {-0.6f, -0.6f, 0.5f, 0xFFFFFFFFu}};
    const std::vector<ColourVertex> anticlockwise3d{clockwise3d[0], clockwise3d[2], clockwise3d[1]};
    // For each cull mode, whether a triangle of either winding should appear.
    struct Case {
        int32_t cull;
        bool clockwiseShown;
        bool anticlockwiseShown;
    };
    for (const Case& c : {Case{D3DCULL_CCW, true, false}, Case{D3DCULL_CW, false, true},
                          Case{D3DCULL_NONE, true, true}}) {
        device->SetRenderState(D3DRS_CULLMODE, c.cull);
        device->SetRenderState(D3DRS_LIGHTING, 0);
        UseVertexColour(device);
        // Passes 0 and 1 draw pre-transformed vertices, 2 and 3 go through the matrices; even
        // passes are clockwise. Pass 3, for example, is the anticlockwise triangle in clip space.
        // Both routes must agree on what clockwise means, although y points down in one and up in
        // the other.
        for (int pass = 0; pass < 4; ++pass) {
            // Without a clear, a triangle left by an earlier pass would count as shown.
            device->Clear(0, nullptr, D3DCLEAR_TARGET, static_cast<int32_t>(kBlack), 1, 0);
            const bool wantClockwise = pass % 2 == 0;
            if (pass < 2) {
                device->SetVertexShader(kPixelFvf);
                device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1,
                                        (wantClockwise ? clockwise : anticlockwise).data(),
                                        sizeof(PixelVertex));
            } else {
                device->SetVertexShader(kColourFvf);
                device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1,
                                        (wantClockwise ? clockwise3d : anticlockwise3d).data(),
                                        sizeof(ColourVertex));
            }
            const bool shown = LitPixels(ReadBack()) > 0;
            EXPECT_EQ(shown, wantClockwise ? c.clockwiseShown : c.anticlockwiseShown)
                << "cull " << c.cull << " pass " << pass;
        }
    }
}

TEST_F(GlDeviceTest, ClipSpaceTopIsThePictureTop) {
    // Through identity matrices clip y = +1 is the top row, x = -1 the left column.
    device->SetRenderState(D3DRS_LIGHTING, 0);
    // Culling is off so that the result depends only on where the triangle lands, not on its
    // winding.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    UseVertexColour(device);
    // Fills the half of the top right quarter that touches the corner. Pixel (60, 4) is about clip
    // (0.88, 0.88), well inside it; the other two pixels are the same spot mirrored vertically and
    // horizontally.
    const std::vector<ColourVertex> topRight{{0, 1, 0.5f, 0xFFFFFFFFu}, {1, 1, 0.5f, 0xFFFFFFFFu},
                                             {1, 0, 0.5f, 0xFFFFFFFFu}};
    device->SetVertexShader(kColourFvf);
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, topRight.data(), sizeof(ColourVertex));
    const QImage image = ReadBack();
    EXPECT_EQ(image.pixel(60, 4), 0xFFFFFFFFu);
    EXPECT_EQ(image.pixel(60, 60), kBlack);
    EXPECT_EQ(image.pixel(4, 4), kBlack);
}

// A square facing the camera (normal towards it) at z = 5, filling the
// middle of the picture, drawn lit with the given light and material.
class LitSquareTest : public GlDeviceTest {
protected:
    // Sets the whole lighting state, draws the square and returns the middle pixel. Nothing is
    // cleared between calls, so a later call in the same test relies on its square replacing the
    // earlier one in the same place. The camera stands at the origin and looks along +z, which is
    // why the normals point to -z.
    QRgb DrawLit(const D3DLight& light, const D3DMaterial& material, int32_t ambient = 0) {
        Matrix view, projection;
        D3DXMatrixLookAtLH(view, {0, 0, 0}, {0, 0, 1}, {0, 1, 0});
        D3DXMatrixPerspectiveFovLH(projection, 0.8f, 1, 1, 100);
        device->SetTransform(D3DTS_VIEW, view);
        device->SetTransform(D3DTS_PROJECTION, projection);
        device->SetLight(0, light);
        device->LightEnable(0, true);
        device->SetMaterial(material);
        device->SetRenderState(D3DRS_AMBIENT, ambient);
        const std::vector<NormalVertex> square{{-1, 1, 5, 0, 0, -1, 0, 0},
                                               {1, 1, 5, 0, 0, -1, 1, 0},
                                               {-1, -1, 5, 0, 0, -1, 0, 1},
                                               {1, -1, 5, 0, 0, -1, 1, 1}};
        device->SetVertexShader(kNormalFvf);
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, square.data(), sizeof(NormalVertex));
        return ReadBack().pixel(kSize / 2, kSize / 2);
    }

    static D3DMaterial Material(ColourValue diffuse, ColourValue ambient = {}) {
        D3DMaterial m;
        m.Diffuse = diffuse;
        m.Ambient = ambient;
        return m;
    }
    // The direction is the way the light travels, so {0, 0, 1} shines away from the camera and
    // meets the square head on.
    static D3DLight Directional(Vec3 direction, ColourValue colour) {
        D3DLight l;
        l.Type = D3DLIGHT_DIRECTIONAL;
        l.Diffuse = colour;
        l.Direction = direction;
        return l;
    }
};

TEST_F(LitSquareTest, ColourFollowsTheLightAndTheMaterial) {
    // Times the orange material this gives 0.8, 0.4 and 0.2, or 204, 102 and 51 out of 255. The
    // light from behind adds nothing, and there ambient 0x80 times 0.5, 0.5 and 1 gives 64, 64 and
    // 128.
    const ColourValue grey{0.8f, 0.8f, 0.8f, 1};
    const D3DMaterial orange = Material({1, 0.5f, 0.25f, 1});
    // Head on: the full diffuse product.
    EXPECT_TRUE(ColourNear(DrawLit(Directional({0, 0, 1}, grey), orange), qRgb(204, 102, 51), 2));
    // At 60 degrees: half of it.
    const float s = std::sqrt(3.0f) / 2;
    // The vector has length 1 and its z part, 0.5, is the cosine against the normal.
    EXPECT_TRUE(ColourNear(DrawLit(Directional({s, 0, 0.5f}, grey), orange), qRgb(102, 51, 26), 2));
    // From behind: nothing but the ambient light on the material's ambient colour.
    EXPECT_TRUE(ColourNear(DrawLit(Directional({0, 0, -1}, grey),
                                   Material({1, 0.5f, 0.25f, 1}, {0.5f, 0.5f, 1, 1}),
                                   static_cast<int32_t>(0xFF808080u)),
                           qRgb(64, 64, 128), 2));
}

TEST_F(LitSquareTest, PointLightsAttenuateAndOneOfRangeZeroLightsNothing) {
    D3DLight point;
    point.Type = D3DLIGHT_POINT;
    point.Diffuse = {1, 1, 1, 1};
    point.Position = {0, 0, 3};  // 2 in front of the square
    point.Range = 10;
    point.Attenuation0 = 1;
    point.Attenuation1 = 0.5f;
    const D3DMaterial white = Material({1, 1, 1, 1});
    // Lit at the corners, sqrt 6 from the light and at cos = 2 / sqrt 6 to it.
    const double d = std::sqrt(6.0);
    // About 255 * 0.816 / 2.225 = 94. The light is worked out at the vertices and then
    // interpolated; all four corners get the same value, so the middle has it too. Lighting each
    // pixel by itself would give about 128 there, at distance 2 and head on.
    const int grey = static_cast<int>(std::lround(255 * (2 / d) / (1 + 0.5 * d)));
    EXPECT_TRUE(ColourNear(DrawLit(point, white), qRgb(grey, grey, grey), 2));
    point.Range = 0;
    // Tolerance 0: the square is still drawn over the grey one from the call before, and must come
    // out fully black.
    EXPECT_TRUE(ColourNear(DrawLit(point, white), kBlack, 0));
}

TEST_F(GlDeviceTest, AlphaBlendingMixesAndAlphaTestDrops) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET, static_cast<int32_t>(0xFF0000FFu), 1, 0);
    UseVertexColour(device);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    DrawRect(device, Rect(0, 0, 16, 16, 0x80FF0000u));
    // The source weighs 128 / 255, about 0.502, which gives red 128 and leaves blue 127. Alpha
    // goes through the same factors: 0.502 * 0.502 + 0.498 is about 0.75, or 0xC0.
    EXPECT_TRUE(ColourNear(ReadBack().pixel(8, 8), qRgba(128, 0, 127, 0xC0), 1));

    // Blending goes off first, so that the pixels passing the alpha test are stored as they are,
    // with their own alpha of 0x80.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    device->SetRenderState(D3DRS_ALPHAREF, 0x80);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    // Alpha 0x7F is one below the reference and is dropped; the next rectangle has exactly 0x80
    // and passes, as the comparison includes equality.
    DrawRect(device, Rect(20, 0, 36, 16, 0x7F00FF00u));
    DrawRect(device, Rect(40, 0, 56, 16, 0x8000FF00u));
    const QImage image = ReadBack();
    EXPECT_EQ(image.pixel(28, 8), 0xFF0000FFu);
    EXPECT_EQ(image.pixel(48, 8), 0x8000FF00u);
}

TEST_F(GlDeviceTest, DepthTestKeepsTheNearerOfTwoQuads) {
    UseVertexColour(device);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    DrawRect(device, Rect(0, 0, 32, 32, 0xFFFF0000u, 0.3f));
    DrawRect(device, Rect(16, 16, 48, 48, 0xFF00FF00u, 0.6f));  // behind: hidden where they meet
    DrawRect(device, Rect(40, 40, 64, 64, 0xFF0000FFu, 0.3f));  // as near as the first: drawn
    const QImage image = ReadBack();
    // The first two rectangles overlap here, and the later but farther green must lose. At (36,
    // 36) green stands alone, and at (44, 44) the nearer blue covers it.
    EXPECT_EQ(image.pixel(20, 20), 0xFFFF0000u);
    EXPECT_EQ(image.pixel(36, 36), 0xFF00FF00u);
    EXPECT_EQ(image.pixel(44, 44), 0xFF0000FFu);
}

TEST_F(GlDeviceTest, ClipPlanesStayInTheWorldWhenTheCameraMoves) {
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    UseVertexColour(device);
    Matrix view, projection;
    D3DXMatrixOrthoLH(projection, 2, 2, 1, 10);  // 32 pixels a metre
    device->SetTransform(D3DTS_PROJECTION, projection);
    D3DXMatrixLookAtLH(view, {0, 0, -5}, {0, 0, 0}, {0, 1, 0});
    device->SetTransform(D3DTS_VIEW, view);
    // A point is kept when the plane's dot product with (x, y, z, 1) isn't negative, which here is
    // just x. OpenGL fixes a plane by the view in force when it is set, whereas Direct3D keeps it
    // in world space; the camera move below tells the two apart.
    device->SetClipPlane(0, Plane{1, 0, 0, 0});  // keeps world x >= 0
    // A bit mask with one bit a plane: bit 0 turns on plane 0.
    device->SetRenderState(D3DRS_CLIPPLANEENABLE, 1);
    // The camera moves half a metre along x after the plane was set.
    D3DXMatrixLookAtLH(view, {0.5f, 0, -5}, {0.5f, 0, 0}, {0, 1, 0});
    device->SetTransform(D3DTS_VIEW, view);
    // Wider than the view on all sides, so the only edge in the picture is the one cut by the
    // plane.
    const std::vector<ColourVertex> wall{{-3, 3, 0, 0xFFFFFFFFu}, {3, 3, 0, 0xFFFFFFFFu},
                                         {-3, -3, 0, 0xFFFFFFFFu}, {3, -3, 0, 0xFFFFFFFFu}};
    device->SetVertexShader(kColourFvf);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, wall.data(), sizeof(ColourVertex));
    QImage image = ReadBack();
    // World x = 0 is now column 16.
    EXPECT_EQ(image.pixel(15, 32), kBlack);
    // The view is centred on x = 0.5, so the plane lies at 32 - 0.5 * 32 = 16. A plane that moved
    // with the camera would cut at column 32 instead.
    EXPECT_EQ(image.pixel(16, 32), 0xFFFFFFFFu);

    // Pre-transformed vertices are not clipped by the planes.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, static_cast<int32_t>(kBlack), 1, 0);
    // These columns lie on the side the plane cuts away, so the rectangle would vanish if the
    // plane applied to it.
    DrawRect(device, Rect(0, 0, 8, 8, 0xFFFFFFFFu));
    EXPECT_EQ(ReadBack().pixel(2, 2), 0xFFFFFFFFu);
}

TEST_F(GlDeviceTest, AddressModesWrapClampAndBorder) {
    QImage picture(2, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, 0xFFFF0000u);
    picture.setPixel(1, 0, 0xFF00FF00u);
    auto texture = device->CreateTexture(2, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
    texture->UpdateLevel(0, picture);
    device->SetTexture(0, texture);
    // Blue occurs nowhere in the texture, so it can only come from the border.
    device->SetTextureStageState(0, D3DTSS_BORDERCOLOR, static_cast<int32_t>(0xFF0000FFu));
    // u runs from -1 to 2 over 48 pixels: 16 pixels a repeat, 8 a texel.
    const std::vector<PixelTexVertex> strip{{-0.5f, -0.5f, 0, 1, 0xFFFFFFFFu, -1, 0},
                                            {47.5f, -0.5f, 0, 1, 0xFFFFFFFFu, 2, 0},
                                            {-0.5f, 7.5f, 0, 1, 0xFFFFFFFFu, -1, 1},
                                            {47.5f, 7.5f, 0, 1, 0xFFFFFFFFu, 2, 1}};
    // Wrapping takes u = -0.75 to 0.25 and 1.75 to 0.75, red and green. Clamping takes them to the
    // first and last texel. With a border, both lie outside 0 to 1 and give blue.
    struct Case {
        int32_t address;
        QRgb left, middle, right;  // at u = -0.75, 0.25, 1.75
    };
    for (const Case& c : {Case{D3DTADDRESS_WRAP, 0xFFFF0000u, 0xFFFF0000u, 0xFF00FF00u},
                          Case{D3DTADDRESS_CLAMP, 0xFFFF0000u, 0xFFFF0000u, 0xFF00FF00u},
                          Case{D3DTADDRESS_BORDER, 0xFF0000FFu, 0xFFFF0000u, 0xFF0000FFu}}) {
        // Only u changes mode, as v stays between 0 and 1. Each strip covers the one before it, so
        // no clear is needed.
        device->SetTextureStageState(0, D3DTSS_ADDRESSU, c.address);
        device->SetVertexShader(kPixelTexFvf);
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, strip.data(), sizeof(PixelTexVertex));
        const QImage image = ReadBack();
        EXPECT_EQ(image.pixel(4, 4), c.left) << c.address;
        EXPECT_EQ(image.pixel(20, 4), c.middle) << c.address;
        EXPECT_EQ(image.pixel(44, 4), c.right) << c.address;
    }
}

TEST_F(GlDeviceTest, RenderTargetTextureIsSampledTheRightWayUp) {
    // An 8 x 8 target: red in the top half, green below.
    auto picture = device->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                         D3DPOOL_DEFAULT);
    device->SetRenderTarget(picture->GetSurfaceLevel(0), nullptr);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, static_cast<int32_t>(0xFF00FF00u), 1, 0);
    UseVertexColour(device);
    DrawRect(device, Rect(0, 0, 8, 4, 0xFFFF0000u));
    // Reading the surface itself first separates a mistake in drawing to the texture from one in
    // sampling it. OpenGL counts rows from the bottom, so either step could turn the picture over.
    const QImage drawn = device->GetSurfaceImage(picture->GetSurfaceLevel(0));
    EXPECT_EQ(drawn.pixel(3, 3), 0xFFFF0000u);
    EXPECT_EQ(drawn.pixel(3, 4), 0xFF00FF00u);

    // The texture must stop being the target before it is sampled; OpenGL leaves the result
    // undefined when a texture is read and drawn to at once.
    device->SetRenderTarget(target, depth);
    device->SetTexture(0, picture);
    // Argument 1 is the texture by default. This replaces the choice of vertex colour made for the
    // drawing above, which would give plain white here.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    const std::vector<PixelTexVertex> quad{{-0.5f, -0.5f, 0, 1, 0xFFFFFFFFu, 0, 0},
                                           {31.5f, -0.5f, 0, 1, 0xFFFFFFFFu, 1, 0},
                                           {-0.5f, 31.5f, 0, 1, 0xFFFFFFFFu, 0, 1},
                                           {31.5f, 31.5f, 0, 1, 0xFFFFFFFFu, 1, 1}};
    device->SetVertexShader(kPixelTexFvf);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad.data(), sizeof(PixelTexVertex));
    const QImage image = ReadBack();
    EXPECT_EQ(image.pixel(16, 2), 0xFFFF0000u);
    EXPECT_EQ(image.pixel(16, 29), 0xFF00FF00u);
}

TEST_F(GlDeviceTest, PresentedSwapChainIsOpaqueAtItsPlace) {
    // The back buffer is as large as the rectangle it is presented to, 20 x 10, so its pixels
    // reach the window one to one, in columns 30 to 49 and rows 40 to 49.
    PresentParameters p = gfx_test::WindowedParameters(window);
    p.BackBufferWidth = 20;
    p.BackBufferHeight = 10;
    auto chain = device->CreateAdditionalSwapChain(p);
    device->SetRenderTarget(chain->GetBackBuffer(0), depth);
    // Alpha 0 must not reach the window: the grabbed pixels are expected with alpha 0xFF.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00FF8000, 1, 0);  // alpha 0
    const RECT at{30, 40, 50, 50};
    chain->Present(&at);
    const QImage screen = window->Grab();
    EXPECT_EQ(screen.pixel(30, 40), 0xFFFF8000u);
    EXPECT_EQ(screen.pixel(49, 49), 0xFFFF8000u);
    EXPECT_EQ(screen.pixel(29, 40), kBlack);
    EXPECT_EQ(screen.pixel(30, 50), kBlack);
    // Puts the fixture's target back before the swap chain goes out of scope.
    device->SetRenderTarget(target, depth);
}

TEST_F(GlDeviceTest, LostContextFailsPresentUntilReset) {
    window->LoseContext();
    EXPECT_THROW(device->Present(), ProgramError);
    // EXPECT_THROW checks only the type, so Present is called once more and caught by hand to read
    // the error number.
    try {
        device->Present();
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.Number(), D3DERR_DEVICELOST);
    }
    // Drawing on a lost device does nothing and fails nothing.
    UseVertexColour(device);
    EXPECT_NO_THROW(DrawRect(device, Rect(0, 0, 8, 8, 0xFFFFFFFFu)));

    // Has to come before anything new is made: until the reset, the device counts as lost and
    // Present keeps failing.
    device->Reset(gfx_test::WindowedParameters(window));
    EXPECT_NO_THROW(device->Present());
    // The fixture's target and depth surface went with the old context, so its set-up is run again
    // by hand.
    SetUp();  // a new target on the new context
    // Direct3D puts stage states back to their defaults on a reset, so the vertex colour has to be
    // selected again.
    UseVertexColour(device);
    DrawRect(device, Rect(0, 0, 8, 8, 0xFFFFFFFFu));
    EXPECT_EQ(ReadBack().pixel(4, 4), 0xFFFFFFFFu);
}

}  // namespace

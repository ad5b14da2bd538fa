// The engine drawing on the OpenGL device under the virtual display: fat
// lines, lit skins and screen rectangles, read back from a render target.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdlib>

#include "engine/cls_d3d_engine.h"
#include "engine/dx_colours.h"
#include "engine/dx_geometry.h"
#include "engine/engine_host.h"
#include "engine/gl_engine_fixture.h"
#include "engine/vertex_arrays.h"
#include "engine/vertex_builders.h"
#include "platform/gfx/d3dx_math.h"
#include "platform/gfx/offscreen_window.h"
#include "scene/material_library.h"
#include "scene/scene_record.h"

namespace {

using engine_test::SharedGlEngine;

// Draws through the engine into an offscreen target and checks single pixels of the picture read
// back. The tests share one engine and window, so SetUp() resets the device to its first states
// and makes a cleared 64 x 64 target. A test then sets the camera with LookAt(), draws and calls
// ReadBack(); the expected pixels follow from the scale of that view. LitDrawingTest adds a
// material library and a light, which have to be in place before its triangle is drawn. Both
// fixtures uninstall what they installed.
constexpr QRgb kBackground = 0xFF101828;

class EngineDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        shared = &SharedGlEngine::Get();
        InstallEngineHost(&shared->host);
        engine = &shared->engine;
        // A reset (or the first creation) gives the device's first states.
        ASSERT_TRUE(engine->InitialiseDevice(false, 256, 256, &shared->window,
                                             engine->CurrentDisplayMode()));
        UseTarget(64);
    }
    void TearDown() override { InstallEngineHost(nullptr); }

    void UseTarget(int size) {
        engine_test::UseClearedTarget(*engine, size, size, kBackground, targetTexture, target);
    }

    QImage ReadBack() { return engine->d3ddevice->GetSurfaceImage(target); }

    // Looks along +z at the point (cx, cy, 0) from 5 in front; an
    // orthographic view width metres across, or a perspective one.
    void LookAt(float cx, float cy, float width, bool orthographic) {
        Matrix view, projection;
        D3DXMatrixLookAtLH(view, {cx, cy, -5}, {cx, cy, 0}, {0, 1, 0});
        if (orthographic) {
            D3DXMatrixOrthoLH(projection, width, width, 1, 10);
        } else {
            // width is not used here. The field of view is fixed at 0.8 radians, which from 5 away
            // shows about 4.2 units (2 x 5 x tan 0.4).
            D3DXMatrixPerspectiveFovLH(projection, 0.8f, 1, 1, 20);
        }
        engine->d3ddevice->SetTransform(D3DTS_VIEW, view);
        engine->d3ddevice->SetTransform(D3DTS_PROJECTION, projection);
    }

    // The rows of a column that are not background.
    std::vector<int> LitRows(const QImage& image, int column) {
        std::vector<int> rows;
        for (int y = 0; y < image.height(); ++y) {
            // The comparison is exact, so a pixel that differs even slightly from the background
            // counts as lit.
            if (image.pixel(column, y) != kBackground) rows.push_back(y);
        }
        return rows;
    }

    void DrawFatLine(const Vec3& b, const Vec3& e, int32_t bc, int32_t ec, float bt, float et) {
        engine->Lighting(false);
        engine->CullMode(D3DCULL_NONE);
        engine->SetFVF(kTexVertexFvf);
        // This queues the ribbon and DrawFatlines() sends it, so lighting, culling and vertex
        // format have to be set before that second call.
        engine->QueFatLine(b, e, bc, ec, bt, et, {0, 0, 1});
        engine->DrawFatlines();
    }

    void DrawLitTriangle(const Vec3& a, const Vec3& b, const Vec3& c, int16_t material) {
        const Vec3 normal{0, 0, -1};  // towards the camera
        // The vertices go into the shared MeshVerts array, where DrawVertexRecord() finds the
        // first three; whatever stood there before is overwritten.
        MeshVerts[0] = MakeMeshVertex(a, 0, 0, normal);
        MeshVerts[1] = MakeMeshVertex(b, 1, 0, normal);
        MeshVerts[2] = MakeMeshVertex(c, 0, 1, normal);
        engine->SetFVF(kMeshVertexFvf);
        engine->SetMyMaterial(material);
        engine->DrawVertexRecord(3, false, D3DCULL_NONE);
    }

    SharedGlEngine* shared = nullptr;
    ClsD3dEngine* engine = nullptr;
    std::shared_ptr<platform::Texture> targetTexture;
    std::shared_ptr<platform::Surface> target;
};

TEST_F(EngineDrawingTest, FatLineLiesWhereItsCornersPutIt) {
    // 32 pixels a metre: x = 0 is column 16, x = 1 column 48, y = 0 the
    // boundary between rows 31 and 32.
    LookAt(0.5f, 0, 2, true);
    DrawFatLine({0, 0, 0}, {1, 0, 0}, static_cast<int32_t>(0xFFFF0000u), static_cast<int32_t>(0xFF0000FFu),
                0.2f, 0.1f);
    const QImage image = ReadBack();
    // Near b the ribbon is 0.2 wide (rows 28.9 to 35.1), near e 0.1 (30.4 to 33.6).
    EXPECT_EQ(LitRows(image, 17), (std::vector<int>{29, 30, 31, 32, 33, 34}));
    // A row is lit when its centre is inside the ribbon. Near b, 29.5 to 34.5 lie between 28.9 and
    // 35.1 while 28.5 and 35.5 do not; near e, 30.5 to 33.5 fit, which gives four rows.
    EXPECT_EQ(LitRows(image, 47), (std::vector<int>{30, 31, 32, 33}));
    EXPECT_TRUE(LitRows(image, 15).empty());
    EXPECT_TRUE(LitRows(image, 49).empty());
    // The colour fades from b's to e's.
    EXPECT_GT(qRed(image.pixel(17, 31)), 240);
    EXPECT_GT(qBlue(image.pixel(47, 31)), 240);
    // Drawing empties the queue, so the next batch starts at 0.
    EXPECT_EQ(engine->FatLineVertexCount, 0);
}

TEST_F(EngineDrawingTest, QueuedLinesDrawInTheirOwnFormat) {
    LookAt(0.5f, 0, 2, true);
    engine->Lighting(false);
    // Through the middle of row 40 (y = -0.265625) from column 16 to 48.
    const float y = -8.5f / 32;
    engine->QueLine({0, y, 0}, {1, y, 0}, static_cast<int32_t>(0xFF00FF00u), static_cast<int32_t>(0xFF00FF00u));
    engine->DrawQuedLines();
    const QImage image = ReadBack();
    EXPECT_EQ(image.pixel(20, 40), 0xFF00FF00u);
    EXPECT_EQ(image.pixel(40, 40), 0xFF00FF00u);
    EXPECT_EQ(image.pixel(20, 39), kBackground);
    EXPECT_EQ(image.pixel(20, 41), kBackground);
    // DrawQuedLines() needs no SetFVF() from the caller: it uses the line format and leaves the
    // mesh format set, so mesh drawing can follow.
    EXPECT_EQ(engine->Cache().FVF, kMeshVertexFvf);
}

class LitDrawingTest : public EngineDrawingTest {
protected:
    void SetUp() override {
        EngineDrawingTest::SetUp();
        // Materials and lights are counted from 1 and entry 0 is a filler, so two entries hold one
        // material.
        library.entries.resize(2);
        library.count = 1;
        Material& m = library.entries[1];
        m.lit = true;
        m.alpha = 1;
        m.red = 0.5f;
        m.green = 0.25f;
        m.blue = 0.125f;
        m.ambient = 0.2f;
        InstallMaterialLibrary(&library);
        lights.resize(2);
        lights[1].LightType = D3DLIGHT_DIRECTIONAL;
        lights[1].r = lights[1].g = lights[1].b = 1;
        lights[1].AffectsObjects = true;
    }
    void TearDown() override {
        InstallMaterialLibrary(nullptr);
        EngineDrawingTest::TearDown();
    }

    QRgb LitCentre(const Vec3& direction) {
        lights[1].Direction = direction;
        // Runs on each call, so that changes made to lights[1] between two calls, such as
        // AffectsObjects, reach the device.
        engine->setupLighting(lights, 1);
        LookAt(0, 0, 0, false);
        // The triangle is flat and the light directional, so the colour is the same all over it.
        // Pixel (32, 32) is the centre of a 64-pixel target; in a 256-pixel one it still falls
        // inside the triangle, near its upper left corner at about (-1.58, 1.58).
        DrawLitTriangle({-2, 2, 0}, {2, 2, 0}, {0, -2, 0}, 1);
        return ReadBack().pixel(32, 32);
    }

    MaterialLibrary library;
    std::vector<SceneLight> lights;
};

TEST_F(LitDrawingTest, ColourFollowsTheSceneLightAndTheLibraryMaterial) {
    // Diffuse times the light, plus the full ambient light on diffuse x 0.2.
    const QRgb headOn = LitCentre({0, 0, 1});
    // Red is 0.5 x 1 + 0.5 x 0.2 = 0.6, times 255 = 153. Green comes to 0.3 or 76.5 and blue to
    // 0.15 or 38.25, hence the tolerance for rounding.
    EXPECT_NEAR(qRed(headOn), 153, 2);
    EXPECT_NEAR(qGreen(headOn), 77, 2);
    EXPECT_NEAR(qBlue(headOn), 38, 2);
    const QRgb slanted = LitCentre({std::sqrt(3.0f) / 2, 0, 0.5f});  // 60 degrees
    // At 60 degrees the diffuse part halves and the ambient part stays: 0.5 x 0.5 + 0.1 = 0.35, or
    // 89.
    EXPECT_NEAR(qRed(slanted), 89, 2);
    EXPECT_NEAR(qGreen(slanted), 45, 2);
    lights[1].AffectsObjects = false;
    const QRgb dark = LitCentre({0, 0, 1});
    EXPECT_NEAR(qRed(dark), 26, 2);  // the ambient part alone
}

TEST_F(EngineDrawingTest, TexturedRectangleIsUprightWithFlippedUvs) {
    QImage picture(2, 2, QImage::Format_ARGB32);
    picture.setPixel(0, 0, 0xFFFF0000u);
    picture.setPixel(1, 0, 0xFF00FF00u);
    picture.setPixel(0, 1, 0xFF0000FFu);
    picture.setPixel(1, 1, 0xFFFFFFFFu);
    auto texture = engine->d3ddevice->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
    texture->UpdateLevel(0, picture);
    engine->d3ddevice->SetTexture(0, texture);
    // Point sampling keeps the texels unmixed, so exact colours can be compared. Each of the 2
    // texels covers 8 of the 16 pixels along a side.
    engine->SetFilter(D3DTEXF_POINT);
    engine->SetFVF(kTLTexVertexFvf);

    engine->DrawTexturedRect2D(RECT{8, 8, 24, 24}, static_cast<int32_t>(0xFFFFFFFFu),
                               RectUVs(0, 0, 255, 255, true));
    engine->DrawTexturedRect2D(RECT{40, 8, 56, 24}, static_cast<int32_t>(0xFFFFFFFFu),
                               RectUVs(0, 0, 255, 255, false));
    const QImage image = ReadBack();
    EXPECT_EQ(image.pixel(10, 10), 0xFFFF0000u);
    EXPECT_EQ(image.pixel(22, 10), 0xFF00FF00u);
    EXPECT_EQ(image.pixel(10, 22), 0xFF0000FFu);
    EXPECT_EQ(image.pixel(22, 22), 0xFFFFFFFFu);
    // Unflipped: turned half a turn.
    EXPECT_EQ(image.pixel(42, 10), 0xFFFFFFFFu);
    // Pixel (54, 22) is 14 in from the left and top, in the lower right quarter, and shows the
    // picture's top left texel.
    EXPECT_EQ(image.pixel(54, 22), 0xFFFF0000u);
    // Exactly its pixels.
    EXPECT_EQ(image.pixel(7, 10), kBackground);
    // The right and bottom edges are exclusive: 8 to 24 fills pixels 8 to 23.
    EXPECT_EQ(image.pixel(10, 24), kBackground);
}

// A lit triangle, a fat line and a textured rectangle together; the picture
// goes to the file named by FELTMARK_DEVICE_CHECK_PNG when it is set.
TEST_F(LitDrawingTest, TestSceneDrawsAllThree) {
    UseTarget(256);
    const QRgb lit = LitCentre({0.3f, -0.3f, 0.9f});

    // This view is 4 units wide, or 64 pixels a unit. In the middle column the line runs at y =
    // -0.3, about 19 rows below the centre, so the centre pixel keeps the triangle's colour.
    LookAt(0, 0, 4, true);
    // The line's second colour has alpha 0x40, so it needs blending to fade towards that end.
    engine->AlphaBlend(true);
    DrawFatLine({-1.6f, -1.2f, 0}, {1.6f, 0.6f, 0}, static_cast<int32_t>(0xFFFFD020u),
                static_cast<int32_t>(0x40FF2020u), 0.25f, 0.05f);
    engine->AlphaBlend(false);

    QImage checker(8, 8, QImage::Format_ARGB32);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) checker.setPixel(x, y, (x + y) % 2 ? 0xFFF0F0F0u : 0xFF208040u);
    }
    checker.setPixel(0, 0, 0xFFFF0000u);  // marks the top left corner
    auto texture = engine->d3ddevice->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
    texture->UpdateLevel(0, checker);
    engine->d3ddevice->SetTexture(0, texture);
    engine->SetFilter(D3DTEXF_POINT);
    engine->SetFVF(kTLTexVertexFvf);
    engine->DrawTexturedRect2D(RECT{16, 160, 96, 240}, static_cast<int32_t>(0xFFFFFFFFu),
                               RectUVs(0, 0, 255, 255, true));
    // The engine is shared between tests, so the texture is unbound and does not carry over into
    // later drawing.
    engine->d3ddevice->SetTexture(0, nullptr);

    const QImage image = ReadBack();
    EXPECT_EQ(image.pixel(128, 128), lit);
    // Each of the 8 texels covers 10 pixels. x = 20 is 4 into the rectangle, on the red corner
    // texel; x = 30 is 14 in, on the second texel, where x + y is odd and the colour light.
    EXPECT_EQ(image.pixel(20, 164), 0xFFFF0000u);
    EXPECT_EQ(image.pixel(30, 164), 0xFFF0F0F0u);
    if (const char* path = std::getenv("FELTMARK_DEVICE_CHECK_PNG")) {
        // Format_RGB32 ignores alpha, so the saved picture is opaque whatever the blended line
        // left in the target's alpha.
        EXPECT_TRUE(image.convertToFormat(QImage::Format_RGB32).save(QString::fromLocal8Bit(path)));
    }
}

}  // namespace

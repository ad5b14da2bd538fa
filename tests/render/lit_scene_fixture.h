#pragma once
// The OpenGL resources fixture with a light from above, one flat colour per
// library material (a one-colour picture, full ambient), the table
// rendering's own targets on the engine, and a picture-sized target with a
// depth surface of its own.
#include "platform/gfx/d3dx_math.h"
#include "platform/gfx/render_states.h"
#include "render/resources_fixture.h"
#include "render/table_targets.h"

namespace render_test {

class LitSceneTest : public ResourcesTest {
protected:
    void SetUp() override {
        ResourcesTest::SetUp();
        const std::pair<const char*, QRgb> colours[] = {
            {"wood.png", 0xFF6B3A1E}, {"blue.png", 0xFF2040E0}, {"yellow.png", 0xFFE0E020}, {"red.png", 0xFFE02020}};
        for (size_t m = 1; m < library.entries.size(); ++m) {
            const auto& [file, colour] = colours[m - 1];
            PoolPicture(QString::fromLatin1(file), 16, colour);
            Material& mat = library.entries[m];
            mat.texture = QStringLiteral("pics\\") + QString::fromLatin1(file);
            mat.red = mat.green = mat.blue = 1;
            mat.alpha = 1;
            mat.lit = true;
            mat.ambient = 1;
            mat.specular = 0;
        }
        LightFromAbove();
        engine->SetTableResources(&targets);
    }
    void TearDown() override {
        engine->SetTableResources(nullptr);
        targets.ReleaseDeviceResources();
        ResourcesTest::TearDown();
    }

    // A cleared target of the size with its own depth surface.
    void UsePicture(int width, int height) {
        UseTarget(width, height);
        depth = engine->d3ddevice->CreateDepthStencilSurface(width, height, D3DFMT_D16, 0);
        engine->d3ddevice->SetRenderTarget(target, depth);
        ClearPicture();
    }
    void ClearPicture() {
        engine->d3ddevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, static_cast<int32_t>(kBackground), 1,
                                 0);
    }
    // The pixel of a world point in a picture of the size seen by cam.
    static QPointF Pixel(ClsCamera& cam, const Vec3& p, int width, int height) {
        Vec3 out;
        const Viewport vp{0, 0, width, height, 0, 1};
        D3DXVec3Project(out, p, vp, cam.ProjectionMatrix(false), cam.ViewMatrix(false), IdentityMatrix());
        return QPointF(out.x, out.y);
    }

    TableTargets targets;
    std::shared_ptr<platform::Surface> depth;
};

}  // namespace render_test

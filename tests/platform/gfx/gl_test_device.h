#pragma once
// One offscreen window and one OpenGL device for the whole test program
// (making a context is the slow part); each test resets the device to its
// first state and draws into a render target of its own, read back top row
// first.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <memory>

#include "platform/gfx/gfx_device.h"
#include "platform/gfx/offscreen_window.h"
#include "platform/gfx/render_states.h"

namespace gfx_test {

struct SharedDevice {
    platform::OffscreenWindow window{QSize(128, 128)};
    std::shared_ptr<platform::Direct3D> root = platform::MakeGlDirect3D();
    std::unique_ptr<platform::Direct3DDevice> device;

    // Made once and never destroyed: the context must not outlive the
    // application object, which goes first.
    static SharedDevice& Get() {
        static SharedDevice& shared = *new SharedDevice;
        if (!shared.device) {
            PresentParameters p;
            p.Windowed = true;
            p.BackBufferWidth = p.BackBufferHeight = 1;
            p.hDeviceWindow = &shared.window;
            shared.device = shared.root->CreateDevice(0, D3DDEVTYPE_HAL, &shared.window,
                                                      D3DCREATE_SOFTWARE_VERTEXPROCESSING, p);
        }
        return shared;
    }
};

inline PresentParameters WindowedParameters(platform::RenderWindow* window) {
    PresentParameters p;
    p.Windowed = true;
    p.BackBufferWidth = p.BackBufferHeight = 1;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.BackBufferCount = 1;
    p.hDeviceWindow = window;
    return p;
}

// A fresh device state and a size x size render target (A8R8G8B8) with a
// depth surface, cleared to black.
class GlDeviceTest : public ::testing::Test {
protected:
    static constexpr int kSize = 64;

    void SetUp() override {
        SharedDevice& shared = SharedDevice::Get();
        window = &shared.window;
        device = shared.device.get();
        device->Reset(WindowedParameters(window));
        targetTexture = device->CreateTexture(kSize, kSize, 1, D3DUSAGE_RENDERTARGET,
                                              D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT);
        target = targetTexture->GetSurfaceLevel(0);
        depth = device->CreateDepthStencilSurface(kSize, kSize, D3DFMT_D16, D3DMULTISAMPLE_NONE);
        device->SetRenderTarget(target, depth);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1, 0);
    }

    QImage ReadBack() { return device->GetSurfaceImage(target); }

    platform::OffscreenWindow* window = nullptr;
    platform::Direct3DDevice* device = nullptr;
    std::shared_ptr<platform::Texture> targetTexture;
    std::shared_ptr<platform::Surface> target;
    std::shared_ptr<platform::Surface> depth;
};

// Colours compared channel by channel within tolerance.
inline ::testing::AssertionResult ColourNear(QRgb actual, QRgb expected, int tolerance = 1) {
    const int d[4] = {qRed(actual) - qRed(expected), qGreen(actual) - qGreen(expected),
                      qBlue(actual) - qBlue(expected), qAlpha(actual) - qAlpha(expected)};
    for (int v : d) {
        if (std::abs(v) > tolerance) {
            return ::testing::AssertionFailure()
                   << "got #" << QString::number(actual, 16).toStdString() << ", expected #"
                   << QString::number(expected, 16).toStdString();
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace gfx_test

#pragma once
// An engine on the OpenGL device under the virtual display, with fresh
// program and data folders per test, drawing into a render target of its
// own that is read back top row first.
#include <gtest/gtest.h>

#include <QImage>

#include "engine/cls_d3d_engine.h"
#include "engine/device_switches.h"
#include "engine/engine_host.h"
#include "foundation/log.h"
#include "foundation/window_services.h"
#include "platform/gfx/offscreen_window.h"
#include "support/test_folders.h"
#include "support/recording_window.h"
#include "support/quiet_engine_host.h"

namespace engine_test {

// Answers no to everything: a failing device ends the test, not the run.
class QuietHost : public QuietEngineHost {
public:
    bool AskYesNo(const QString&, const QString&) override { return false; }
    QString InputBox(const QString&, const QString&, const QString&) override { return {}; }
    void ShowMessage(const QString&, const QString&) override {}
};

// One window and engine for the whole program, never destroyed (the context
// must not outlive the application object).
struct SharedGlEngine {
    platform::OffscreenWindow window{QSize(256, 256)};
    QuietHost host;
    ClsD3dEngine engine;

    static SharedGlEngine& Get() {
        static SharedGlEngine& shared = *new SharedGlEngine;
        return shared;
    }
};

// Makes a width x height render-target texture, sets its first level as the
// target with the engine's depth surface, and clears both.
inline void UseClearedTarget(ClsD3dEngine& engine, int width, int height, QRgb colour,
                             std::shared_ptr<platform::Texture>& texture,
                             std::shared_ptr<platform::Surface>& surface) {
    texture = engine.d3ddevice->CreateTexture(width, height, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                              D3DPOOL_DEFAULT);
    surface = texture->GetSurfaceLevel(0);
    engine.d3ddevice->SetRenderTarget(surface, engine.MyZbuffer);
    engine.d3ddevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, static_cast<int32_t>(colour),
                            1, 0);
}

class GlEngineTest : public ::testing::Test {
protected:
    static constexpr QRgb kBackground = 0xFF101828;

    void SetUp() override {
        WriteLog(QStringLiteral("test"), true);
        SetWindowServices(&window);
        InstallDeviceSwitches(&switches);
        shared = &SharedGlEngine::Get();
        InstallEngineHost(&shared->host);
        engine = &shared->engine;
        ASSERT_TRUE(engine->InitialiseDevice(false, 256, 256, &shared->window,
                                             engine->CurrentDisplayMode()));
        UseTarget(128, 64);
    }
    void TearDown() override {
        InstallEngineHost(nullptr);
        InstallDeviceSwitches(nullptr);
        SetWindowServices(nullptr);
        ResetLogForTests();
    }

    void UseTarget(int width, int height) {
        UseClearedTarget(*engine, width, height, kBackground, targetTexture, target);
    }
    QImage ReadBack() { return engine->d3ddevice->GetSurfaceImage(target); }

    TestFolders folders;
    RecordingWindow window;
    DeviceSwitches switches;
    SharedGlEngine* shared = nullptr;
    ClsD3dEngine* engine = nullptr;
    std::shared_ptr<platform::Texture> targetTexture;
    std::shared_ptr<platform::Surface> target;
};

}  // namespace engine_test

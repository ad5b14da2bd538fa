// Filling the vertex queues and flushing them: the queues alone, the flush
// through a device that does nothing (the engine's own cost), and, under a
// display, the flush through the OpenGL device into a 256 x 256 target, with
// and without waiting for the pixels.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <memory>

#include "engine/cls_d3d_engine.h"
#include "engine/engine_host.h"
#include "engine/vertex_arrays.h"
#include "engine/vertex_builders.h"
#include "platform/gfx/d3dx_math.h"
#include "platform/gfx/offscreen_window.h"
#include "support/quiet_engine_host.h"

namespace {

// Measures queueing and drawing of vertices on two engines. The benchmarks on the null device
// share one engine, so each must leave its queue empty for the next pass: the queue-only ones zero
// the vertex count by hand, the others hand the queue to a draw call. The OpenGL ones use a second
// engine that main creates, and are registered only once it is ready. Item rates count vertices in
// BM_QueTexVertex and whole lines or ribbons elsewhere.
constexpr int kRibbons = 1000;  // 6000 vertices, the fat-line queue's size
constexpr int kLines = 10000;   // 20000 vertices

// A device that accepts every call and does nothing.
class NullDevice : public platform::Direct3DDevice {
public:
    void Reset(const PresentParameters&) override {}
    int64_t GetAvailableTextureMem(int32_t) override { return 0; }
    DeviceCaps GetDeviceCaps() override { return {}; }
    void BeginScene() override {}
    void EndScene() override {}
    void Present() override {}
    void Clear(int32_t, const RECT*, int32_t, int32_t, float, int32_t) override {}
    void SetViewport(const Viewport&) override {}
    Viewport GetViewport() override { return {}; }
    void SetRenderState(int32_t, int32_t) override {}
    // The getters do not echo what was set: a caller that saves a state here and restores it later
    // puts back 0.
    int32_t GetRenderState(int32_t) override { return 0; }
    void SetTextureStageState(int32_t, int32_t, int32_t) override {}
    int32_t GetTextureStageState(int32_t, int32_t) override { return 0; }
    void SetTransform(int32_t, const Matrix&) override {}
    Matrix GetTransform(int32_t) override { return {}; }
    void SetLight(int32_t, const D3DLight&) override {}
    void LightEnable(int32_t, bool) override {}
    void SetMaterial(const D3DMaterial&) override {}
    void SetClipPlane(int32_t, const Plane&) override {}
    void SetVertexShader(int32_t) override {}
    int32_t GetVertexShader() override { return 0; }
    void DrawPrimitiveUP(int32_t, int32_t, const void* data, int32_t) override {
        // Makes the vertex pointer count as used, so the compiler must keep the writes that filled
        // the array.
        benchmark::DoNotOptimize(data);
    }
    void SetTexture(int32_t, const std::shared_ptr<platform::Texture>&) override {}
    std::shared_ptr<platform::Texture> GetTexture(int32_t) override { return nullptr; }
    std::shared_ptr<platform::Texture> CreateTexture(int32_t, int32_t, int32_t, int32_t, int32_t,
                                                     int32_t) override {
        return nullptr;
    }
    std::shared_ptr<platform::Surface> CreateDepthStencilSurface(int32_t, int32_t, int32_t, int32_t) override {
        return nullptr;
    }
    std::shared_ptr<platform::SwapChain> CreateAdditionalSwapChain(const PresentParameters&) override {
        return nullptr;
    }
    void SetRenderTarget(const std::shared_ptr<platform::Surface>&,
                         const std::shared_ptr<platform::Surface>&) override {}
    std::shared_ptr<platform::Surface> GetRenderTarget() override { return nullptr; }
    std::shared_ptr<platform::Surface> GetDepthStencilSurface() override { return nullptr; }
    std::shared_ptr<platform::Surface> GetBackBuffer(int32_t) override { return nullptr; }
    QImage GetSurfaceImage(const std::shared_ptr<platform::Surface>&) override { return {}; }
};

// Made on the first call and never deleted, so no engine destructor runs at exit. The device is
// put in directly, without InitialiseDevice, which lets these benchmarks run with no display.
ClsD3dEngine& NullEngine() {
    static ClsD3dEngine& engine = [] () -> ClsD3dEngine& {
        auto* e = new ClsD3dEngine(nullptr);
        e->d3ddevice = std::make_unique<NullDevice>();
        return *e;
    }();
    return engine;
}

void QueueRibbons(ClsD3dEngine& e) {
    for (int i = 0; i < kRibbons; ++i) {
        const float x = static_cast<float>(i) * 0.001f;
        // Both hex values have the top bit set and would not fit a positive int32_t, hence the
        // unsigned literals and casts: 0xFFFF0000 becomes -65536.
        e.QueFatLine({x, 0, 0}, {x + 0.5f, 1, 0}, static_cast<int32_t>(0xFFFF0000u),
                     static_cast<int32_t>(0x800000FFu), 0.02f, 0.01f, {0, 0, 1});
    }
}

void BM_QueTexVertex(benchmark::State& state) {
    ClsD3dEngine& e = NullEngine();
    const TexVertex v = MakeTexVertex(1, 2, 3, 0.5f, 0.5f, 0);
    for (auto _ : state) {
        for (int i = 0; i < 6000; ++i) e.QueTexVertex(v);
        // Discards the vertices without drawing; without this the next pass would queue on top of
        // them.
        e.BufferedVertexCount = 0;
    }
    state.SetItemsProcessed(state.iterations() * 6000);
}
BENCHMARK(BM_QueTexVertex);

void BM_QueLine(benchmark::State& state) {
    ClsD3dEngine& e = NullEngine();
    for (auto _ : state) {
        for (int i = 0; i < kLines; ++i) e.QueLine({0, 0, 0}, {1, 1, static_cast<float>(i)}, 1, 2);
        e.QuedLineVertexCount = 0;
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_QueLine);

void BM_QueFatLine(benchmark::State& state) {
    ClsD3dEngine& e = NullEngine();
    for (auto _ : state) {
        QueueRibbons(e);
        e.FatLineVertexCount = 0;
    }
    state.SetItemsProcessed(state.iterations() * kRibbons);
}
BENCHMARK(BM_QueFatLine);

void BM_FlushQuedLines_NullDevice(benchmark::State& state) {
    ClsD3dEngine& e = NullEngine();
    for (auto _ : state) {
        // The same fill as BM_QueLine and timed here too, so the cost of the flush is roughly this
        // benchmark's time less that one's.
        for (int i = 0; i < kLines; ++i) e.QueLine({0, 0, 0}, {1, 1, static_cast<float>(i)}, 1, 2);
        e.DrawQuedLines();
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_FlushQuedLines_NullDevice);

// --------------------------------------------------------------- OpenGL

class QuietHost : public QuietEngineHost {
public:
    // Answers no at once and shows nothing, so a question from the engine cannot hold up a run.
    bool AskYesNo(const QString&, const QString&) override { return false; }
    QString InputBox(const QString&, const QString&, const QString&) override { return {}; }
    void ShowMessage(const QString&, const QString&) override {}
};

struct GlBench {
    platform::OffscreenWindow window{QSize(256, 256)};
    QuietHost host;
    ClsD3dEngine engine;
    std::shared_ptr<platform::Texture> target;
    bool ready = false;

    GlBench() {
        // Installed before InitialiseDevice, so that the quiet host is already in place during the
        // set-up.
        InstallEngineHost(&host);
        ready = engine.InitialiseDevice(false, 256, 256, &window, engine.CurrentDisplayMode());
        // Leaves target null; main checks ready and then registers no benchmark that would use it.
        if (!ready) return;
        target = engine.d3ddevice->CreateTexture(256, 256, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                                 D3DPOOL_DEFAULT);
        // From here on drawing goes to the texture, whose level 0 is the surface the benchmarks
        // read back.
        engine.d3ddevice->SetRenderTarget(target->GetSurfaceLevel(0), engine.MyZbuffer);
        Matrix view, projection;
        D3DXMatrixLookAtLH(view, {0.5f, 0.5f, -5}, {0.5f, 0.5f, 0}, {0, 1, 0});
        // A view 2 units wide and high around (0.5, 0.5) shows -0.5 to 1.5 on both axes, 128
        // pixels to a unit. The ribbons' centre lines, with x from 0 to 1.499, fit in it, and
        // their plane z = 0 lies 5 from the eye, between the near plane at 1 and the far one at
        // 10.
        D3DXMatrixOrthoLH(projection, 2, 2, 1, 10);
        engine.d3ddevice->SetTransform(D3DTS_VIEW, view);
        engine.d3ddevice->SetTransform(D3DTS_PROJECTION, projection);
        engine.Lighting(false);
        // Ribbons are drawn whichever way their triangles wind.
        engine.CullMode(D3DCULL_NONE);
    }
};

// Stays null without a display; the OpenGL benchmarks use it unchecked and rely on main to
// register them only when it is set and ready.
GlBench* g_gl = nullptr;

void BM_FlushFatLines_OpenGL(benchmark::State& state) {
    ClsD3dEngine& e = g_gl->engine;
    for (auto _ : state) {
        e.SetFVF(kTexVertexFvf);
        QueueRibbons(e);
        e.DrawFatlines();
        e.EndScene();
        // OpenGL may return before the drawing is done, so with argument 0 the time is mostly that
        // of queueing and submitting. Reading the image waits for the result and adds the cost of
        // the copy.
        if (state.range(0)) benchmark::DoNotOptimize(e.d3ddevice->GetSurfaceImage(g_gl->target->GetSurfaceLevel(0)));
    }
    state.SetItemsProcessed(state.iterations() * kRibbons);
}

void BM_FlushQuedLines_OpenGL(benchmark::State& state) {
    ClsD3dEngine& e = g_gl->engine;
    for (auto _ : state) {
        for (int i = 0; i < kLines; ++i) {
            // t runs from 0 to 0.9999, and the lines cross at (0.5, 0.5): i = 2500 gives t = 0.25,
            // a line from (0.25, 0) to (0.75, 1).
            const float t = static_cast<float>(i) / kLines;
            e.QueLine({t, 0, 0}, {1 - t, 1, 0}, static_cast<int32_t>(0xFF00FF00u),
                      static_cast<int32_t>(0xFFFFFFFFu));
        }
        e.DrawQuedLines();
        e.EndScene();
        if (state.range(0)) benchmark::DoNotOptimize(e.d3ddevice->GetSurfaceImage(g_gl->target->GetSurfaceLevel(0)));
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

}  // namespace

int main(int argc, char** argv) {
    // True for a variable that is set but empty as well. A system that does not use DISPLAY gets
    // the offscreen platform and no OpenGL runs.
    const bool display = qEnvironmentVariableIsSet("DISPLAY");
    // Must come before the QGuiApplication, which picks its platform plugin while it is
    // constructed. It replaces any value already set.
    if (!display) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (display) {
        g_gl = new GlBench;  // kept to the end: the context must outlive the runs
        if (g_gl->ready) {
            // Argument 1 waits for the pixels (reads the target back).
            benchmark::RegisterBenchmark("BM_FlushFatLines_OpenGL", BM_FlushFatLines_OpenGL)->Arg(0)->Arg(1);
            benchmark::RegisterBenchmark("BM_FlushQuedLines_OpenGL", BM_FlushQuedLines_OpenGL)->Arg(0)->Arg(1);
        }
    }
    // Runs what is registered by now: the BENCHMARK entries, added before main began, and the
    // OpenGL ones added above.
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

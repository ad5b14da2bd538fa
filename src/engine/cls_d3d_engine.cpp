/*
 * Creates, resets and releases the Direct3D device and shows its frames. InitialiseDevice fills
 * the presentation parameters, then either creates the device or releases what depends on it and
 * resets it, and finally rebuilds the depth surface, fonts and default states. A failure there
 * ends in the start-up report with the step it reached, whereas a failure in Present asks the host
 * for a later recovery. Fonts, textures, views and table resources are reached through pointers
 * that the setters keep non-null.
 */
#include "engine/cls_d3d_engine.h"

#include <cmath>

#include "engine/device_switches.h"
#include "engine/engine_host.h"
#include "engine/engine_parts.h"
#include "foundation/foundation_state.h"
#include "foundation/hive.h"
#include "protocol/leading_number.h"
#include "foundation/log.h"
#include "platform/gfx/d3dx_math.h"
#include "platform/gfx/device_errors.h"
#include "platform/system/program_error.h"

std::unique_ptr<ClsD3dEngine> Engine;

namespace {

constexpr int64_t kMegabyte = 1024 * 1024;

// Used in place of a part that was not installed, so calls through the part pointers need no null
// check. The engine does not own installed parts; the pool in particular must still exist when the
// destructor runs.
EngineFonts g_noFonts;
EngineTexturePool g_noPool;
EngineViews g_noViews;
TableDeviceResources g_noTableResources;

// A Single as an Integer: rounded to the nearest, halves to the even
// neighbour; overflow (6) outside -32768..32767.
int16_t ToInteger(double v) {
    // Under the default rounding mode 2.5 becomes 2 and 3.5 becomes 4. Rounding comes before the
    // range test, so 32767.4 passes and 32767.5 overflows.
    const double r = std::nearbyint(v);
    // The test is negated so that a NaN, which fails both comparisons, also raises the overflow.
    if (!(r >= -32768 && r <= 32767)) RaiseError(QStringLiteral("Overflow"), 6);
    return static_cast<int16_t>(r);
}

QString Number(int64_t v) { return QString::number(v); }

// The command line as one upper-cased text, as the switches are sought in it.
QString UpperCommandLine() { return Shared().CommandLine.join(QLatin1Char(' ')).toUpper(); }

}  // namespace

ClsD3dEngine::ClsD3dEngine(std::shared_ptr<platform::Direct3D> master)
    : master_(std::move(master)),
      fonts_(&g_noFonts),
      pool_(&g_noPool),
      views_(&g_noViews),
      tableResources_(&g_noTableResources) {
    // A stored number beyond 16 bits, such as 40000, raises the overflow out of the constructor,
    // so no engine is made.
    CurrentLayout = ToInteger(LeadingNumber(Hive().GetValue(QStringLiteral("Layout"), QStringLiteral("1"))));
}

ClsD3dEngine::~ClsD3dEngine() {
    pool_->ReleasePooledTextures();
    KillDevice();
}

void ClsD3dEngine::SetFonts(EngineFonts* fonts) { fonts_ = fonts ? fonts : &g_noFonts; }
void ClsD3dEngine::SetTexturePool(EngineTexturePool* pool) { pool_ = pool ? pool : &g_noPool; }
void ClsD3dEngine::SetViews(EngineViews* views) { views_ = views ? views : &g_noViews; }
void ClsD3dEngine::SetTableResources(TableDeviceResources* resources) {
    tableResources_ = resources ? resources : &g_noTableResources;
}

platform::Direct3DDevice& ClsD3dEngine::Device() {
    // Turns a missing device into a program error instead of a null dereference. Inside
    // InitialiseDevice that error is caught and reported with the current step.
    if (!d3ddevice) RaiseError(QStringLiteral("Object variable or With block variable not set"), 91);
    return *d3ddevice;
}

// --------------------------------------------------------- InitialiseDevice

// The steps are numbered for the failure report as written: step k is k,
// sub-step 6.j is 60 + j.
bool ClsD3dEngine::InitialiseDevice(bool fullscreen, int16_t width_, int16_t height_,
                                    platform::RenderWindow* hWnd, const DisplayMode& dispmode) {
    // Set just before the work it names, so the handler at the end knows what failed. CreateDevice
    // advances the same variable by reference.
    int step = 1;
    int64_t memory = 0;  // megabytes of video memory, once measured
    int32_t vertexProcessingCaps = 0;
    // Taken before any work, because d3ddevice may be filled by the time the failure report needs
    // to know which path ran.
    const bool creating = !d3ddevice;
    try {
        WriteLog(QStringLiteral("Initialisedevice ") + Number(width_) + QStringLiteral(" ") + Number(height_));

        step = 2;
        // Cleared first so that nothing from an earlier mode, such as the full-screen presentation
        // interval, carries over.
        presentParameters_ = {};
        format = dispmode.Format;
        if (fullscreen) {
            presentParameters_.Windowed = false;
            presentParameters_.BackBufferCount = 0;
            // Full screen takes its size from dispmode; width_ and height_ are then merely logged.
            presentParameters_.BackBufferWidth = dispmode.Width;
            presentParameters_.BackBufferHeight = dispmode.Height;
            presentParameters_.BackBufferFormat = dispmode.Format;
            presentParameters_.SwapEffect = D3DSWAPEFFECT_COPY_VSYNC;
            presentParameters_.hDeviceWindow = hWnd;
            presentParameters_.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
            width = ToInteger(dispmode.Width);
            height = ToInteger(dispmode.Height);
        } else {
            presentParameters_.Windowed = true;
            presentParameters_.BackBufferCount = 1;
            // The device's own back buffer can be this small because each view presents through
            // its own swap chain. The width and height members record the drawing area instead.
            presentParameters_.BackBufferWidth = 1;
            presentParameters_.BackBufferHeight = 1;
            presentParameters_.BackBufferFormat = dispmode.Format;
            presentParameters_.SwapEffect = D3DSWAPEFFECT_DISCARD;
            // The drawing area is both the focus window and the device's own.
            presentParameters_.hDeviceWindow = hWnd;
            width = width_;
            height = height_;
        }
        presentParameters_.MultiSampleType = D3DMULTISAMPLE_NONE;
        // The engine makes and attaches its own depth surface in steps 9 and 10.
        presentParameters_.EnableAutoDepthStencil = false;

        step = 3;
        fonts_->ForgetFonts();

        step = 4;
        const DeviceCaps caps = master_->GetDeviceCaps(0, D3DDEVTYPE_HAL);
        vertexProcessingCaps = caps.VertexProcessingCaps;
        WriteLog(QStringLiteral("Blend Matrices") + Number(caps.MaxVertexBlendMatrices));
        WriteLog(QStringLiteral("Simumlaeneous Textures") + Number(caps.MaxSimultaneousTextures));
        WriteLog(QStringLiteral("Max Tex Width:") + Number(caps.MaxTextureWidth));
        WriteLog(QStringLiteral("Max tex HEight:") + Number(caps.MaxTextureHeight));
        WriteLog(QStringLiteral("Antialias Edges:") + Number(caps.RasterCaps & D3DPRASTERCAPS_ANTIALIASEDGES));
        WriteLog(QStringLiteral("VertexProcessingcaps") + Number(caps.VertexProcessingCaps));
        WriteLog(QStringLiteral("MaxLights:") + Number(caps.MaxActiveLights));

        step = 5;
        const DisplayMode mode = master_->GetAdapterDisplayMode(0);
        WriteLog(QStringLiteral("Display format:") + Number(mode.Format));
        WriteLog(QStringLiteral("Display width:") + Number(mode.Width));
        WriteLog(QStringLiteral("Display height:") + Number(mode.Height));

        if (creating) {
            CreateDevice(hWnd, caps, step, memory);
        } else {
            step = 7;
            // Direct3D 8 refuses a reset while extra swap chains or default-pool resources still
            // exist, so they go first.
            ReleaseResources();
            WriteLog(QStringLiteral("resetting device"));
            Device().Reset(presentParameters_);
            // A reset puts the device states back to their defaults. Without this the cached
            // setters would take the old values as still set and skip calls that are needed.
            cache_.Forget();
            WriteLog(QStringLiteral("reset device"));
        }

        step = 8;
        zbuffer(true);

        step = 9;
        // Sized to the whole display and not to the window: a depth surface must be at least as
        // large as the render target it is used with.
        MyZbuffer = Device().CreateDepthStencilSurface(mode.Width, mode.Height, D3DFMT_D16,
                                                       D3DMULTISAMPLE_NONE);

        step = 10;
        Device().SetRenderTarget(Device().GetBackBuffer(0), MyZbuffer);

        step = 11;
        // From here the states a fresh or reset device lacks are set again, so both paths leave
        // with the same starting point.
        SetFVF(kMeshVertexFvf, false);
        fonts_->CreateFonts();
        SetBlending(0);
        Lighting(true, false);
        SetFilter(D3DTEXF_LINEAR);
        Matrix identity;
        D3DXMatrixIdentity(identity);
        SetWorld(0, identity);
        SetWorld(1, identity);
        CullMode(D3DCULL_CCW, false);
        return true;
    } catch (...) {
        // Read before anything else in the handler, since later calls could overwrite the system's
        // last error.
        const int32_t systemError = platform::LastSystemError();
        const ProgramError e = AsProgramError(std::current_exception());
        return StartupFailure(step, e.Number(), systemError, dispmode, memory, vertexProcessingCaps,
                              creating);
    }
}

// Steps 6.1 to 6.7. From 6.2 on, the first error is tolerated: the failing
// step is skipped and the next one runs, so a failed creation is retried
// with software vertex processing; a second error ends the block.
void ClsD3dEngine::CreateDevice(platform::RenderWindow* hWnd, const DeviceCaps& caps, int& step,
                                int64_t& memory) {
    const QString commandLine = UpperCommandLine();

    step = 61;
    // Software processing is the default; hardware needs both a capable adapter and the /HWVP
    // switch.
    int32_t behaviour = D3DCREATE_SOFTWARE_VERTEXPROCESSING;
    if (caps.VertexProcessingCaps != 0 && commandLine.contains(QStringLiteral("/HWVP"))) {
        WriteLog(QStringLiteral("HWVP"));
        behaviour = D3DCREATE_HARDWARE_VERTEXPROCESSING;
    } else {
        WriteLog(QStringLiteral("SWVP"));
    }

    // Serves as both the order to retry and the record that the one tolerated error is spent. If
    // step 62 fails, 63 creates the device in software, and a failure there is rethrown with step
    // 63. If 62 succeeds, 63 does nothing and a later step may still fail once.
    bool retry = false;
    auto tolerate = [&](int stepNumber, auto&& body) {
        step = stepNumber;
        try {
            body();
        } catch (...) {
            if (retry) throw;
            retry = true;
        }
    };

    tolerate(62, [&] {
        WriteLog(QStringLiteral("Creating device.."));
        d3ddevice = master_->CreateDevice(0, D3DDEVTYPE_HAL, hWnd, behaviour, presentParameters_);
    });
    tolerate(63, [&] {
        if (retry) {
            d3ddevice = master_->CreateDevice(0, D3DDEVTYPE_HAL, hWnd,
                                              D3DCREATE_SOFTWARE_VERTEXPROCESSING, presentParameters_);
        }
    });
    cache_.Forget();
    tolerate(64, [&] {
        // Whole megabytes, rounded down: 33000000 bytes count as 31 and so fall under the limit of
        // 32 below. If this query fails and is tolerated, memory stays 0 and the lower defaults
        // are chosen.
        memory = Device().GetAvailableTextureMem(D3DPOOL_DEFAULT) / kMegabyte;
        WriteLog(QStringLiteral("Available video memory POOL:") + Number(memory));
        WriteLog(QStringLiteral("Available video memory MANAGED:") +
                 Number(Device().GetAvailableTextureMem(D3DPOOL_MANAGED) / kMegabyte));
        WriteLog(QStringLiteral("Available video memory: SYSTEMMEM") +
                 Number(Device().GetAvailableTextureMem(D3DPOOL_SYSTEMMEM) / kMegabyte));
    });
    DeviceSwitches& switches = Switches();
    tolerate(65, [&] {
        switches.BallDetail = memory < 32 ? 20 : 32;
        const qsizetype at = commandLine.indexOf(QStringLiteral("/BD"));
        // Overrides the default set from memory. At most two characters after /BD are read, so
        // /BD24 gives 24 and /BD100 gives 10.
        if (at >= 0) switches.BallDetail = ToInteger(LeadingNumber(commandLine.mid(at + 3, 2)));
    });
    tolerate(66, [&] {
        switches.TextureQuality = memory < 32 ? 0.5f : 1.0f;
        // Independent tests, so the last match wins: /TQ1 together with /TQ3 gives 2.0.
        if (commandLine.contains(QStringLiteral("/TQ1"))) switches.TextureQuality = 0.5f;
        if (commandLine.contains(QStringLiteral("/TQ2"))) switches.TextureQuality = 1.0f;
        if (commandLine.contains(QStringLiteral("/TQ3"))) switches.TextureQuality = 2.0f;
    });
    tolerate(67, [&] {
        // The switches are only ever turned on here; without the text each keeps the value it had.
        if (commandLine.contains(QStringLiteral("/NJ"))) switches.NoJerk = true;
        if (commandLine.contains(QStringLiteral("/NOSAVE"))) switches.NoSave = true;
        if (commandLine.contains(QStringLiteral("/NOENGRAVE"))) switches.NoEngrave = true;
        if (commandLine.contains(QStringLiteral("/NOTHINK"))) switches.nothink = true;
    });
}

void ClsD3dEngine::ResetDevice() {
    EngineHost& host = TheEngineHost();
    // The arguments are worked out before InitialiseDevice enters its try block, so a size
    // overflow or a missing master reaches the caller and not the failure report.
    InitialiseDevice(false, ToInteger(host.ScaleWidth()), ToInteger(host.ScaleHeight()), host.hWnd(),
                     CurrentDisplayMode());
}

// ------------------------------------------------------------ the resources

void ClsD3dEngine::ReleaseResources() {
    pool_->ReleasePooledTextures();
    // Each reset drops just the engine's share of the surface; another holder of the pointer would
    // keep it alive.
    StoredRenderTarget.reset();
    StoredZbuffer.reset();
    MyZbuffer.reset();
    tableResources_->ReleaseDeviceResources();
    AtlasDepthSurface.reset();
    EngineHost& host = TheEngineHost();
    // Views are numbered from 1. The count is read once, before the loop, and set to 0 after it so
    // that Present does not go on to views whose swap chains are gone.
    for (int16_t i = views_->Views(); i >= 1; --i) {
        views_->ReleaseSwapChain(i);
        host.UnloadSurf(i);
        host.UnloadBorder(i);
    }
    views_->SetViews(0);
}

// Drops the device alone; resources are not released here, and Device() raises error 91 from then
// on.
void ClsD3dEngine::KillDevice() { d3ddevice.reset(); }

// ---------------------------------------------------------------- the frame

void ClsD3dEngine::BeginScene() { Device().BeginScene(); }

void ClsD3dEngine::EndScene() { Device().EndScene(); }

void ClsD3dEngine::Present() {
    try {
        Device().Present();
        for (int16_t i = 1; i <= views_->Views(); ++i) {
            // 8 is CameraTypeChat.
            if (views_->CameraType(i) != 8 && views_->Visible(i)) views_->PresentView(i);
        }
    } catch (...) {
        // The error is not passed on, so the caller carries on and recovery is left to the mark
        // set here.
        TheEngineHost().SetResizedAt(1);
        ReportError(QStringLiteral("Device lost (screensaver/ mode switch etc) - attempting to recover)"),
                    false);
    }
}

DisplayMode ClsD3dEngine::CurrentDisplayMode() {
    if (!master_) RaiseError(QStringLiteral("Object variable or With block variable not set"), 91);
    return master_->GetAdapterDisplayMode(0);
}

void ClsD3dEngine::SaveRenderTarget() {
    // There is room for one pair: a second save overwrites the first. The shared pointers keep
    // both surfaces alive after a restore too, until the next save or ReleaseResources.
    StoredRenderTarget = Device().GetRenderTarget();
    StoredZbuffer = Device().GetDepthStencilSurface();
}

void ClsD3dEngine::RestoreRenderTarget() {
    if (!StoredZbuffer) ReportError(QStringLiteral("no zbuffer to restore"), false);
    if (!StoredRenderTarget) ReportError(QStringLiteral("no render target to restore"), false);
    Device().SetRenderTarget(StoredRenderTarget, StoredZbuffer);
}

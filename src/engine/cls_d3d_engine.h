#pragma once
// The graphics engine: one object, held in the global Engine, created by the
// frame loop the first time the main window has settled. It owns the
// graphics device and its depth surface, brackets each frame, keeps the
// often-changed device states cached, and draws from the shared vertex
// arrays through its queues.
//
// The device layer (cls_d3d_engine.cpp, device_failure.cpp): creating the
// device with the command-line quality switches, resetting it after a
// resize or a lost device, the frame, and the start-up failure dialog.
// The states (engine_states.cpp, engine_lighting.cpp): the cached setters,
// transforms, materials and lights. The queues (vertex_queues.cpp).
//
// The small operations do not trap device errors: a failing device call
// reaches the calling procedure's error handler. Calling a device operation
// before the device exists is the runtime's "Object variable not set" (91).
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render_state_cache.h"
#include "engine/vertex_records.h"
#include "platform/gfx/device_records.h"
#include "platform/gfx/gfx_device.h"

class ClsCamera;
class EngineFonts;
class EngineTexturePool;
class EngineViews;
class TableDeviceResources;
struct SceneLight;

namespace platform {
class RenderWindow;
}

class ClsD3dEngine {
public:
    // master: the root object that reads the adapter and makes the device
    // (the main window's MasterD3D).
    explicit ClsD3dEngine(std::shared_ptr<platform::Direct3D> master = platform::MakeGlDirect3D());
    // Releases every pooled texture, then the device.
    ~ClsD3dEngine();
    ClsD3dEngine(const ClsD3dEngine&) = delete;
    ClsD3dEngine& operator=(const ClsD3dEngine&) = delete;

    // The parts built beside the device layer (nullptr: the do-nothing one).
    void SetFonts(EngineFonts* fonts);
    void SetTexturePool(EngineTexturePool* pool);
    void SetViews(EngineViews* views);
    void SetTableResources(TableDeviceResources* resources);
    // The view set installed with SetViews (the do-nothing one until then).
    EngineViews& ViewSet() { return *views_; }

    // ------------------------------------------------------ device and frame

    // Creates the device, or resets it when it exists. True when the device
    // is ready; false after the failure dialog.
    bool InitialiseDevice(bool fullscreen, int16_t width, int16_t height,
                          platform::RenderWindow* hWnd, const DisplayMode& dispmode);
    // InitialiseDevice on the main window's drawing area at its size and the
    // adapter's current mode; the result is not looked at.
    void ResetDevice();
    // Releases everything that lives in the device's memory: pooled
    // textures, the saved and own depth surfaces, the table rendering's
    // resources, the atlas depth surface and every view's swap chain.
    void ReleaseResources();
    void KillDevice();
    void BeginScene();
    void EndScene();
    // Shows the frame: the device's own swap chain, then every visible view
    // that is not a chat view. A failure marks the device lost (the next
    // frame resets it) and is reported; the remaining views wait.
    void Present();
    DisplayMode CurrentDisplayMode();
    void SaveRenderTarget();
    // Reports a missing stored depth surface or render target, then sets
    // the stored pair anyway.
    void RestoreRenderTarget();
    // The message text of an error number, or "Error not found.".
    static QString DXErrorText(int32_t e);

    // Set when the device could not be made and the program must end (the
    // user was told, and sent the report or declined to). The frame loop
    // ends the program when it sees it.
    bool ProgramEnding() const { return programEnding_; }
    // The parameters of the last device creation or reset; each view copies
    // them for its own swap chain.
    const PresentParameters& PresentationParameters() const { return presentParameters_; }
    const std::shared_ptr<platform::Direct3D>& MasterD3D() const { return master_; }

    std::unique_ptr<platform::Direct3DDevice> d3ddevice;
    int32_t format = 0;  // the back-buffer format
    int16_t width = 0, height = 0;
    std::shared_ptr<platform::Surface> MyZbuffer;
    std::shared_ptr<platform::Surface> StoredRenderTarget;
    std::shared_ptr<platform::Surface> StoredZbuffer;
    // The ball atlases' depth surface, released with the other resources.
    std::shared_ptr<platform::Surface> AtlasDepthSurface;
    int16_t CurrentLayout = 1;  // the view layout in use, 1 to 3

    // ------------------------------------------------- states and transforms

    RenderStateCache& Cache() { return cache_; }

    void Lighting(bool v, bool force = false);
    void SpecularEnable(bool Value, bool force = false);
    void CullMode(int32_t value, bool force = false);  // 1 none, 2 clockwise, 3 anticlockwise
    void SetFVF(int32_t value, bool force = false);
    // The cache takes value even when the call is skipped.
    void SetAlphaArg(int32_t value, bool force = false);
    void SetBlending(int32_t Value);
    void zbuffer(bool v);
    // Always sent.
    void AlphaBlend(bool v);
    void NormaliseNormals(bool Value);

    void zwrite(bool v);
    // Magnification, minification and mip filters all three; force has no effect.
    void SetFilter(int32_t Value, bool force = false);
    // Any stage-0 texture-stage state.
    void SetStageState(int32_t type, int32_t value);
    void EdgeAntialias(bool v);
    void Wireframe(bool v);
    void ClipPlaneEnable(int32_t mask);
    void SetClipPlane(int32_t index, const Plane& plane);

    // World matrix n (0 or 1); nothing without a device.
    void SetWorld(int16_t n, const Matrix& matrix);
    void ApplyCamera(ClsCamera& camera, bool mirrored);
    void SetMaterial(const D3DMaterial& material);
    // Applies material m of the material library.
    void SetMyMaterial(int16_t m);
    // Sends scene lights 1 to n as device lights 0 to n - 1, and sets the
    // ambient light, the blend factors, the alpha test and wrap addressing.
    // Device lights above n keep what they held.
    void setupLighting(const std::vector<SceneLight>& lights, int n);

    // --------------------------------------------------------- vertex queues

    // Next free entry of the queue that QueTexVertex, QueLineVertex and
    // QueMeshVertex share: one of them is filled and flushed before another.
    int16_t BufferedVertexCount = 0;
    int16_t FatLineVertexCount = 0;   // QueFatLine's, in TexVerts
    int16_t QuedLineVertexCount = 0;  // QueLine's, in LineVerts

    // Ignored once 6000 are queued.
    void QueTexVertex(const TexVertex& v);
    // Ignored once 20000 are queued.
    void QueLineVertex(const LineVertex& v);
    // Subscript error beyond entry 1500, nothing written.
    void QueMeshVertex(const MeshVertex& v);
    // Subscript error beyond entry 20000, nothing written.
    void QueLine(const Vec3& b, const Vec3& e, int32_t bc, int32_t ec);
    // A ribbon from b to e across Normal, bthickness wide at b and
    // ethickness at e, colours fading from bc to ec: six vertices, the
    // triangles (b1, b2, e1) and (b2, e2, e1). Subscript error beyond entry
    // 6000, nothing written.
    void QueFatLine(const Vec3& b, const Vec3& e, int32_t bc, int32_t ec, float bthickness,
                    float ethickness, const Vec3& Normal);

    // count primitives of the given type from TexVerts; empties the shared queue.
    void DrawTexVertices(int32_t type, int32_t count);
    // The shared queue as a line list when it holds 2 or more; empties it.
    void DrawBufferedLineList();
    // QueLine's lines in format 66, then format 274 again; an empty queue
    // changes nothing.
    void DrawQuedLines();
    // Sets stage 0 alpha to modulate, always; then QueFatLine's triangles
    // in the format the caller set (322).
    void DrawFatlines();
    // The first n entries of MeshVerts as a fan or strip, after CullMode(cull).
    void DrawVertexRecord(int16_t n, bool isFan, int32_t cull);
    // The pixel rectangle with uv's corners (top left, top right, bottom
    // left, bottom right), from TLTexVerts 0 to 3; the caller has set
    // format 324 and the texture.
    void DrawTexturedRect2D(const RECT& rect, int32_t colour, const std::array<Vec2, 4>& uv);

    // The device; "Object variable not set" without one.
    platform::Direct3DDevice& Device();

private:
    // The creation steps 6.1 to 6.7 of InitialiseDevice.
    void CreateDevice(platform::RenderWindow* hWnd, const DeviceCaps& caps, int& step,
                      int64_t& memory);
    // The failure dialog; false.
    bool StartupFailure(int step, int32_t e, int32_t d, const DisplayMode& dispmode,
                        int64_t memory, int32_t vertexProcessingCaps, bool creating);
    // Draws count primitives from an array, refusing to read past its end.
    template <class Record, size_t N>
    void DrawFrom(const std::array<Record, N>& records, int32_t type, int32_t count);

    std::shared_ptr<platform::Direct3D> master_;
    PresentParameters presentParameters_;
    RenderStateCache cache_;
    bool programEnding_ = false;
    EngineFonts* fonts_;
    EngineTexturePool* pool_;
    EngineViews* views_;
    TableDeviceResources* tableResources_;
};

// The engine; nothing until the frame loop makes it.
extern std::unique_ptr<ClsD3dEngine> Engine;

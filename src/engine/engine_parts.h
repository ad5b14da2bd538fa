#pragma once
// The parts of the engine that the device layer calls but that are built
// on their own: the fonts, the texture pool, the view set, and the drawing
// resources the table rendering makes on the device. Each base class does
// nothing (no fonts, an empty pool, no views), so the device works before
// they exist; each part installs itself on the engine.
#include <QString>
#include <cstdint>

// The engine's four fonts, made for each device.
class EngineFonts {
public:
    virtual ~EngineFonts() = default;
    // Sets the four fonts to nothing, so that they are made again.
    virtual void ForgetFonts() {}
    virtual void CreateFonts() {}
};

// The pooled textures.
class EngineTexturePool {
public:
    virtual ~EngineTexturePool() = default;
    // Releases the texture of every entry and empties the pool; the names stay.
    virtual void ReleasePooledTextures() {}
    // Binds the pooled texture of that name to stage 0.
    virtual void SetTexture(const QString& /*name*/, bool /*force*/) {}
};

// The view set: views 1 to Views.
class EngineViews {
public:
    virtual ~EngineViews() = default;
    virtual int16_t Views() const { return 0; }
    virtual void SetViews(int16_t /*count*/) {}
    // The CameraType of view i's camera and whether the view is visible.
    virtual int32_t CameraType(int16_t /*i*/) const { return 0; }
    virtual bool Visible(int16_t /*i*/) const { return false; }
    // Presents view i's swap chain; a failure is thrown.
    virtual void PresentView(int16_t /*i*/) {}
    virtual void ReleaseSwapChain(int16_t /*i*/) {}
};

// The table rendering's own device resources: the reflection depth surface,
// the reflection textures and the scene imposter depth surface.
class TableDeviceResources {
public:
    virtual ~TableDeviceResources() = default;
    // Sets them all to nothing before a device reset.
    virtual void ReleaseDeviceResources() {}
};

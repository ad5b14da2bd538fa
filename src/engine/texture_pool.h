#pragma once
// Every texture of the program, found by name: pictures (a path relative to
// the program folder, "pics\baize.jpg") and render targets (names beginning
// with "!", such as "!perc" or "!balls1"). Pictures are turned once into
// DXT3 textures with full mip chains and kept as .dds files in the data
// folder, so later starts read the packed file instead of the picture.
//
// A cache file's name says which picture and which size it holds: the
// picture's path as found on disk, relative to the program folder, with
// every character outside letters, digits and "-._~" written as %XX (the
// separators too, so "a\bc.png" and "ab\c.png" never share a file and no
// name reaches outside the data folder), then "@", the size asked for
// (width "x" height, 0 for the picture's own) and ".dds". A picture that is
// newer than its cache file is read again. All cache files lie directly in
// the data folder, so deleting its *.dds files empties the cache.
//
// The pool installs itself on the engine it is made for and takes itself
// off again when it goes.
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/engine_parts.h"

class ClsD3dEngine;

namespace platform {
class Direct3DDevice;
class Surface;
class Texture;
}  // namespace platform

// One entry of the pool.
struct PooledTexture {
    QString name;                                // compared exactly, case included
    std::shared_ptr<platform::Texture> texture;  // nothing when not loaded
    int16_t width = 0, height = 0;               // as asked; 0 is the picture's own size
};

class PooledTextures : public EngineTexturePool {
public:
    explicit PooledTextures(ClsD3dEngine& engine);
    ~PooledTextures() override;
    PooledTextures(const PooledTextures&) = delete;
    PooledTextures& operator=(const PooledTextures&) = delete;

    // The first entry 1 to PoolCount named filename exactly; 0 when none.
    // IgnoreMissing has no effect.
    int16_t TextureIndex(const QString& filename, bool IgnoreMissing = false) const;
    // Adds the entry, or makes the one of that name again (releasing its
    // texture): a render target for a "!" name, else the picture through the
    // cache. A missing picture is logged and keeps its entry without a
    // texture. The entry's index; 0 after a reported failure.
    int16_t PoolTexture(const QString& name, int16_t width, int16_t height, int16_t levels);
    // The picture at path (a full path in the program's form) as a DXT3
    // texture with a full mip chain, at width x height (0: its own), through
    // the cache file. Nothing when neither the cache nor the picture can be
    // read (nothing reported); a cache file that cannot be written is
    // reported and the texture is returned all the same.
    std::shared_ptr<platform::Texture> CreateTexture(const QString& path, int16_t width,
                                                     int16_t height);
    // Binds the named texture to stage 0 unless the state cache says it is
    // bound already (force binds anyway). A name not in the pool unbinds.
    void SetTexture(const QString& name, bool force) override;
    // Draws into level 0 of the named texture with the given depth surface.
    // A name without a texture fails ("Object variable not set").
    void RenderToPooledTexture(const QString& name, const std::shared_ptr<platform::Surface>& depth);
    // The stock textures in their fixed order, then each view's ball atlas
    // and scene imposter targets as its camera type needs them.
    void PoolStockTextures();
    // Releases every texture; PoolCount 0, the names stay.
    void ReleasePooledTextures() override;

    // The cache file's name (without folder) for a picture path and size.
    static QString CacheFileName(const QString& path, int16_t width, int16_t height);

    // The main window's switch: rebuild the cache file of every picture loaded.
    bool RegenTextures = false;

    std::vector<PooledTexture> TexturePool;  // entries 0 to at least 5; entry 0 never named
    int16_t PoolCount = 0;

private:
    platform::Direct3DDevice& Device();

    ClsD3dEngine& engine_;
};

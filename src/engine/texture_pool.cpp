/*
 * Keeps textures in a vector of named entries and creates, binds and releases them through the
 * engine's device. PoolTexture finds or adds an entry, then makes a render target or loads a
 * picture through CreateTexture, which prefers a packed cache file to decoding the picture.
 * Lookups return an index, where 0 means not found and also selects the nameless entry 0, whose
 * texture is empty. After ReleasePooledTextures the entries must be pooled again before they can
 * be found, as PoolStockTextures does for the fixed set and the views.
 */
#include "engine/texture_pool.h"

#include <QFileInfo>
#include <QImageReader>
#include <QUrl>
#include <cmath>

#include "engine/camera_host.h"
#include "engine/cls_d3d_engine.h"
#include "engine/device_switches.h"
#include "foundation/foundation_state.h"
#include "foundation/log.h"
#include "foundation/profiler.h"
#include "platform/gfx/dds_file.h"
#include "platform/gfx/gfx_device.h"
#include "platform/system/file_paths.h"
#include "platform/system/program_error.h"

namespace {

// Entry 0 stands for "no texture", so five of these can be filled before the vector grows.
constexpr int kFirstPoolSize = 6;  // entries 0 to 5

// A Single as an Integer: nearest, halves to the even neighbour.
int16_t ToInteger(float v) { return static_cast<int16_t>(std::nearbyint(v)); }

// One row of the stock list: a size at quality 1 and which sides follow the quality setting. A
// size of 0 asks for the picture's own.
struct StockTexture {
    const char* name;
    float width, height;
    bool scaleWidth, scaleHeight;  // times the texture quality
};

// In this order, so that the stock entries get the same indexes after
// every reset.
constexpr StockTexture kStockTextures[] = {
    {"pics\\mytable.jpg", 800, 400, false, false},   {"pics\\chalk.png", 32, 32, true, true},
    {"pics\\net.png", 128, 128, true, true},         {"pics\\shadow.png", 32, 32, false, false},
    {"pics\\leather.jpg", 128, 128, true, true},     {"pics\\baize.jpg", 256, 256, true, true},
    {"pics\\blank.png", 1, 1, false, false},         {"pics\\panel.jpg", 256, 128, true, true},
    {"pics\\cue.png", 32, 256, true, false},         {"!perc", 128, 128, false, false},
    {"!percs", 64, 64, false, false},                 {"pics\\words.png", 0, 0, false, false},
    {"pics\\floor.jpg", 256, 256, true, true},       {"pics\\glass.png", 32, 32, true, true},
    {"pics\\environ.jpg", 512, 512, true, true},     {"pics\\bricks.jpg", 256, 256, true, true},
    {"pics\\mahogany.jpg", 128, 128, true, true},    {"pics\\broken.png", 128, 128, true, true},
    {"pics\\burr.jpg", 128, 32, true, true},         {"pics\\shadsq.png", 128, 128, true, true},
    {"pics\\tj.png", 32, 1, false, false},           {"pics\\poolballs.png", 512, 512, false, false},
};

}  // namespace

// The engine holds a plain pointer to this pool and the pool a reference to the engine, so the
// engine must outlive it; the destructor clears the pointer.
PooledTextures::PooledTextures(ClsD3dEngine& engine) : TexturePool(kFirstPoolSize), engine_(engine) {
    engine_.SetTexturePool(this);
}

PooledTextures::~PooledTextures() { engine_.SetTexturePool(nullptr); }

platform::Direct3DDevice& PooledTextures::Device() {
    if (!engine_.d3ddevice) RaiseError(QStringLiteral("Object variable or With block variable not set"), 91);
    return *engine_.d3ddevice;
}

int16_t PooledTextures::TextureIndex(const QString& filename, bool /*IgnoreMissing*/) const {
    // Only entries up to PoolCount are searched, so names left behind by ReleasePooledTextures are
    // not found.
    for (int16_t i = 1; i <= PoolCount; ++i) {
        if (TexturePool[static_cast<size_t>(i)].name == filename) return i;
    }
    return 0;
}

int16_t PooledTextures::PoolTexture(const QString& name, int16_t width, int16_t height,
                                    int16_t levels) {
    // step records how far the work has got, so that the report in the catch block can say where
    // it failed.
    int step = 1;
    try {
        int16_t i = TextureIndex(name);
        if (i == 0) {
            if (PoolCount == 32767) RaiseError(QStringLiteral("Overflow"), 6);
            i = ++PoolCount;
            // Grows with ten spare entries: index 6 in a vector of 6 makes it 16. Resizing moves
            // the entries, so the reference to this one is taken only afterwards.
            if (static_cast<size_t>(i) >= TexturePool.size()) TexturePool.resize(static_cast<size_t>(i) + 10);
        }
        step = 2;
        PooledTexture& entry = TexturePool[static_cast<size_t>(i)];
        entry.name = name;
        // The old texture is let go before the new one is made, so after a failure the entry keeps
        // its name and size but has no texture.
        entry.texture.reset();
        entry.width = width;
        entry.height = height;
        const QString path = Shared().ProgramFolder + name;
        if (name.startsWith(QLatin1Char('!'))) {
            step = 3;
            // Render targets must live in the default pool, whose resources Direct3D requires to
            // be released before a device reset. Only this branch uses levels; pictures get a full
            // mip chain.
            entry.texture = Device().CreateTexture(width, height, levels, D3DUSAGE_RENDERTARGET,
                                                   D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT);
        } else if (platform::PathExists(path)) {
            step = 4;
            // May yield nothing for an unreadable picture; the entry's index is still returned, so
            // a nonzero result does not promise a texture.
            entry.texture = CreateTexture(path, width, height);
        } else {
            step = 5;
            WriteLog(QStringLiteral("(not critical) Missing ") + path, false);
        }
        return i;
    } catch (...) {
        const ProgramError e = AsProgramError(std::current_exception());
        ReportError(e.Description() + QStringLiteral(" at ") + QString::number(step) +
                        QStringLiteral(" in PoolTexture creating ") + name + QStringLiteral(" at ") +
                        QString::number(width) + QStringLiteral("*") + QString::number(height),
                    true);
        return 0;
    }
}

QString PooledTextures::CacheFileName(const QString& path, int16_t width, int16_t height) {
    QString relative = platform::FindFile(path);
    const QString folder = platform::ToSlashes(Shared().ProgramFolder);
    if (!folder.isEmpty() && relative.startsWith(folder)) relative = relative.mid(folder.size());
    // One separator for both ways of writing it, so one picture has one name.
    relative.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return QString::fromLatin1(QUrl::toPercentEncoding(relative)) + QStringLiteral("@") +
           QString::number(width) + QStringLiteral("x") + QString::number(height) +
           QStringLiteral(".dds");
}

std::shared_ptr<platform::Texture> PooledTextures::CreateTexture(const QString& path, int16_t width,
                                                                 int16_t height) {
    ProfileScope profile(ProfileId::CreateTexture);
    const QString cacheFile = Shared().temppath + CacheFileName(path, width, height);
    const QString cacheOnDisk = platform::FindFile(cacheFile);
    const QString pictureOnDisk = platform::FindFile(path);
    const QFileInfo cache(cacheOnDisk);
    // Either condition skips the cache file for reading, but the new result is still saved over
    // it.
    const bool rebuild = RegenTextures || TheCameraHost().EditingTable();
    if (!rebuild && cache.exists() &&
        cache.lastModified() >= QFileInfo(pictureOnDisk).lastModified()) {
        try {
            return platform::CreateDxt3Texture(Device(), platform::LoadDdsFile(cacheOnDisk));
        } catch (...) {
            // A damaged cache file is made again from the picture.
        }
    }
    platform::Dxt3Texture packed;
    std::shared_ptr<platform::Texture> texture;
    try {
        QImageReader reader(pictureOnDisk);
        const QImage picture = reader.read();
        // Returning here leaves any existing cache file untouched, since saving comes only after a
        // texture was made.
        if (picture.isNull()) return nullptr;
        packed = platform::MakeDxt3MipChain(picture, width, height);
        texture = platform::CreateDxt3Texture(Device(), packed);
    } catch (...) {
        return nullptr;
    }
    // The texture made in memory serves all the same; the player hears of
    // an unwritable data folder once a run.
    QString reason;
    // Saved last, and from the same packed data the texture was built from, so a later load from
    // the cache gives the same mip chain.
    if (!platform::SaveDdsFile(cacheOnDisk, packed, &reason))
        ReportWriteFailure(QStringLiteral("Saving a prepared picture"), cacheOnDisk, reason);
    return texture;
}

void PooledTextures::SetTexture(const QString& name, bool force) {
    ProfileScope profile(ProfileId::SetTexture);
    std::optional<QString>& bound = engine_.Cache().Texture;
    // After Forget the cached name is unknown and matches nothing, not even an empty name.
    // PoolTexture does not touch this cache, so a name that was bound and then pooled again needs
    // force for its new texture to be bound.
    if (!force && bound == name) return;
    // An unknown name gives index 0, whose empty texture pointer clears the stage. The name is
    // recorded all the same, so repeating it is skipped.
    Device().SetTexture(0, TexturePool[static_cast<size_t>(TextureIndex(name))].texture);
    bound = name;
}

// The previous target is not kept here; a caller that needs it back saves it first, as MakePercTex
// does.
void PooledTextures::RenderToPooledTexture(const QString& name,
                                           const std::shared_ptr<platform::Surface>& depth) {
    const std::shared_ptr<platform::Texture>& texture =
        TexturePool[static_cast<size_t>(TextureIndex(name))].texture;
    if (!texture) RaiseError(QStringLiteral("Object variable or With block variable not set"), 91);
    Device().SetRenderTarget(texture->GetSurfaceLevel(0), depth);
}

void PooledTextures::PoolStockTextures() {
    ProfileScope profile(ProfileId::PoolStockTextures);
    WriteLog(QStringLiteral("PoolStockTextures"), false);
    const float q = Switches().TextureQuality;
    for (const StockTexture& t : kStockTextures) {
        // At quality 0.5 a 256 x 256 picture is asked for at 128 x 128, while the cue, scaled in
        // width only, becomes 16 x 256. The size is part of the cache file's name, so each quality
        // has its own files.
        PoolTexture(QString::fromLatin1(t.name), ToInteger(t.scaleWidth ? t.width * q : t.width),
                    ToInteger(t.scaleHeight ? t.height * q : t.height), 1);
    }
    EngineViews& views = engine_.ViewSet();
    for (int16_t i = 1; i <= views.Views(); ++i) {
        WriteLog(QStringLiteral("Pooling textures for view ") + QString::number(i), false);
        const int32_t t = views.CameraType(i);
        // Type 5 gets a ball target but no imposter target; types 1, 3 and 7 get both. The view
        // number in the name keeps the targets of different views apart.
        if (t == 3 || t == 1 || t == 7 || t == 5) {
            PoolTexture(QStringLiteral("!balls") + QString::number(i), 256, 256, 1);
        }
        if (t == 3 || t == 1 || t == 7) {
            PoolTexture(QStringLiteral("!imposters") + QString::number(i), 512, 512, 1);
        }
    }
}

void PooledTextures::ReleasePooledTextures() {
    // Covers the whole vector, beyond PoolCount too, so no entry holds on to a device resource.
    // The vector keeps its size, and the next PoolTexture starts again at entry 1.
    for (PooledTexture& entry : TexturePool) entry.texture.reset();
    PoolCount = 0;
}

// A compressed texture from the texture cache, as the texture pool reads it,
// through to the texture made from it: the pool reads the cache file of a
// picture older than it and hands every level to the device, whose textures
// here check each level's blocks as the OpenGL upload does and unpack them.
// A damaged cache file is made again from the picture.
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <algorithm>

#include "engine/recording_device.h"
#include "engine/texture_pool.h"
#include "platform/gfx/dds_file.h"
#include "platform/system/program_error.h"
#include "support/fuzz_views.h"
#include "support/fuzz_world.h"

namespace {

// A DXT3 texture that holds its levels' sizes and unpacks what it is given.
class UnpackingTexture : public platform::Texture {
public:
    UnpackingTexture(int32_t width, int32_t height, int32_t levels) {
        for (int32_t i = 0; i < std::max(levels, 1); ++i) {
            sizes_.push_back({width, height});
            width = std::max(1, width / 2);
            height = std::max(1, height / 2);
        }
    }
    int32_t GetLevelCount() const override { return static_cast<int32_t>(sizes_.size()); }
    SurfaceDesc GetLevelDesc(int32_t level) const override {
        return {D3DFMT_DXT3, 0, D3DPOOL_MANAGED, sizes_.at(level).first, sizes_.at(level).second};
    }
    std::shared_ptr<platform::Surface> GetSurfaceLevel(int32_t) override { return nullptr; }
    void UpdateLevel(int32_t, const QImage&) override {}
    void UpdateCompressedLevel(int32_t level, const QByteArray& blocks) override {
        // The same refusal as the device's: a level that does not exist or
        // blocks that do not fill it.
        if (level < 0 || level >= GetLevelCount() ||
            blocks.size() != platform::Dxt3LevelBytes(sizes_[level].first, sizes_[level].second))
            RaiseError(QStringLiteral("UpdateCompressedLevel failed"), 5);
        const QImage unpacked = platform::DecompressDxt3(blocks, sizes_[level].first, sizes_[level].second);
        if (unpacked.width() != sizes_[level].first) __builtin_trap();
    }

private:
    std::vector<std::pair<int32_t, int32_t>> sizes_;
};

class UnpackingDevice : public engine_test::RecordingDevice {
public:
    using RecordingDevice::RecordingDevice;
    std::shared_ptr<platform::Texture> CreateTexture(int32_t width, int32_t height, int32_t levels, int32_t usage,
                                                     int32_t format, int32_t pool) override {
        if (format != D3DFMT_DXT3) return RecordingDevice::CreateTexture(width, height, levels, usage, format, pool);
        return std::make_shared<UnpackingTexture>(width, height, levels);
    }
};

class UnpackingDirect3D : public engine_test::RecordingDirect3D {
public:
    std::unique_ptr<platform::Direct3DDevice> CreateDevice(int32_t, int32_t, platform::RenderWindow*, int32_t,
                                                           const PresentParameters&) override {
        return std::make_unique<UnpackingDevice>(log);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzWorld& w = FuzzingWorld();
    static FuzzViews views(std::make_shared<UnpackingDirect3D>());
    static PooledTextures pool(*views.engine);
    // The picture: small, and older than every cache file.
    static const QString picture = [&w] {
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(qRgba(10, 120, 30, 200));
        const QString path = w.folders.programFolder + QStringLiteral("pics/p.png");
        w.folders.WriteProgramFile(QStringLiteral("pics/p.png"), QByteArray());
        image.save(path);
        QFile file(path);
        file.open(QIODevice::ReadWrite);
        file.setFileTime(QDateTime(QDate(2000, 1, 1), QTime(0, 0)), QFileDevice::FileModificationTime);
        return path;
    }();
    views.ForgetCalls();
    w.folders.WriteDataFile(PooledTextures::CacheFileName(picture, 0, 0), InputBytes(data, size));
    try {
        pool.CreateTexture(picture, 0, 0);
    } catch (const ProgramError&) {
        // Pooling the texture reports it.
    }
    return 0;
}

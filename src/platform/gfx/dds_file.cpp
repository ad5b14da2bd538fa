/*
 * Makes, stores and loads DXT3 textures. A picture goes through MakeDxt3MipChain, which scales
 * each level and packs it with CompressDxt3; WriteDds then puts a header before the blocks.
 * Loading runs the other way: ReadDds checks the header and cuts the bytes into levels, and
 * CreateDxt3Texture hands these to the device still packed. Writer, reader and packer all take
 * level sizes from Dxt3LevelBytes and halve sides the same way, so these must change together.
 */
#include "platform/gfx/dds_file.h"

#include <QDataStream>
#include <QFile>
#include <algorithm>
#include <thread>
#include <vector>
#include <squish.h>

#include "platform/gfx/gfx_device.h"
#include "platform/gfx/render_states.h"
#include "platform/system/file_paths.h"
#include "platform/system/program_error.h"

namespace platform {

namespace {

constexpr int32_t kHeaderSize = 124;
constexpr int32_t kPixelFormatSize = 32;
// At this limit a level takes 4096 * 4096 * 16 = 268435456 bytes, which still fits the 32-bit
// sizes used here.
constexpr int32_t kMaxSide = 16384;

// Header flags and capabilities.
constexpr int32_t DDSD_CAPS = 0x1;
constexpr int32_t DDSD_HEIGHT = 0x2;
constexpr int32_t DDSD_WIDTH = 0x4;
constexpr int32_t DDSD_PIXELFORMAT = 0x1000;
constexpr int32_t DDSD_MIPMAPCOUNT = 0x20000;
constexpr int32_t DDSD_LINEARSIZE = 0x80000;
constexpr int32_t DDPF_FOURCC = 0x4;
constexpr int32_t DDSCAPS_COMPLEX = 0x8;
constexpr int32_t DDSCAPS_TEXTURE = 0x1000;
constexpr int32_t DDSCAPS_MIPMAP = 0x400000;

constexpr int32_t kNotDds = 321;  // "Invalid file format"

[[noreturn]] void NotDds(const char* why) {
    RaiseError(QStringLiteral("Invalid file format (%1)").arg(QLatin1String(why)), kNotDds);
}

// Levels of a full chain down to 1 x 1.
int32_t ChainLength(int32_t width, int32_t height) {
    int32_t n = 1;
    // The longer side decides, while the shorter one stays at 1: 8 x 2, 4 x 1, 2 x 1, 1 x 1 gives
    // 4.
    while (width > 1 || height > 1) {
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        ++n;
    }
    return n;
}

}  // namespace

int32_t Dxt3LevelBytes(int32_t width, int32_t height) {
    // Sides round up to whole blocks: 5 x 3 texels take 2 * 1 blocks, 32 bytes.
    return ((width + 3) / 4) * ((height + 3) / 4) * 16;
}

QByteArray CompressDxt3(const QImage& picture) {
    // This format has the bytes in the order R, G, B, A that squish reads, and its colours are not
    // premultiplied.
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    const int32_t width = rgba.width();
    const int32_t height = rgba.height();
    QByteArray blocks(Dxt3LevelBytes(width, height), '\0');
    // Each 4 x 4 block is packed on its own, texels past the picture's edge
    // masked out: what libsquish's whole-picture call does, but without its
    // thread team, which on a busy machine spends far more time waiting for
    // its threads than packing the small levels of a mip chain. The blocks
    // are stored a row of blocks after another, so bands of block rows pack
    // into their own part of the level, large levels on several cores.
    const int32_t blockColumns = (width + 3) / 4;
    const int32_t blockRows = (height + 3) / 4;
    // Packs the block rows from firstRow on. The output position follows from firstRow alone, so
    // bands write to separate ranges and need no lock.
    const auto pack = [&](int32_t firstRow, int32_t rows) {
        char* out = blocks.data() + static_cast<qsizetype>(firstRow) * blockColumns * 16;
        for (int32_t by = firstRow; by < firstRow + rows; ++by) {
            for (int32_t bx = 0; bx < blockColumns; ++bx, out += 16) {
                uint8_t texels[16 * 4] = {};
                // Bit py * 4 + px marks a texel inside the picture. In a picture 5 wide, the
                // second block of a full row has just its first column, mask 0x1111.
                int mask = 0;
                for (int32_t py = 0; py < 4; ++py) {
                    const int32_t y = by * 4 + py;
                    if (y >= height) break;
                    const uchar* line = rgba.constScanLine(y);
                    for (int32_t px = 0; px < 4; ++px) {
                        const int32_t x = bx * 4 + px;
                        if (x >= width) break;
                        std::copy_n(line + x * 4, 4, texels + (py * 4 + px) * 4);
                        mask |= 1 << (py * 4 + px);
                    }
                }
                squish::CompressMasked(texels, mask, out, squish::kDxt3);
            }
        }
    };
    constexpr int64_t kPixelsPerBand = 128 * 128;
    const auto cores = static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency()));
    // One band for each 16384 pixels, but no more than there are cores or block rows. 512 x 512
    // asks for 16 bands and gets 8 on eight cores; 64 x 64 gets 1.
    const auto bands = static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{width} * height / kPixelsPerBand, 1, std::min(cores, blockRows)));
    std::vector<std::jthread> workers;
    workers.reserve(static_cast<size_t>(bands) - 1);
    int32_t row = 0;
    for (int32_t band = 0; band < bands; ++band) {
        // The first bands take the remainder: 10 block rows in 4 bands split as 3, 3, 2, 2.
        const int32_t rows = blockRows / bands + (band < blockRows % bands ? 1 : 0);
        // The last band runs on the calling thread, so a small level starts no thread. A worker
        // gets copies of row and rows, so advancing row below does not affect it.
        if (band + 1 < bands) {
            workers.emplace_back(pack, row, rows);
        } else {
            pack(row, rows);
        }
        row += rows;
    }
    return blocks;
}

QImage DecompressDxt3(const QByteArray& blocks, int32_t width, int32_t height) {
    // squish is not told how long the blocks are, so the length is checked first. Extra bytes are
    // ignored.
    if (width <= 0 || height <= 0 || blocks.size() < Dxt3LevelBytes(width, height)) {
        NotDds("short level");
    }
    QImage rgba(width, height, QImage::Format_RGBA8888);
    squish::DecompressImage(rgba.bits(), width, height, static_cast<int>(rgba.bytesPerLine()),
                            blocks.constData(), squish::kDxt3);
    return rgba.convertToFormat(QImage::Format_ARGB32);
}

Dxt3Texture MakeDxt3MipChain(const QImage& picture, int32_t width, int32_t height) {
    if (picture.isNull()) NotDds("no picture");
    // Scaling works on premultiplied colours, so that transparent texels do
    // not bleed their colour into their neighbours.
    QImage level = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Each side is chosen separately, so giving just one of them changes the picture's
    // proportions.
    const int32_t w = width > 0 ? width : level.width();
    const int32_t h = height > 0 ? height : level.height();
    if (level.width() != w || level.height() != h) {
        level = level.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    Dxt3Texture texture;
    texture.width = w;
    texture.height = h;
    const int32_t count = ChainLength(w, h);
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0) {
            // Scales the unpacked level above, so packing losses do not add up down the chain.
            level = level.scaled(std::max(1, level.width() / 2), std::max(1, level.height() / 2),
                                 Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        texture.levels.push_back(CompressDxt3(level));
    }
    return texture;
}

QByteArray WriteDds(const Dxt3Texture& texture) {
    const int32_t levels = static_cast<int32_t>(texture.levels.size());
    QByteArray bytes;
    QDataStream w(&bytes, QIODevice::WriteOnly);
    w.setByteOrder(QDataStream::LittleEndian);
    // writeRawData adds no length prefix, which the stream's << for a byte array would.
    w.writeRawData("DDS ", 4);
    w << kHeaderSize;
    w << (DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT | DDSD_MIPMAPCOUNT |
          DDSD_LINEARSIZE);
    // Height comes before width in the header.
    w << texture.height << texture.width;
    w << Dxt3LevelBytes(texture.width, texture.height);  // linear size of level 0
    w << int32_t{0};                                     // depth
    w << levels;
    for (int i = 0; i < 11; ++i) w << int32_t{0};  // reserved
    w << kPixelFormatSize << DDPF_FOURCC;
    w.writeRawData("DXT3", 4);
    for (int i = 0; i < 5; ++i) w << int32_t{0};  // bit count and the four masks
    // The mip capabilities are set just when there is more than one level, while the level count
    // above is written in either case.
    w << (DDSCAPS_TEXTURE | (levels > 1 ? DDSCAPS_COMPLEX | DDSCAPS_MIPMAP : 0));
    for (int i = 0; i < 4; ++i) w << int32_t{0};  // caps 2 to 4, reserved
    for (const QByteArray& level : texture.levels) w.writeRawData(level.constData(), level.size());
    return bytes;
}

Dxt3Texture ReadDds(const QByteArray& bytes) {
    // With 128 bytes present, every header read below stays inside the data.
    if (bytes.size() < 4 + kHeaderSize || !bytes.startsWith("DDS ")) NotDds("no DDS mark");
    QDataStream r(bytes);
    r.setByteOrder(QDataStream::LittleEndian);
    r.skipRawData(4);
    // Reads the next 32-bit field, so the order of these calls and skips is the header's layout.
    auto Long = [&r] {
        int32_t v = 0;
        r >> v;
        return v;
    };
    if (Long() != kHeaderSize) NotDds("header size");
    const int32_t flags = Long();
    Dxt3Texture texture;
    texture.height = Long();
    texture.width = Long();
    r.skipRawData(2 * 4);  // linear size, depth
    int32_t levels = Long();
    r.skipRawData(11 * 4);
    if (Long() != kPixelFormatSize) NotDds("pixel format size");
    const int32_t pixelFlags = Long();
    const QByteArray fourCC = bytes.mid(4 + 80, 4);
    if (!(pixelFlags & DDPF_FOURCC) || fourCC != QByteArrayLiteral("DXT3")) NotDds("not DXT3");
    // Checked before the sizes are used for the chain length and the level bytes.
    if (texture.width <= 0 || texture.height <= 0 || texture.width > kMaxSide ||
        texture.height > kMaxSide) {
        NotDds("size");
    }
    // A file without a mip count still holds level 0.
    if (!(flags & DDSD_MIPMAPCOUNT) || levels == 0) levels = 1;
    if (levels < 0 || levels > ChainLength(texture.width, texture.height)) NotDds("level count");
    qsizetype at = 4 + kHeaderSize;
    int32_t w = texture.width, h = texture.height;
    for (int32_t i = 0; i < levels; ++i) {
        const int32_t size = Dxt3LevelBytes(w, h);
        // Bytes after the last level are ignored. An 8 x 8 texture with 4 levels needs 64 + 16 +
        // 16 + 16 = 112 bytes after the header.
        if (bytes.size() - at < size) NotDds("missing blocks");
        texture.levels.push_back(bytes.mid(at, size));
        at += size;
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    return texture;
}

bool SaveDdsFile(const QString& path, const Dxt3Texture& texture, QString* reason) {
    const std::optional<QString> failure = WriteWholeFile(path, WriteDds(texture));
    // On success *reason is left as it was.
    if (failure && reason) *reason = *failure;
    return !failure;
}

Dxt3Texture LoadDdsFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Any failure to open the file is reported this way, not just a missing one.
        RaiseError(QStringLiteral("File not found: ") + path, 53);
    }
    return ReadDds(file.readAll());
}

std::shared_ptr<Texture> CreateDxt3Texture(Direct3DDevice& device, const Dxt3Texture& texture) {
    const int32_t levels = static_cast<int32_t>(texture.levels.size());
    std::shared_ptr<Texture> t =
        device.CreateTexture(texture.width, texture.height, levels, 0, D3DFMT_DXT3, D3DPOOL_MANAGED);
    // The blocks go up as stored, level i of the file into level i of the texture.
    for (int32_t i = 0; i < levels; ++i) t->UpdateCompressedLevel(i, texture.levels[i]);
    return t;
}

}  // namespace platform

#pragma once
// Compressed textures on disk: DXT3 pictures with their mip chains, stored
// as DDS files the way the common texture tools write them (the "DDS "
// mark, a 124-byte header, a 32-byte pixel format naming "DXT3", then the
// blocks of every level, largest first). libsquish packs and unpacks the
// 4 x 4 blocks; every level is stored top row first.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class Direct3DDevice;
class Texture;

// A DXT3 texture in memory: level 0 is width x height, each further level
// half the one before (at least 1), down to as many levels as are held.
struct Dxt3Texture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<QByteArray> levels;  // the blocks of each level
};

// The bytes a DXT3 level of that size takes: 16 per block of 4 x 4 texels.
int32_t Dxt3LevelBytes(int32_t width, int32_t height);

// Packs a picture into DXT3 blocks (colours as they are, alpha in 4 bits).
QByteArray CompressDxt3(const QImage& picture);
// Unpacks a level into a picture (ARGB32).
QImage DecompressDxt3(const QByteArray& blocks, int32_t width, int32_t height);

// The picture scaled (linear filter) to width x height, 0 keeping its own
// width or height, then the whole mip chain down to 1 x 1, each level
// filtered down from the one above and packed.
Dxt3Texture MakeDxt3MipChain(const QImage& picture, int32_t width, int32_t height);

// The file's bytes.
QByteArray WriteDds(const Dxt3Texture& texture);
// Reads a DDS file's bytes. Throws ProgramError for anything that is not a
// whole DXT3 texture (wrong mark or header, another format, a size of 0 or
// above 16384, more levels than the chain has, or missing blocks).
Dxt3Texture ReadDds(const QByteArray& bytes);

// Writes the file whole or not at all: a failed write leaves no partial
// file behind. False when it could not be written, with the system's reason
// in *reason when given.
bool SaveDdsFile(const QString& path, const Dxt3Texture& texture, QString* reason = nullptr);
// Reads a DDS file (path on disk). Throws ProgramError when it cannot be
// read or is not a whole DXT3 texture.
Dxt3Texture LoadDdsFile(const QString& path);

// A managed DXT3 texture on the device holding every level.
std::shared_ptr<Texture> CreateDxt3Texture(Direct3DDevice& device, const Dxt3Texture& texture);

}  // namespace platform

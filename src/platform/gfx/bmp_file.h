#pragma once
// Pictures saved as Windows bitmap files the way the program's captures are
// written: 32 bits a pixel (blue, green, red, alpha), uncompressed, rows
// bottom to top, a 14-byte file header and a 40-byte information header.
#include <QImage>
#include <QString>

namespace platform {

// Writes image to path (a path on disk). Throws ProgramError (75) when the
// file cannot be written.
void SaveBitmap32(const QString& path, const QImage& image);

}  // namespace platform

/*
 * Writes a picture as its headers followed by its pixels, one byte at a time through a
 * little-endian stream. The bytes go to a temporary file that replaces path only on commit, so an
 * error before that leaves an earlier file there as it was.
 */
#include "platform/gfx/bmp_file.h"

#include <QDataStream>
#include <QSaveFile>

#include "platform/system/program_error.h"

namespace platform {

void SaveBitmap32(const QString& path, const QImage& image) {
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    const quint32 width = static_cast<quint32>(pixels.width());
    const quint32 height = static_cast<quint32>(pixels.height());
    const quint32 imageBytes = width * height * 4;
    // Also the offset of the pixels: a 2 x 2 picture has 16 bytes of them, so its file is 54 + 16
    // = 70 bytes.
    constexpr quint32 kHeaders = 14 + 40;

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        RaiseError(QStringLiteral("Path/File access error"), 75);
    }
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    // File header.
    out << quint8('B') << quint8('M') << quint32(kHeaders + imageBytes) << quint16(0) << quint16(0)
        << kHeaders;
    // Information header: bottom-up rows, one plane, 32 bits, no compression.
    out << quint32(40) << qint32(width) << qint32(height) << quint16(1) << quint16(32)
        << quint32(0) << imageBytes << qint32(0) << qint32(0) << quint32(0) << quint32(0);
    // Rows of 4-byte pixels already end on the 4-byte boundary the format asks for, so no padding
    // is written.
    for (int y = pixels.height() - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            out << quint8(qBlue(row[x])) << quint8(qGreen(row[x])) << quint8(qRed(row[x]))
                << quint8(qAlpha(row[x]));
        }
    }
    // commit() does not report a flush that fails (a full disk): flush first.
    if (out.status() != QDataStream::Ok || !file.flush() || !file.commit()) {
        RaiseError(QStringLiteral("Path/File access error"), 75);
    }
}

}  // namespace platform

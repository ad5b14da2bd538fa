/*
 * Packs a file into a zlib stream followed by a short trailer, and takes such a datagram apart
 * again. The trailer carries an id and a size bound computed from the file's length, which the
 * receiving side passes to UncompressGameState as the room for the output.
 */
#include "protocol/game_state_datagram.h"

#include <QtEndian>
#include <zlib.h>

int32_t GameStateBound(qsizetype fileLength) {
    // (L - 1) x 1.01 + 12 = ((L - 1) x 101 + 1200) / 100, halves to even.
    const int64_t hundredths = (static_cast<int64_t>(fileLength) - 1) * 101 + 1200;
    int64_t whole = hundredths / 100;
    const int64_t rest = hundredths % 100;
    // Length 51 gives 6250 hundredths, and 62 stays as it is even; length 151 gives 16350, and 163
    // goes up to 164.
    if (rest > 50 || (rest == 50 && whole % 2 != 0)) ++whole;
    return static_cast<int32_t>(whole);
}

std::optional<QByteArray> MakeGameStateDatagram(int32_t id, const QByteArray& file) {
    const int32_t bound = GameStateBound(file.size());
    uLongf length = compressBound(static_cast<uLong>(file.size()));
    QByteArray out(static_cast<qsizetype>(length) + kStateTrailerBytes, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(file.constData()),
                  static_cast<uLong>(file.size()), Z_DEFAULT_COMPRESSION) != Z_OK) {
        return std::nullopt;
    }
    // compress2 has put the real stream size in length, so the spare room goes; the trailer
    // pointer is taken only afterwards because resizing may move the data.
    out.resize(static_cast<qsizetype>(length) + kStateTrailerBytes);
    char* trailer = out.data() + length;
    qToLittleEndian<qint32>(id, trailer);
    qToLittleEndian<quint16>(static_cast<quint16>(bound), trailer + 4);
    trailer[6] = '\0';
    return out;
}

std::optional<GameStateTrailer> ReadGameStateTrailer(const QByteArray& datagram) {
    if (datagram.size() < kStateTrailerBytes + 1) return std::nullopt;
    // u is the index of the closing byte, whose value is not checked. In 20 bytes the id starts at
    // 13, the bound at 17, and the stream is the first 13.
    const qsizetype u = datagram.size() - 1;
    GameStateTrailer t;
    t.id = qFromLittleEndian<qint32>(datagram.constData() + u - 6);
    t.bound = qFromLittleEndian<quint16>(datagram.constData() + u - 2);
    t.stream = datagram.left(u - 6);
    return t;
}

std::optional<QByteArray> UncompressGameState(const QByteArray& stream, int32_t bound) {
    if (bound < 0) return std::nullopt;
    // The extra byte is not offered to zlib: output longer than bound makes uncompress fail.
    QByteArray out(bound + 1, '\0');
    uLongf length = static_cast<uLongf>(bound);
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(stream.constData()),
                   static_cast<uLong>(stream.size())) != Z_OK) {
        return std::nullopt;
    }
    out.resize(static_cast<qsizetype>(length));
    return out;
}

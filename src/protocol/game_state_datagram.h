#pragma once
// A game state on its way to or from the game server: one datagram holding
// the zlib stream of a whole game-state file, then
//
//     4 bytes  the id it is stored under (32-bit, little-endian)
//     2 bytes  the size bound b (16-bit, little-endian)
//     1 byte   0
//
// b = (L - 1) x 1.01 + 12 for a file of L bytes, rounded to a whole number
// (halves to even); it is at least L and is the buffer the receiver
// uncompresses into. Receivers take b from 101 to 7999 only, so a file whose
// bound passes 7999 (over 7,909 bytes) cannot be restored and is not sent.
#include <QByteArray>
#include <cstdint>
#include <optional>

// The bounds a receiver accepts.
constexpr int32_t kLowestStateBound = 101;
constexpr int32_t kHighestStateBound = 7999;
// The bytes after the zlib stream.
constexpr int kStateTrailerBytes = 7;

// The bound b for a file of fileLength bytes (exact, in whole numbers).
int32_t GameStateBound(qsizetype fileLength);

// The datagram for file stored under id; nullopt when zlib fails.
std::optional<QByteArray> MakeGameStateDatagram(int32_t id, const QByteArray& file);

struct GameStateTrailer {
    int32_t id = 0;
    int32_t bound = 0;
    // The zlib stream: every byte before the trailer.
    QByteArray stream;
};
// The id, bound and stream of a datagram of at least 8 bytes; nullopt for a
// shorter one.
std::optional<GameStateTrailer> ReadGameStateTrailer(const QByteArray& datagram);

// The stream uncompressed into a buffer of bound + 1 bytes: exactly the bytes
// zlib gave; nullopt when the stream does not uncompress into it.
std::optional<QByteArray> UncompressGameState(const QByteArray& stream, int32_t bound);

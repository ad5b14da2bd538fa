#pragma once
// Wave files read into memory as plain PCM, the form the sound buffers hold:
// 8-bit unsigned samples stay as they are, every other encoding becomes
// 16-bit signed little-endian samples. Mono and stereo only.
#include <QString>
#include <cstdint>
#include <vector>

namespace platform {

// The format of PCM sound data, field by field as a wave file's format chunk.
struct WaveFormat {
    int16_t nFormatTag = 1;  // 1: PCM
    int16_t nChannels = 0;
    int32_t lSamplesPerSec = 0;
    int32_t lAvgBytesPerSec = 0;
    int16_t nBlockAlign = 0;
    int16_t nBitsPerSample = 0;
    int16_t nSize = 0;  // extra bytes after the format; always 0 for PCM
};

// A PCM format from its three defining numbers.
WaveFormat PcmFormat(int channels, int samplesPerSec, int bitsPerSample);

struct WaveData {
    WaveFormat format;
    std::vector<uint8_t> bytes;  // the sound data, whole frames only
};

// Reads the file at path (in the program's own form, found through FindFile).
// Throws ProgramError: number 53 when the file does not exist, and the sound
// layer's bad-format number, with the reader's reason, when it cannot be read
// or holds more than two channels.
WaveData ReadWaveFile(const QString& path);

}  // namespace platform

/*
 * Builds a PCM wave file in memory by appending its header fields in little-endian order and then
 * the sound data. The data depends on nothing but the arguments, so a test can call WaveSoundData
 * again and compare.
 */
#include "support/test_waves.h"

#include <QtEndian>

namespace {

void Put16(QByteArray& out, int v) {
    char b[2];
    qToLittleEndian<quint16>(static_cast<quint16>(v), b);
    out.append(b, 2);
}

void Put32(QByteArray& out, quint32 v) {
    char b[4];
    qToLittleEndian<quint32>(v, b);
    out.append(b, 4);
}

}  // namespace

QByteArray WaveSoundData(int bitsPerSample, int dataBytes) {
    QByteArray data(dataBytes, '\0');
    for (int i = 0; i < dataBytes; ++i) {
        // 8-bit samples centre on 128; wider ones get small values in their low byte.
        data[i] = static_cast<char>(bitsPerSample == 8 ? 128 + (i % 16) - 8 : (i % 2 == 0 ? (i / 2) % 64 : 0));
    }
    return data;
}

QByteArray MakeWave(int channels, int samplesPerSec, int bitsPerSample, int dataBytes) {
    // Bytes of one sample across the channels: 2 channels of 16 bits give 4.
    const int blockAlign = channels * bitsPerSample / 8;
    QByteArray out("RIFF");
    // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the
    // data chunk's header make 36.
    Put32(out, static_cast<quint32>(36 + dataBytes));
    out.append("WAVEfmt ");
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, channels);
    Put32(out, static_cast<quint32>(samplesPerSec));
    Put32(out, static_cast<quint32>(samplesPerSec * blockAlign));
    Put16(out, blockAlign);
    Put16(out, bitsPerSample);
    out.append("data");
    Put32(out, static_cast<quint32>(dataBytes));
    out.append(WaveSoundData(bitsPerSample, dataBytes));
    return out;
}

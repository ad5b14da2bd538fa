/*
 * Writes small sound files into a temporary program folder and checks what ReadWaveFile makes of
 * them. Readable files go through a table pairing the form written with the form held in memory.
 * Unreadable ones must raise a ProgramError whose number gives the kind of failure and whose text
 * gives the path.
 */
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/sound/sound_errors.h"
#include "platform/sound/wave_file.h"
#include "platform/system/program_error.h"
#include "support/test_folders.h"
#include "support/test_waves.h"

namespace {

using platform::ReadWaveFile;

TEST(WaveFileTest, ReadsPcmAsTheBuffersHoldIt) {
    TestFolders folders;
    const struct {
        int channels, rate, bits, dataBytes;
        int heldBits, heldBytes;
    } cases[] = {
        {1, 22050, 16, 4410, 16, 4410},  // 16-bit data as it is
        {2, 44100, 8, 3000, 8, 3000},    // 8-bit data as it is
        {1, 11025, 24, 3000, 16, 2000},  // other encodings become 16-bit
        {2, 22050, 16, 4001, 16, 4000},  // whole frames only
    };
    for (const auto& c : cases) {
        const QString file = folders.WriteProgramFile(QStringLiteral("sounds\\t.wav"),
                                                      MakeWave(c.channels, c.rate, c.bits, c.dataBytes));
        // Asked for in another letter case than it was written in, so the lookup has to ignore
        // case.
        const platform::WaveData wave = ReadWaveFile(folders.programFolder + QStringLiteral("SOUNDS\\T.WAV"));
        SCOPED_TRACE(c.bits);
        EXPECT_EQ(wave.format.nFormatTag, 1);
        EXPECT_EQ(wave.format.nChannels, c.channels);
        EXPECT_EQ(wave.format.lSamplesPerSec, c.rate);
        EXPECT_EQ(wave.format.nBitsPerSample, c.heldBits);
        EXPECT_EQ(wave.format.nBlockAlign, c.channels * c.heldBits / 8);
        EXPECT_EQ(wave.format.lAvgBytesPerSec, c.rate * c.channels * c.heldBits / 8);
        // Fatal on a mismatch, because the comparison below reads heldBytes bytes from the buffer.
        // 3000 bytes of 24-bit mono are 1000 frames, so 2000 bytes at 16 bits; 4001 bytes of
        // 16-bit stereo are 1000 frames of 4 bytes with one byte left over.
        ASSERT_EQ(static_cast<int>(wave.bytes.size()), c.heldBytes);
        if (c.bits == c.heldBits) {
            const QByteArray data = WaveSoundData(c.bits, c.heldBytes);
            EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(wave.bytes.data()), c.heldBytes), data);
        }
    }
}

TEST(WaveFileTest, FilesItCannotReadAreErrorsThatNameThem) {
    TestFolders folders;
    QByteArray truncated = MakeWave(1, 22050, 16, 1000);
    truncated.truncate(30);  // inside the format chunk
    // A sample rate whose byte rate does not fit the format's 32 bits.
    QByteArray hugeRate = MakeWave(1, 22050, 16, 400);
    // Little-endian, this is 0x53005622 or 1392530978 samples a second; at 2 bytes a frame that
    // makes 2785061956, above the signed 32-bit limit of 2147483647. The length is given because
    // the text holds a zero byte and would otherwise end there.
    hugeRate.replace(24, 4, QByteArray("\x22\x56\x00\x53", 4));
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"text.wav", QByteArray("this is not a wave file at all, just words")},
        {"short.wav", truncated},
        {"empty.wav", QByteArray()},
        {"surround.wav", MakeWave(6, 22050, 16, 1200)},
        {"rate.wav", hugeRate},
    };
    for (const auto& c : cases) {
        const QString file = folders.WriteProgramFile(QString::fromLatin1(c.name), c.content);
        try {
            ReadWaveFile(file);
            ADD_FAILURE() << c.name << " was read";
        } catch (const ProgramError& e) {
            EXPECT_EQ(e.Number(), platform::SoundError::BadFormat) << c.name;
            EXPECT_TRUE(e.Description().startsWith(QStringLiteral("Cannot read sound file ") + file + ": "))
                << e.Description().toStdString();
        }
    }
    try {
        ReadWaveFile(folders.programFolder + QStringLiteral("missing.wav"));
        ADD_FAILURE() << "a missing file was read";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.Number(), 53);
    }
}

}  // namespace

/*
 * Loads a sound file through libsndfile and returns its samples as plain PCM with a matching
 * format. ReadWaveFile resolves the path, checks the header, chooses 8 or 16 bits, then gathers
 * the data block by block. Failures after the existence check leave through Unreadable, which
 * throws, so a caller gets a whole result or an error.
 */
#include "platform/sound/wave_file.h"

#include <QFile>
#include <QtEndian>
#include <sndfile.h>

#include <algorithm>
#include <memory>

#include "platform/sound/sound_errors.h"
#include "platform/system/file_paths.h"
#include "platform/system/program_error.h"

namespace platform {

// Block align comes first because the byte rate is built on it: 2 channels, 44100 Hz and 16 bits
// give 2 * 16 / 8 = 4 bytes a frame and 44100 * 4 = 176400 bytes a second. Nothing is
// range-checked here, so the caller must keep the results within their fields.
WaveFormat PcmFormat(int channels, int samplesPerSec, int bitsPerSample) {
    WaveFormat f;
    f.nChannels = static_cast<int16_t>(channels);
    f.lSamplesPerSec = samplesPerSec;
    f.nBitsPerSample = static_cast<int16_t>(bitsPerSample);
    f.nBlockAlign = static_cast<int16_t>(channels * bitsPerSample / 8);
    f.lAvgBytesPerSec = samplesPerSec * f.nBlockAlign;
    return f;
}

namespace {

struct CloseSndfile {
    void operator()(SNDFILE* f) const { sf_close(f); }
};

[[noreturn]] void Unreadable(const QString& path, const QString& reason) {
    RaiseError(QStringLiteral("Cannot read sound file ") + path + QStringLiteral(": ") + reason,
               SoundError::BadFormat);
}

}  // namespace

WaveData ReadWaveFile(const QString& path) {
    const QString onDisk = FindFile(path);
    if (!QFile::exists(onDisk)) RaiseError(QStringLiteral("File not found: ") + path, 53);

    SF_INFO info{};
    std::unique_ptr<SNDFILE, CloseSndfile> file(sf_open(QFile::encodeName(onDisk).constData(), SFM_READ, &info));
    // A failed open leaves no handle, so the reason is asked for with nullptr. From here on the
    // unique_ptr closes the file on every way out, exceptions included.
    if (!file) Unreadable(path, QString::fromLocal8Bit(sf_strerror(nullptr)));
    if (info.channels < 1 || info.channels > 2) {
        Unreadable(path, QStringLiteral("%1 channels (mono and stereo only)").arg(info.channels));
    }
    // The format's byte rate (rate x up to 4 bytes a frame) must fit its 32 bits.
    if (info.samplerate <= 0 || info.samplerate > INT32_MAX / 4 || info.frames < 0 ||
        info.frames > INT32_MAX / 4) {
        Unreadable(path, QStringLiteral("bad sample rate or length"));
    }

    // Only unsigned 8-bit data is copied raw. Signed 8-bit data takes the 16-bit path, where
    // libsndfile converts it.
    const bool eightBit = (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_U8;
    WaveData wave;
    wave.format = PcmFormat(info.channels, info.samplerate, eightBit ? 8 : 16);
    // The header's length is not trusted for the size of the buffer: a few
    // bytes may claim hundreds of megabytes. The data is read in blocks until
    // it ends, so that memory follows the sound that is really there.
    constexpr sf_count_t kBlockFrames = 65536;
    sf_count_t left = info.frames;
    if (eightBit) {
        std::vector<uint8_t> block(static_cast<size_t>(kBlockFrames * info.channels));
        while (left > 0) {
            // Raw reads count bytes, and here a sample is one byte, so a full stereo block asks
            // for 65536 * 2 = 131072.
            const sf_count_t want = std::min(left, kBlockFrames) * info.channels;
            const sf_count_t got = sf_read_raw(file.get(), block.data(), want);
            if (got <= 0) break;
            wave.bytes.insert(wave.bytes.end(), block.begin(), block.begin() + got);
            left -= got / info.channels;
            if (got < want) break;
        }
        // A raw read may stop inside a frame: 5 stereo bytes are cut to 4, which keeps the
        // whole-frames rule.
        wave.bytes.resize(wave.bytes.size() - wave.bytes.size() % static_cast<size_t>(info.channels));
    } else {
        std::vector<short> block(static_cast<size_t>(kBlockFrames * info.channels));
        while (left > 0) {
            const sf_count_t want = std::min(left, kBlockFrames);
            const sf_count_t got = sf_readf_short(file.get(), block.data(), want);
            if (got <= 0) break;
            const size_t at = wave.bytes.size();
            const size_t samples = static_cast<size_t>(got * info.channels);
            wave.bytes.resize(at + samples * 2);
            for (size_t i = 0; i < samples; ++i) {
                // libsndfile delivers shorts in the machine's own byte order, while the buffer
                // must be little-endian.
                qToLittleEndian<int16_t>(block[i], wave.bytes.data() + at + 2 * i);
            }
            left -= got;
            if (got < want) break;
        }
    }
    // Both loops end quietly on a short read. This tells a reading error, which throws, from data
    // that merely ends early, which is returned as far as it goes.
    if (sf_error(file.get()) != SF_ERR_NO_ERROR) Unreadable(path, QString::fromLocal8Bit(sf_strerror(file.get())));
    return wave;
}

}  // namespace platform

#include "platform/sound/wave_file.h"

#include <QFile>
#include <QtEndian>
#include <sndfile.h>

#include <memory>

#include "platform/sound/sound_errors.h"
#include "platform/system/file_paths.h"
#include "platform/system/program_error.h"

namespace platform {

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
    if (!file) Unreadable(path, QString::fromLocal8Bit(sf_strerror(nullptr)));
    if (info.channels < 1 || info.channels > 2) {
        Unreadable(path, QStringLiteral("%1 channels (mono and stereo only)").arg(info.channels));
    }
    if (info.samplerate <= 0 || info.frames < 0 || info.frames > INT32_MAX / 4) {
        Unreadable(path, QStringLiteral("bad sample rate or length"));
    }

    const bool eightBit = (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_U8;
    WaveData wave;
    wave.format = PcmFormat(info.channels, info.samplerate, eightBit ? 8 : 16);
    const sf_count_t frames = info.frames;
    if (eightBit) {
        wave.bytes.resize(static_cast<size_t>(frames * info.channels));
        const sf_count_t got = sf_read_raw(file.get(), wave.bytes.data(), static_cast<sf_count_t>(wave.bytes.size()));
        wave.bytes.resize(static_cast<size_t>(got - got % info.channels));
    } else {
        std::vector<short> samples(static_cast<size_t>(frames * info.channels));
        const sf_count_t got = sf_readf_short(file.get(), samples.data(), frames);
        samples.resize(static_cast<size_t>(got * info.channels));
        wave.bytes.resize(samples.size() * 2);
        for (size_t i = 0; i < samples.size(); ++i) {
            qToLittleEndian<int16_t>(samples[i], wave.bytes.data() + 2 * i);
        }
    }
    if (sf_error(file.get()) != SF_ERR_NO_ERROR) Unreadable(path, QString::fromLocal8Bit(sf_strerror(file.get())));
    return wave;
}

}  // namespace platform

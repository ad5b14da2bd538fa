#pragma once
// The sound device and its sound buffers, on OpenAL. A buffer holds PCM bytes
// in its own format and plays them once or looping, with volume in hundredths
// of a decibel and a playback frequency in Hz. Position notifications arrive
// as event callbacks on the main thread, when the program lets events run.
// Every failure throws a ProgramError carrying a SoundError number.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/sound/sound_errors.h"
#include "platform/sound/wave_file.h"

class QWidget;

namespace platform {

// Buffer capabilities (SoundBufferDesc::lFlags).
constexpr int32_t DSBCAPS_CTRLFREQUENCY = 0x20;
constexpr int32_t DSBCAPS_CTRLVOLUME = 0x80;
constexpr int32_t DSBCAPS_CTRLPOSITIONNOTIFY = 0x100;

// Cooperative levels.
constexpr int32_t DSSCL_NORMAL = 1;
constexpr int32_t DSSCL_PRIORITY = 2;
constexpr int32_t DSSCL_EXCLUSIVE = 3;
constexpr int32_t DSSCL_WRITEPRIMARY = 4;

// Play flags and status bits.
constexpr int32_t DSBPLAY_DEFAULT = 0;  // once
constexpr int32_t DSBPLAY_LOOPING = 1;
constexpr int32_t DSBSTATUS_PLAYING = 1;
constexpr int32_t DSBSTATUS_LOOPING = 4;

// Volume: hundredths of a decibel, 0 is the recorded level. Values above 0
// play at the recorded level (a buffer is never amplified); -10000 and below are silent.
constexpr int32_t DSBVOLUME_MAX = 0;
constexpr int32_t DSBVOLUME_MIN = -10000;

// Frequency: 0 restores the format's own rate; otherwise 100 to 200000 Hz.
constexpr int32_t DSBFREQUENCY_ORIGINAL = 0;
constexpr int32_t DSBFREQUENCY_MIN = 100;
constexpr int32_t DSBFREQUENCY_MAX = 200000;

// Buffer sizes in bytes.
constexpr int32_t DSBSIZE_MIN = 4;
constexpr int32_t DSBSIZE_MAX = 0x0FFFFFFF;

// A notification offset meaning "when the buffer stops".
constexpr int32_t DSBPN_OFFSETSTOP = -1;

struct SoundBufferDesc {
    int32_t lFlags = 0;
    int32_t lBufferBytes = 0;
    WaveFormat fxFormat;
};

struct PositionNotify {
    int32_t lOffset = 0;       // byte offset, or DSBPN_OFFSETSTOP
    int32_t hEventNotify = 0;  // an event handle from DirectSound::CreateEvent
};

class SoundCore;

class DirectSoundBuffer {
public:
    DirectSoundBuffer(std::shared_ptr<SoundCore> core, const SoundBufferDesc& desc);
    ~DirectSoundBuffer();
    DirectSoundBuffer(const DirectSoundBuffer&) = delete;
    DirectSoundBuffer& operator=(const DirectSoundBuffer&) = delete;

    const SoundBufferDesc& GetDesc() const { return desc_; }
    int32_t GetSize() const { return desc_.lBufferBytes; }

    // Copies size bytes from/to the buffer at start; the range must lie inside it.
    // Bytes written while the buffer plays are heard from its next Play.
    void ReadBuffer(int32_t start, int32_t size, uint8_t* dest) const;
    void WriteBuffer(int32_t start, int32_t size, const uint8_t* source);

    int32_t GetFrequency() const { return frequency_; }
    void SetFrequency(int32_t hz);
    int32_t GetVolume() const { return volume_; }
    void SetVolume(int32_t hundredthsOfDb);

    // The play cursor in bytes.
    int32_t GetCurrentPosition();
    void SetCurrentPosition(int32_t offset);

    // Plays from the play cursor (DSBPLAY_DEFAULT once, DSBPLAY_LOOPING round
    // and round); a playing buffer keeps playing. Stop keeps the cursor where it
    // is; a buffer that played to its end is back at 0.
    void Play(int32_t flags);
    void Stop();
    int32_t GetStatus();

    // The offsets that raise events while the buffer plays. Needs
    // DSBCAPS_CTRLPOSITIONNOTIFY and a stopped buffer; an empty list clears them.
    void SetNotificationPositions(const std::vector<PositionNotify>& positions);

    // For the device's notification pass: the events due since the last pass.
    std::vector<int32_t> DueNotifications();

private:
    bool IsPlaying();
    void Upload();
    void RequireControl(int32_t flag) const;

    std::shared_ptr<SoundCore> core_;
    SoundBufferDesc desc_;
    std::vector<uint8_t> bytes_;
    uint32_t alBuffer_ = 0;
    uint32_t alSource_ = 0;
    bool dirty_ = true;  // bytes_ changed since the last upload
    int32_t frequency_ = 0;
    int32_t volume_ = 0;
    int32_t position_ = 0;  // the play cursor while not playing
    bool playing_ = false;
    bool looping_ = false;
    bool reachedEnd_ = false;  // the last run played to its end
    std::vector<PositionNotify> notify_;
    bool notifyPending_ = false;  // a run whose stop event is still to come
    int32_t lastCursor_ = -1;     // the cursor at the last notification pass
};

class DirectSound {
public:
    explicit DirectSound(std::shared_ptr<SoundCore> core);
    ~DirectSound();
    DirectSound(const DirectSound&) = delete;
    DirectSound& operator=(const DirectSound&) = delete;

    // The device's name.
    QString DeviceName() const;
    // Accepted for the window's sake; the mixing does not depend on it.
    void SetCooperativeLevel(QWidget* window, int32_t level);

    // A silent buffer of the description's format and size.
    std::unique_ptr<DirectSoundBuffer> CreateSoundBuffer(const SoundBufferDesc& desc);
    // A buffer holding a wave file's sound data. desc gives the flags; its
    // format and size are filled from the file.
    std::unique_ptr<DirectSoundBuffer> CreateSoundBufferFromFile(const QString& file, SoundBufferDesc& desc);

    // An event handle (never 0) whose notifications call callback(handle).
    int32_t CreateEvent(std::function<void(int32_t)> callback);
    void DestroyEvent(int32_t handle);

private:
    std::shared_ptr<SoundCore> core_;
};

// The names of the sound output devices (possibly none).
QStringList DirectSoundEnumerate();

// Opens a device: an empty identifier is the default device. Throws a
// ProgramError numbered SoundError::NoDriver when it cannot be opened.
std::unique_ptr<DirectSound> DirectSoundCreate(const QString& deviceId);

// Names the device that an empty identifier opens (empty: the system's own
// default). Tests name a device that does not exist.
void SetDefaultSoundDevice(const QString& name);

}  // namespace platform

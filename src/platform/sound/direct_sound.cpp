/*
 * Plays wave data through OpenAL behind an interface of buffers, positions and notifications.
 * DirectSoundCreate opens a device and wraps it in a SoundCore, which the DirectSound object and
 * its buffers share. A buffer keeps its samples in its own memory; writes only mark them dirty,
 * and Play loads them into OpenAL. While stopped, a buffer's place is position_; while playing, it
 * is the source's own offset, and IsPlaying moves the buffer from one to the other when the sound
 * runs out. The core's timer polls watched buffers and calls the event callbacks that have come
 * due.
 */
#include "platform/sound/direct_sound.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <QObject>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

#include "platform/system/program_error.h"

namespace platform {

namespace {

// Read at the moment a device is opened; a change does not touch devices that are open already.
QString g_defaultDevice;

// How often playing buffers are checked for notifications.
constexpr int kNotifyPassMs = 10;

// OpenAL keeps an error until it is read, so this reports any failure since the last alGetError,
// not just that of the latest call. MakeCurrent clears the state beforehand for that reason.
void CheckAl(const char* what) {
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR) {
        RaiseError(QStringLiteral("Sound system failure in %1 (OpenAL error 0x%2)")
                       .arg(QLatin1String(what))
                       .arg(error, 0, 16),
                   SoundError::Generic);
    }
}

// Only format tag 1 with one or two channels of 8 or 16 bits has an OpenAL format here. The result
// 0 means unsupported, and the buffer constructor refuses it.
ALenum AlFormat(const WaveFormat& f) {
    if (f.nFormatTag != 1) return 0;
    if (f.nChannels == 1 && f.nBitsPerSample == 8) return AL_FORMAT_MONO8;
    if (f.nChannels == 1 && f.nBitsPerSample == 16) return AL_FORMAT_MONO16;
    if (f.nChannels == 2 && f.nBitsPerSample == 8) return AL_FORMAT_STEREO8;
    if (f.nChannels == 2 && f.nBitsPerSample == 16) return AL_FORMAT_STEREO16;
    return 0;
}

float Gain(int32_t hundredthsOfDb) {
    if (hundredthsOfDb >= DSBVOLUME_MAX) return 1.0f;
    if (hundredthsOfDb <= DSBVOLUME_MIN) return 0.0f;
    // Turns hundredths of a decibel into an amplitude factor: -2000 is -20 dB, and 10 to the power
    // -1 gives 0.1. The lower limit is treated as full silence, which the formula would only
    // approach.
    return static_cast<float>(std::pow(10.0, hundredthsOfDb / 2000.0));
}

}  // namespace

// The opened device and its context, shared by the device object and its
// buffers so that it outlives every buffer made on it. It also runs the
// notification pass while a buffer with notification positions plays.
class SoundCore {
public:
    SoundCore(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
        timer_.setInterval(kNotifyPassMs);
        QObject::connect(&timer_, &QTimer::timeout, [this] { NotificationPass(); });
    }
    ~SoundCore() {
        // A context may not be destroyed while it is current, and the device can only be closed
        // once its contexts are gone.
        if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    // The current context is one setting for the whole process, so with several devices open each
    // operation has to select its own before calling OpenAL.
    void MakeCurrent() {
        if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
        alGetError();  // start each operation with a clear error state
    }

    QString Name() const {
        const bool all = alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT") == ALC_TRUE;
        const ALCchar* name = alcGetString(device_, all ? ALC_ALL_DEVICES_SPECIFIER : ALC_DEVICE_SPECIFIER);
        return name ? QString::fromUtf8(name) : QString();
    }

    void Watch(DirectSoundBuffer* buffer) {
        watched_.insert(buffer);
        if (!timer_.isActive()) timer_.start();
    }
    void Unwatch(DirectSoundBuffer* buffer) {
        watched_.erase(buffer);
        if (watched_.empty()) timer_.stop();
    }

    int32_t CreateEvent(std::function<void(int32_t)> callback) {
        // Handles count up from 1 and are not reused after DestroyEvent, so a late notification
        // for a destroyed event finds nothing instead of a newer callback.
        const int32_t handle = nextEvent_++;
        events_[handle] = std::move(callback);
        return handle;
    }
    void DestroyEvent(int32_t handle) { events_.erase(handle); }

private:
    void NotificationPass() {
        std::vector<int32_t> due;
        // A copy, because DueNotifications can call Unwatch and erase from watched_ during the
        // walk. All due handles are gathered before the first callback runs, so no buffer pointer
        // is used after a callback may have destroyed it.
        const std::vector<DirectSoundBuffer*> buffers(watched_.begin(), watched_.end());
        for (DirectSoundBuffer* b : buffers) {
            const std::vector<int32_t> handles = b->DueNotifications();
            due.insert(due.end(), handles.begin(), handles.end());
        }
        // The callbacks may make and destroy buffers and events.
        for (int32_t handle : due) {
            // Looked up afresh for each handle, since an earlier callback may have destroyed this
            // event.
            const auto it = events_.find(handle);
            if (it == events_.end()) continue;
            // Copied so that the function stays alive while it runs, even if it destroys its own
            // event.
            const std::function<void(int32_t)> callback = it->second;
            callback(handle);
        }
    }

    ALCdevice* device_;
    ALCcontext* context_;
    QTimer timer_;
    std::set<DirectSoundBuffer*> watched_;
    std::map<int32_t, std::function<void(int32_t)>> events_;
    int32_t nextEvent_ = 1;
};

// ---- DirectSoundBuffer ----

DirectSoundBuffer::DirectSoundBuffer(std::shared_ptr<SoundCore> core, const SoundBufferDesc& desc)
    : core_(std::move(core)), desc_(desc) {
    // Parameters are checked before any OpenAL object exists, so these errors leave nothing to
    // release.
    if (AlFormat(desc.fxFormat) == 0 || desc.fxFormat.lSamplesPerSec < DSBFREQUENCY_MIN ||
        desc.fxFormat.lSamplesPerSec > DSBFREQUENCY_MAX) {
        RaiseError(QStringLiteral("Unsupported sound buffer format"), SoundError::BadFormat);
    }
    if (desc.lBufferBytes < DSBSIZE_MIN || desc.lBufferBytes > DSBSIZE_MAX) {
        RaiseError(QStringLiteral("Sound buffer size out of range"), SoundError::InvalidParam);
    }
    // Silence: 0x80 for 8-bit samples, 0 for 16-bit ones.
    bytes_.assign(static_cast<size_t>(desc.lBufferBytes), desc.fxFormat.nBitsPerSample == 8 ? 0x80 : 0);
    frequency_ = desc.fxFormat.lSamplesPerSec;
    core_->MakeCurrent();
    alGenBuffers(1, &alBuffer_);
    alGenSources(1, &alSource_);
    // Heard as it is recorded: at the listener, unmoved by distance.
    alSourcei(alSource_, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(alSource_, AL_POSITION, 0, 0, 0);
    alSourcef(alSource_, AL_ROLLOFF_FACTOR, 0);
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR) {
        // The destructor does not run when a constructor throws, so whatever was made is released
        // here. Either of the two may be missing, hence the tests.
        if (alIsSource(alSource_)) alDeleteSources(1, &alSource_);
        if (alIsBuffer(alBuffer_)) alDeleteBuffers(1, &alBuffer_);
        RaiseError(QStringLiteral("Cannot make a sound buffer (OpenAL error 0x%1)").arg(error, 0, 16),
                   SoundError::OutOfMemory);
    }
}

DirectSoundBuffer::~DirectSoundBuffer() {
    // Unwatch comes first so that the timer holds no pointer to a dead buffer. The source is then
    // stopped and detached, because OpenAL refuses to delete a buffer still attached to a source.
    core_->Unwatch(this);
    core_->MakeCurrent();
    alSourceStop(alSource_);
    alSourcei(alSource_, AL_BUFFER, 0);
    alDeleteSources(1, &alSource_);
    alDeleteBuffers(1, &alBuffer_);
    alGetError();
}

void DirectSoundBuffer::RequireControl(int32_t flag) const {
    if ((desc_.lFlags & flag) == 0) {
        RaiseError(QStringLiteral("The sound buffer was made without that control"), SoundError::ControlUnavail);
    }
}

void DirectSoundBuffer::ReadBuffer(int32_t start, int32_t size, uint8_t* dest) const {
    // Compared by subtraction because start + size could overflow. With 1000 bytes and start 900,
    // size 100 passes and 101 fails; a start beyond the end makes the right side negative, so even
    // size 0 fails.
    if (start < 0 || size < 0 || size > desc_.lBufferBytes - start) {
        RaiseError(QStringLiteral("Read outside the sound buffer"), SoundError::InvalidParam);
    }
    std::memcpy(dest, bytes_.data() + start, static_cast<size_t>(size));
}

void DirectSoundBuffer::WriteBuffer(int32_t start, int32_t size, const uint8_t* source) {
    if (start < 0 || size < 0 || size > desc_.lBufferBytes - start) {
        RaiseError(QStringLiteral("Write outside the sound buffer"), SoundError::InvalidParam);
    }
    std::memcpy(bytes_.data() + start, source, static_cast<size_t>(size));
    // The new bytes are not heard yet, even in a playing buffer: the next Play sees the mark and
    // loads them.
    dirty_ = true;
}

void DirectSoundBuffer::SetFrequency(int32_t hz) {
    RequireControl(DSBCAPS_CTRLFREQUENCY);
    // Replaced before the range check, so the special value is not itself tested against the
    // limits.
    if (hz == DSBFREQUENCY_ORIGINAL) hz = desc_.fxFormat.lSamplesPerSec;
    if (hz < DSBFREQUENCY_MIN || hz > DSBFREQUENCY_MAX) {
        RaiseError(QStringLiteral("Sound frequency out of range: %1").arg(hz), SoundError::InvalidParam);
    }
    core_->MakeCurrent();
    // The rate is changed through the pitch factor, relative to the recorded rate: 44100 Hz on a
    // 22050 Hz recording gives 2.0, twice as fast and an octave higher. Byte offsets are
    // unaffected.
    alSourcef(alSource_, AL_PITCH, static_cast<float>(hz) / static_cast<float>(desc_.fxFormat.lSamplesPerSec));
    CheckAl("SetFrequency");
    frequency_ = hz;
}

void DirectSoundBuffer::SetVolume(int32_t hundredthsOfDb) {
    RequireControl(DSBCAPS_CTRLVOLUME);
    core_->MakeCurrent();
    alSourcef(alSource_, AL_GAIN, Gain(hundredthsOfDb));
    CheckAl("SetVolume");
    // The number is kept as the caller gave it, even where Gain limited its effect.
    volume_ = hundredthsOfDb;
}

// More than a question: the first call after the sound has run out records the end, sets the place
// back to 0 and clears playing_. Methods that use position_ or the source's offset call this
// first. When it returns true, the context has also been made current for the calls that follow.
bool DirectSoundBuffer::IsPlaying() {
    if (!playing_) return false;
    core_->MakeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(alSource_, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) return true;
    // Played to its end.
    playing_ = false;
    reachedEnd_ = true;
    position_ = 0;
    return false;
}

int32_t DirectSoundBuffer::GetCurrentPosition() {
    if (!IsPlaying()) return position_;
    ALint offset = 0;
    alGetSourcei(alSource_, AL_BYTE_OFFSET, &offset);
    CheckAl("GetCurrentPosition");
    return offset;
}

void DirectSoundBuffer::SetCurrentPosition(int32_t offset) {
    if (offset < 0 || offset >= desc_.lBufferBytes) {
        RaiseError(QStringLiteral("Sound position out of range: %1").arg(offset), SoundError::InvalidParam);
    }
    const int32_t block = desc_.fxFormat.nBlockAlign;
    // Rounded down to a whole frame, so that playback does not start between the bytes of a
    // sample: with 4-byte frames, 1003 becomes 1000.
    offset -= offset % block;
    if (IsPlaying()) {
        alSourcei(alSource_, AL_BYTE_OFFSET, offset);
        CheckAl("SetCurrentPosition");
        // One less than the new place, because DueNotifications leaves out its starting offset. A
        // notification exactly at the new place is told, while those jumped over are not.
        lastCursor_ = offset - 1;
    } else {
        position_ = offset;
    }
}

void DirectSoundBuffer::Upload() {
    // Whole frames only.
    const int32_t block = desc_.fxFormat.nBlockAlign;
    // With 4-byte frames, 1003 bytes give 1000 usable ones; OpenAL rejects data that ends in a
    // partial frame.
    const int32_t usable = desc_.lBufferBytes - desc_.lBufferBytes % block;
    // Data cannot be replaced in a buffer attached to a source, so the source is stopped and
    // emptied first. That loses the play offset, which Play saves beforehand and sets again
    // afterwards.
    alSourceStop(alSource_);
    alSourcei(alSource_, AL_BUFFER, 0);
    alBufferData(alBuffer_, AlFormat(desc_.fxFormat), bytes_.data(), usable, desc_.fxFormat.lSamplesPerSec);
    alSourcei(alSource_, AL_BUFFER, static_cast<ALint>(alBuffer_));
    CheckAl("Play (loading the sound data)");
    dirty_ = false;
}

// Handles three cases. A playing buffer with unchanged data only takes the new looping setting and
// carries on. A playing buffer with new data is reloaded and continues from its present offset. A
// stopped buffer starts from position_.
void DirectSoundBuffer::Play(int32_t flags) {
    looping_ = (flags & DSBPLAY_LOOPING) != 0;
    const bool wasPlaying = IsPlaying();
    if (wasPlaying && !dirty_) {
        alSourcei(alSource_, AL_LOOPING, looping_ ? AL_TRUE : AL_FALSE);
        CheckAl("Play");
        return;
    }
    // Needed for a stopped buffer, where IsPlaying can return before selecting the context.
    core_->MakeCurrent();
    if (wasPlaying) {
        ALint offset = 0;
        alGetSourcei(alSource_, AL_BYTE_OFFSET, &offset);
        position_ = offset;
    }
    if (dirty_) Upload();
    alSourceRewind(alSource_);
    alSourcei(alSource_, AL_LOOPING, looping_ ? AL_TRUE : AL_FALSE);
    alSourcei(alSource_, AL_BYTE_OFFSET, position_);
    alSourcePlay(alSource_);
    CheckAl("Play");
    playing_ = true;
    reachedEnd_ = false;
    if (!notify_.empty()) {
        // A start at 0 sets -1, so a notification at offset 0 is due in the first pass. After a
        // reload the old cursor stays, and positions passed just before it are still told.
        if (!wasPlaying) lastCursor_ = position_ - 1;
        notifyPending_ = true;
        core_->Watch(this);
    }
}

void DirectSoundBuffer::Stop() {
    if (!IsPlaying()) return;
    ALint offset = 0;
    // Read before stopping, since a stopped source reports offset 0. The buffer stays watched
    // after this, so that the next pass can tell the stop notifications.
    alGetSourcei(alSource_, AL_BYTE_OFFSET, &offset);
    alSourceStop(alSource_);
    CheckAl("Stop");
    position_ = offset;
    playing_ = false;
}

int32_t DirectSoundBuffer::GetStatus() {
    if (!IsPlaying()) return 0;
    return DSBSTATUS_PLAYING | (looping_ ? DSBSTATUS_LOOPING : 0);
}

void DirectSoundBuffer::SetNotificationPositions(const std::vector<PositionNotify>& positions) {
    RequireControl(DSBCAPS_CTRLPOSITIONNOTIFY);
    if (IsPlaying()) {
        RaiseError(QStringLiteral("Notification positions can only be set on a stopped buffer"),
                   SoundError::InvalidCall);
    }
    // The whole list is checked before anything is stored, so a bad offset leaves the earlier
    // positions in force.
    for (const PositionNotify& p : positions) {
        if (p.lOffset != DSBPN_OFFSETSTOP && (p.lOffset < 0 || p.lOffset >= desc_.lBufferBytes)) {
            RaiseError(QStringLiteral("Notification position out of range: %1").arg(p.lOffset),
                       SoundError::InvalidParam);
        }
    }
    // Kept in playing order, so that positions passed between two looks at
    // the play cursor are told in the order they were played.
    notify_ = positions;
    std::stable_sort(notify_.begin(), notify_.end(),
                     [](const PositionNotify& a, const PositionNotify& b) { return a.lOffset < b.lOffset; });
    // Notifications still outstanding from the previous run are dropped along with the old
    // positions.
    notifyPending_ = false;
    core_->Unwatch(this);
}

// Returns the handles that have come due since the last pass, and moves lastCursor_ on so that a
// position is not told twice for one passage. Once the buffer has stopped, it adds the stop
// notifications and ends the watch.
std::vector<int32_t> DirectSoundBuffer::DueNotifications() {
    std::vector<int32_t> due;
    if (!notifyPending_) return due;
    // Every offset in (from, to] that the play cursor went past.
    auto passed = [&](int32_t from, int32_t to) {
        for (const PositionNotify& p : notify_) {
            if (p.lOffset != DSBPN_OFFSETSTOP && p.lOffset > from && p.lOffset <= to) due.push_back(p.hEventNotify);
        }
    };
    ALint cursor = 0;
    if (IsPlaying()) alGetSourcei(alSource_, AL_BYTE_OFFSET, &cursor);
    // A buffer that plays to its end while its offset is read reads offset 0:
    // that is its end, not a turn round, and its state read after the offset
    // says so.
    if (IsPlaying()) {
        if (cursor < lastCursor_) {  // went round
            // With 1000 bytes, a last cursor of 900 and a cursor now at 100, this covers 901 to
            // 999 and then 0 to 100. Starting the second stretch at -1 is what includes offset 0.
            passed(lastCursor_, desc_.lBufferBytes - 1);
            passed(-1, cursor);
        } else {
            passed(lastCursor_, cursor);
        }
        lastCursor_ = cursor;
        return due;
    }
    // Only a sound that ran out has passed everything up to its last byte; one halted by Stop has
    // not.
    if (reachedEnd_) passed(lastCursor_, desc_.lBufferBytes - 1);
    for (const PositionNotify& p : notify_) {
        if (p.lOffset == DSBPN_OFFSETSTOP) due.push_back(p.hEventNotify);
    }
    // Cleared so that the stop is told once; the next Play sets it again.
    notifyPending_ = false;
    core_->Unwatch(this);
    return due;
}

// ---- DirectSound ----

DirectSound::DirectSound(std::shared_ptr<SoundCore> core) : core_(std::move(core)) {}
DirectSound::~DirectSound() = default;

QString DirectSound::DeviceName() const { return core_->Name(); }

void DirectSound::SetCooperativeLevel(QWidget*, int32_t level) {
    if (level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY) {
        RaiseError(QStringLiteral("Bad cooperative level %1").arg(level), SoundError::InvalidParam);
    }
}

std::unique_ptr<DirectSoundBuffer> DirectSound::CreateSoundBuffer(const SoundBufferDesc& desc) {
    return std::make_unique<DirectSoundBuffer>(core_, desc);
}

std::unique_ptr<DirectSoundBuffer> DirectSound::CreateSoundBufferFromFile(const QString& file,
                                                                          SoundBufferDesc& desc) {
    WaveData wave = ReadWaveFile(file);
    if (wave.bytes.empty()) RaiseError(QStringLiteral("No sound data in ") + file, SoundError::BadFormat);
    // The format and size in the caller's desc are overwritten from the file, while its flags are
    // kept and decide which controls the buffer allows. The caller can read the file's format from
    // desc afterwards.
    desc.fxFormat = wave.format;
    desc.lBufferBytes = static_cast<int32_t>(wave.bytes.size());
    auto buffer = std::make_unique<DirectSoundBuffer>(core_, desc);
    buffer->WriteBuffer(0, desc.lBufferBytes, wave.bytes.data());
    return buffer;
}

int32_t DirectSound::CreateEvent(std::function<void(int32_t)> callback) {
    return core_->CreateEvent(std::move(callback));
}

void DirectSound::DestroyEvent(int32_t handle) { core_->DestroyEvent(handle); }

// ---- devices ----

QStringList DirectSoundEnumerate() {
    const bool all = alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT") == ALC_TRUE;
    const ALCchar* list = alcGetString(nullptr, all ? ALC_ALL_DEVICES_SPECIFIER : ALC_DEVICE_SPECIFIER);
    QStringList names;
    // A list of names, each ended by a 0, the whole ended by another 0.
    for (const ALCchar* p = list; p && *p; p += std::strlen(p) + 1) names << QString::fromUtf8(p);
    return names;
}

std::unique_ptr<DirectSound> DirectSoundCreate(const QString& deviceId) {
    // An empty id falls back to the default set by SetDefaultSoundDevice. If that is empty too, a
    // null name is passed and OpenAL chooses the device.
    const QString name = deviceId.isEmpty() ? g_defaultDevice : deviceId;
    const QByteArray utf8 = name.toUtf8();
    ALCdevice* device = alcOpenDevice(name.isEmpty() ? nullptr : utf8.constData());
    if (!device) {
        RaiseError(QStringLiteral("Cannot open the sound device ") +
                       (name.isEmpty() ? QStringLiteral("(default)") : name),
                   SoundError::NoDriver);
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        // No SoundCore owns the device yet, so it has to be closed here before the error is
        // thrown.
        alcCloseDevice(device);
        RaiseError(QStringLiteral("Cannot start sound output on ") + name, SoundError::NoDriver);
    }
    return std::make_unique<DirectSound>(std::make_shared<SoundCore>(device, context));
}

void SetDefaultSoundDevice(const QString& name) { g_defaultDevice = name; }

}  // namespace platform

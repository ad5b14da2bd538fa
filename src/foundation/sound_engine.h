#pragma once
// The sound engine. Table sounds (ball clicks, cushion bounces, the strike,
// pots) are short samples that may overlap and repeat many times a second:
// they are read once at start-up and played from a pool of voices, each voice
// reused for the same sample once it has been busy for 0.1 s. The referee's
// voice is queued so that it never overlaps itself (referee_voice.h). When no
// sound device can be opened every sound goes to the simple wave player,
// which is silent here.
//
// Everything runs on the main thread. Voice times are performance-counter
// readings of platform::TheClock(); queue times are HighResClock seconds.
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/d3dx_types.h"
#include "platform/sound/direct_sound.h"

class QWidget;

// One loaded table sound.
struct SoundEntry {
    QString file;
    std::vector<uint8_t> samples;  // the buffer's bytes; empty without a device or a readable file
    int32_t baseFrequency = 0;     // Hz, as the file's buffer reports it
    platform::SoundBufferDesc desc;  // flags 160 with the file's format and size
};

// One voice of the pool.
struct Voice {
    double busyUntil = 0;  // counter reading
    int16_t sound = 0;     // index of the loaded sound it plays
    std::unique_ptr<platform::DirectSoundBuffer> buffer;
    int32_t baseFrequency = 0;  // Hz
    int32_t attenuation = 0;    // hundredths of a decibel, 0 = full volume
};

// The states of a queue slot.
namespace WavState {
constexpr int16_t Unused = 0;
constexpr int16_t Queued = 1;
constexpr int16_t Playing = 2;
constexpr int16_t Finished = 3;
}  // namespace WavState

// One slot of the referee's queue.
struct QueuedWav {
    std::unique_ptr<platform::DirectSoundBuffer> buffer;
    int32_t notification = 0;  // event handle; never given one, so 0
    int16_t state = WavState::Unused;
    double endTime = 0;  // HighResClock seconds
};

// The referee's queue: slots 1 to 20 are a ring.
struct VoiceQueue {
    int16_t playing = 0;  // 0 before anything played
    int16_t write = 0;
    std::array<QueuedWav, 21> slot;
};

// What the engine reads of the main window.
class SoundWindow {
public:
    virtual ~SoundWindow() = default;
    // The "Sound" menu item's check mark.
    virtual bool SoundMenuChecked() const = 0;
    // The interaction mode (33: the computer is thinking).
    virtual int32_t mode() const = 0;
};

// The engine's state. The game context owns one; tests install their own.
struct SoundState {
    SoundState();
    ~SoundState();
    SoundState(const SoundState&) = delete;
    SoundState& operator=(const SoundState&) = delete;

    bool SoundAvailable = false;  // the sound device could be opened (InitSound)
    std::unique_ptr<platform::DirectSound> ds;
    std::vector<SoundEntry> sounds;  // element 0 empty, then 1..count in load order
    std::vector<Voice> voices;       // element 0 unused, then 1..count; never shrinks
    VoiceQueue queue;
    int64_t QuietUntil = 0;         // counter reading: the wave player must not be interrupted before it
    int64_t LastFallbackSound = 0;  // counter reading of the wave player's last table sound
    // Set while guides and trial shots are simulated: no table sound plays and
    // no referee file is queued.
    bool Muted = false;
    SoundWindow* window = nullptr;  // none: as with the "Sound" menu unchecked
    bool toldSilent = false;        // the log has said that the wave player is silent

    int32_t SoundCount() const { return static_cast<int32_t>(sounds.size()) - 1; }
    int16_t VoiceCount() const { return static_cast<int16_t>(voices.size() - 1); }
};

SoundState& Sound();
// Installs a state (nullptr restores the built-in one). The caller keeps ownership.
void InstallSound(SoundState* state);

// The table sounds, in the order that gives their indices 1 to 9.
extern const std::array<QString, 9> kTableSounds;

// Opens the default sound device for the window (logged step by step); on any
// failure SoundAvailable is false, "Direct sound NOT available" is logged and
// every sound goes to the wave player.
void InitSound(QWidget* window);
// Appends a loaded sound for the file (a path in the program's form). A missing
// file is reported and a file that cannot be read is reported; either keeps its
// place with no samples and plays nothing.
void LoadSound(const QString& file);
// The load step's part: "Pooling sounds", then the nine table sounds from the
// program folder in order.
void LoadTableSounds();
// Called once when the program ends; the buffers go with the state.
void ReleaseSounds();

// Plays table sound index at volume percent (0 to 100, scaled by the effects
// volume) and frequency factor (1 = as recorded). Traps and reports every error.
void playpooledsound(int16_t index, int16_t volume, float frequency);
// The voice for sound index: a voice of that sound busy no longer (stopped,
// reused = true), else a new one (reused = false), else -1 when more than 6
// voices of the sound are busy.
int16_t GetVoice(int16_t index, bool& reused);
// A volume of 0 to 100 from the horizontal speed v relative to Maxd (of the
// installed physics tuning); a result outside 0 to 105 is reported, and one
// above 100 is returned as 100.
int16_t SpeedVolume(const Vec3& v);

// The open sound device; "Object variable or With block variable not set" (91) when none is.
platform::DirectSound& SoundDevice();
// Whether a sound may be made at all: the "Sound" menu is checked, the
// computer is not thinking and the engine is not muted.
bool SoundsAllowed();
// The attenuation in hundredths of a decibel of a volume percent above 0.
double Attenuation(int volume);
// x to the nearest whole number, a half to the even one; "Overflow" (6) outside 16 bits.
int16_t RoundInteger(double x);
// Hands a file to the wave player; the first time nothing plays, the log says so.
void PlayWithWavePlayer(const QString& file, uint32_t flags);

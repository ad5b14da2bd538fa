/*
 * Loads short samples into memory and plays them on a growing pool of voices, or passes their file
 * names to a simple wave player when no device could be opened. The functions share one
 * SoundState, reached through Sound(). InitSound has to run before the loading, because LoadSound
 * reads sample bytes when SoundAvailable is already set. A request to playpooledsound is checked
 * and scaled, then goes either to PlayOnVoice, which asks GetVoice for a voice, or to
 * PlayWithoutDevice.
 */
#include "foundation/sound_engine.h"
#include "foundation/interaction_modes.h"

#include <cmath>

#include "foundation/error_trap.h"
#include "foundation/foundation_state.h"
#include "foundation/log.h"
#include "foundation/physics_tuning.h"
#include "foundation/profiler.h"
#include "foundation/settings_table.h"
#include "platform/sound/wave_player.h"
#include "platform/system/clock.h"
#include "platform/system/file_paths.h"
#include "platform/system/program_error.h"

namespace {

SoundState g_builtinSound;
// Not owned: an installed state must outlive its use here, or be replaced through InstallSound
// first.
SoundState* g_sound = &g_builtinSound;

// The pool's size beyond which every new voice is reported.
constexpr int kPoolWarning = 70;
// More busy voices of one sound than this and the sound is dropped.
constexpr int kBusyVoicesPerSound = 6;
// How long a voice stays busy after it started, and the least gap between
// two table sounds handed to the wave player, in seconds.
constexpr double kVoiceBusySeconds = 0.1;
constexpr double kFallbackGapSeconds = 0.05;

int64_t Counter() { return platform::TheClock().Counter(); }
double CounterFrequency() { return static_cast<double>(platform::TheClock().CounterFrequency()); }

int32_t RoundLong(double x) {
    const double r = std::nearbyint(x);
    // Written as a negated range test so that NaN, which fails both comparisons, also raises the
    // error instead of reaching the cast.
    if (!(r >= INT32_MIN && r <= INT32_MAX)) RaiseError(QStringLiteral("Overflow"), 6);
    return static_cast<int32_t>(r);
}

// Turns a missing buffer into a program error that the traps can report, where a plain dereference
// would be undefined.
platform::DirectSoundBuffer& BufferOf(const std::unique_ptr<platform::DirectSoundBuffer>& buffer) {
    if (!buffer) RaiseError(QStringLiteral("Object variable or With block variable not set"), 91);
    return *buffer;
}

// Plays loaded sound index on a pooled voice.
void PlayOnVoice(SoundState& s, int16_t index, int16_t volume, float frequency) {
    const SoundEntry& entry = s.sounds[static_cast<size_t>(index)];
    if (entry.samples.empty()) return;  // its file was missing or unreadable
    bool reused = false;
    const int16_t v = GetVoice(index, reused);
    if (v == -1) return;
    // Taken after GetVoice, which may append to the vector and so move its elements.
    Voice& voice = s.voices[static_cast<size_t>(v)];
    voice.attenuation = RoundLong(Attenuation(volume));
    if (!reused) {
        // A new voice gets a buffer of its own with a copy of the samples; a reused one already
        // holds them, since GetVoice matches voices by sound index.
        voice.buffer = SoundDevice().CreateSoundBuffer(entry.desc);
        voice.baseFrequency = voice.buffer->GetFrequency();
        voice.buffer->WriteBuffer(0, static_cast<int32_t>(entry.samples.size()), entry.samples.data());
    }
    platform::DirectSoundBuffer& buffer = BufferOf(voice.buffer);
    buffer.SetVolume(voice.attenuation);
    // A reused buffer was stopped wherever it had got to, so it is rewound before it plays again.
    buffer.SetCurrentPosition(0);
    // The factor applies to the buffer's original rate, not to the rate of the last play, so
    // changes of pitch do not add up: 1.5 on 22050 Hz gives 33075 Hz.
    buffer.SetFrequency(RoundLong(frequency * static_cast<float>(voice.baseFrequency)));
    // Kept in counter ticks: with a counter of 10,000,000 ticks a second, the voice is busy for
    // 1,000,000 ticks.
    voice.busyUntil = static_cast<double>(Counter()) + kVoiceBusySeconds * CounterFrequency();
    buffer.Play(platform::DSBPLAY_DEFAULT);
}

// Hands loaded sound index to the wave player, no more than one every 0.05 s.
void PlayWithoutDevice(SoundState& s, int16_t index) {
    const int64_t now = Counter();
    // The wave player has one sound at a time, so a table sound now would cut off the one that
    // this time protects.
    if (now <= s.QuietUntil) return;
    if (static_cast<double>(now - s.LastFallbackSound) / CounterFrequency() > kFallbackGapSeconds) {
        PlayWithWavePlayer(s.sounds[static_cast<size_t>(index)].file, platform::SND_ASYNC | platform::SND_NODEFAULT);
    }
    // Set for a dropped request too, so the gap is measured from the latest request: after a
    // silence, requests at 0, 0.04 and 0.08 s play just the first.
    s.LastFallbackSound = now;
}

}  // namespace

// Both lists start with a placeholder at element 0, so the indices run from 1 and the counts are
// the size less one.
SoundState::SoundState() : sounds(1), voices(1) {}
SoundState::~SoundState() = default;

SoundState& Sound() { return *g_sound; }
void InstallSound(SoundState* state) { g_sound = state ? state : &g_builtinSound; }

const std::array<QString, 9> kTableSounds = {
    QStringLiteral("sounds\\table\\click.wav"),      QStringLiteral("sounds\\table\\bounce.wav"),
    QStringLiteral("sounds\\table\\strike.wav"),     QStringLiteral("sounds\\table\\hardstrike.wav"),
    QStringLiteral("sounds\\table\\pot.wav"),        QStringLiteral("sounds\\table\\toss.wav"),
    QStringLiteral("sounds\\table\\smash.wav"),      QStringLiteral("sounds\\table\\nudge.wav"),
    QStringLiteral("sounds\\table\\pop.wav"),
};

int16_t RoundInteger(double x) {
    const double r = std::nearbyint(x);
    if (!(r >= INT16_MIN && r <= INT16_MAX)) RaiseError(QStringLiteral("Overflow"), 6);
    return static_cast<int16_t>(r);
}

// Uses the natural logarithm: volume 100 gives 0, 50 gives about -1386 (-13.86 dB) and 1 gives
// about -9210, still above DirectSound's floor of -10000. Volume 0 would give minus infinity,
// which RoundLong rejects as an overflow; playpooledsound returns before that.
double Attenuation(int volume) { return -2000.0 * std::log(100.0 / volume); }

platform::DirectSound& SoundDevice() {
    SoundState& s = Sound();
    if (!s.ds) RaiseError(QStringLiteral("Object variable or With block variable not set"), 91);
    return *s.ds;
}

bool SoundsAllowed() {
    const SoundState& s = Sound();
    return s.window && s.window->SoundMenuChecked() && s.window->mode() != kComputerThinking && !s.Muted;
}

void PlayWithWavePlayer(const QString& file, uint32_t flags) {
    if (platform::TheWavePlayer().sndPlaySound(file, flags)) return;
    SoundState& s = Sound();
    // The flag lives in the state, so a newly installed state can log the message once more.
    if (!s.toldSilent) {
        s.toldSilent = true;
        WriteLog(QStringLiteral("No sound device and no wave player: sounds are silent"));
    }
}

void InitSound(QWidget* window) {
    SoundState& s = Sound();
    try {
        WriteLog(QStringLiteral("Creating dx8"));
        WriteLog(QStringLiteral("DsEnum"));
        platform::DirectSoundEnumerate();
        WriteLog(QStringLiteral("DirectsoundCreate"));
        s.ds = platform::DirectSoundCreate(QString());
        WriteLog(QStringLiteral("Set Co-op"));
        s.ds->SetCooperativeLevel(window, platform::DSSCL_PRIORITY);
        WriteLog(QStringLiteral("Finished initialise"));
        // Set last, when the device exists and has its cooperative level; a failure in an earlier
        // step goes to the handler, which drops a half-prepared device.
        s.SoundAvailable = true;
    } catch (...) {
        const ProgramError e = AsProgramError(std::current_exception());
        s.SoundAvailable = false;
        s.ds.reset();
        WriteLog(QStringLiteral("Direct sound NOT available"));
        WriteLog(e.Description());
    }
}

void LoadSound(const QString& file) {
    SoundState& s = Sound();
    // The sound keeps its index even when it cannot be played: the callers
    // name the table sounds by their place in the load order.
    s.sounds.emplace_back();
    s.sounds.back().file = file;
    if (!platform::PathExists(file)) {
        ReportError(QStringLiteral("Missing sound file ") + file, false);
        return;
    }
    // Without a device the entry keeps its file name, which is all that PlayWithoutDevice needs.
    if (!s.SoundAvailable) return;
    TrapErrors(QStringLiteral("LoadSound ") + file, [&] {
        platform::SoundBufferDesc desc;
        desc.lFlags = platform::DSBCAPS_CTRLVOLUME | platform::DSBCAPS_CTRLFREQUENCY;
        // This buffer serves to decode the file: its bytes are copied out, and it is freed at the
        // end of the block.
        const auto temporary = SoundDevice().CreateSoundBufferFromFile(file, desc);
        const int32_t size = temporary->GetSize();
        std::vector<uint8_t> samples(static_cast<size_t>(size));
        temporary->ReadBuffer(0, size, samples.data());
        // The entry is filled after the reads have succeeded, so an error before this leaves its
        // samples empty, and PlayOnVoice skips such a sound.
        SoundEntry& entry = s.sounds.back();
        entry.samples = std::move(samples);
        entry.baseFrequency = temporary->GetFrequency();
        entry.desc = desc;
    });
}

void LoadTableSounds() {
    WriteLog(QStringLiteral("Pooling sounds"));
    for (const QString& name : kTableSounds) LoadSound(Shared().ProgramFolder + name);
}

void ReleaseSounds() {}

void playpooledsound(int16_t index, int16_t volume, float frequency) {
    TrapErrors(
        [&] {
            SoundState& s = Sound();
            // An index above the loaded count is ignored silently, whereas a negative one is an
            // error.
            if (!SoundsAllowed() || index > s.SoundCount()) return;
            if (index < 0) RaiseError(QStringLiteral("Subscript out of range"), 9);
            // The setting is a percentage: volume 80 with a setting of 50 becomes 40. Volume 1
            // becomes 0.5, which rounds to 0 and plays nothing.
            volume = RoundInteger(static_cast<float>(volume) * Settings()[1].value / 100.0f);
            if (volume <= 0) return;
            ProfileStart(ProfileId::PlayPooledSound);
            if (s.SoundAvailable) {
                PlayOnVoice(s, index, volume, frequency);
            } else {
                PlayWithoutDevice(s, index);
            }
            ProfileStop(ProfileId::PlayPooledSound);
        },
        [](const ProgramError& e) {
            return e.Description() + QStringLiteral(" in playpooledsound XE:") + platform::SoundErrorText(e.Number()) +
                   QStringLiteral(" at ") + QString::number(e.Line());
        });
}

// Searches the pool from the front for a voice of this sound whose busy time is over, counting the
// busy ones it passes. The caller must give a new voice its buffer and set busyUntil on whichever
// voice it gets.
int16_t GetVoice(int16_t index, bool& reused) {
    SoundState& s = Sound();
    const double now = static_cast<double>(Counter());
    int busy = 0;
    for (int16_t v = 1; v <= s.VoiceCount(); ++v) {
        Voice& voice = s.voices[static_cast<size_t>(v)];
        if (voice.sound != index) continue;
        // Time decides, not whether the sample has ended: a sample longer than 0.1 s can be
        // stopped here and started again.
        if (now > voice.busyUntil) {
            BufferOf(voice.buffer).Stop();
            reused = true;
            return v;
        }
        ++busy;
    }
    // With six busy voices a seventh is still made; with seven busy the request is dropped.
    if (busy > kBusyVoicesPerSound) return -1;
    // Voice numbers are 16-bit, so the pool must not grow past 32767.
    if (s.VoiceCount() == INT16_MAX) RaiseError(QStringLiteral("Overflow"), 6);
    s.voices.emplace_back();
    s.voices.back().sound = index;
    reused = false;
    if (s.VoiceCount() > kPoolWarning) ReportError(QStringLiteral("More than 70 simultaeneous sounds"), false);
    return s.VoiceCount();
}

int16_t SpeedVolume(const Vec3& v) {
    PhysicsTuning* physics = TunedPhysics();
    if (!physics) RaiseError(QStringLiteral("No physics parameters are installed"));
    const double x = v.x, y = v.y;
    const double speed = std::sqrt(x * x + y * y);
    // Half of Maxd gives 50. The vertical part v.z is left out.
    const int16_t volume = RoundInteger(speed * 100.0 / static_cast<double>(physics->Maxd()));
    if (volume < 0 || volume > 105) {
        ReportError(QStringLiteral("Speedvolume was out of range ") + QString::number(volume), false);
    }
    // A result of 103 is lowered to 100 without a report; 110 is reported and then lowered as
    // well.
    return volume > 100 ? int16_t{100} : volume;
}

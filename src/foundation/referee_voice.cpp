/*
 * Speaks the referee's calls from wave files. CallScore splits a score into words and hands each
 * one to PlayQueued. With SoundAvailable set, QueWav loads the file into the ring slot after
 * write, and PlayNextQueued moves playing on to the next queued slot once the current one's
 * estimated end has passed. Otherwise the file goes straight to the wave player, without the ring.
 * The ring, its two positions and the quiet time live in the shared SoundState.
 */
#include "foundation/referee_voice.h"

#include "foundation/clock.h"
#include "foundation/error_trap.h"
#include "foundation/foundation_state.h"
#include "foundation/log.h"
#include "foundation/settings_table.h"
#include "foundation/sound_engine.h"
#include "platform/sound/wave_player.h"
#include "platform/system/clock.h"
#include "platform/system/file_paths.h"
#include "platform/system/program_error.h"

namespace {

constexpr int16_t kRingSlots = 20;
// The queue's estimate of how many bytes of sound data play in a second.
constexpr double kBytesPerSecond = 44000;
// How long a foul call on the wave player must not be interrupted, in seconds.
constexpr double kFoulCallSeconds = 1.5;

// The ring uses slots 1 to 20, so 20 is followed by 1. Slot 0 stays outside it, because a playing
// position of 0 means that nothing has been started yet.
int16_t NextSlot(int16_t slot) { return slot >= kRingSlots ? int16_t{1} : static_cast<int16_t>(slot + 1); }

template <size_t N>
const QString& Word(const std::array<QString, N>& words, int i) {
    // Raises the program's own subscript error instead of reading outside the array.
    if (i < 0 || i >= static_cast<int>(N)) RaiseError(QStringLiteral("Subscript out of range"), 9);
    return words[static_cast<size_t>(i)];
}

QString RefereeFile(const QString& word) {
    return Shared().ProgramFolder + QStringLiteral("sounds\\ref\\") + word + QStringLiteral(".wav");
}

}  // namespace

// The index is the number itself, and RefereeFile turns the word into a file name, so changing a
// word changes which file is looked for.
const std::array<QString, 21> NumberWords = {
    QString(),
    QStringLiteral("One"),       QStringLiteral("Two"),       QStringLiteral("Three"),    QStringLiteral("Four"),
    QStringLiteral("Five"),      QStringLiteral("Six"),       QStringLiteral("Seven"),    QStringLiteral("eight"),
    QStringLiteral("Nine"),      QStringLiteral("Ten"),       QStringLiteral("Eleven"),   QStringLiteral("Twelve"),
    QStringLiteral("Thirteen"),  QStringLiteral("Fourteen"),  QStringLiteral("Fifteen"),  QStringLiteral("Sixteen"),
    QStringLiteral("Seventeen"), QStringLiteral("Eighteen"),  QStringLiteral("Nineteen"), QStringLiteral("Twenty"),
};

// Indexed by the tens digit: 7 gives "SEVENTY". Numbers from 10 to 19 are taken from NumberWords
// instead.
const std::array<QString, 11> TensWords = {
    QString(),
    QString(),
    QStringLiteral("TWENTY"),
    QStringLiteral("THIRTY"),
    QStringLiteral("FORTY"),
    QStringLiteral("FIFTY"),
    QStringLiteral("SIXTY"),
    QStringLiteral("SEVENTY"),
    QStringLiteral("EIGHTY"),
    QStringLiteral("NINETY"),
    QString(),
};

void PlayQueued(const QString& file) {
    SoundState& s = Sound();
    const int16_t volume = RoundInteger(Settings()[2].value);
    if (!SoundsAllowed() || volume <= 0) return;
    if (s.SoundAvailable) {
        QueWav(file, volume);
        PlayNextQueued();
        return;
    }
    platform::Clock& clock = platform::TheClock();
    const int64_t now = clock.Counter();
    // While a foul call has its time, other files are dropped, not delayed.
    if (now <= s.QuietUntil) return;
    if (file.toLower().contains(QStringLiteral("foul"))) {
        PlayWithWavePlayer(file, platform::SND_ASYNC);
        // QuietUntil is in counter ticks: at 10,000,000 ticks a second the quiet time is
        // 15,000,000 ticks. It is needed because the asynchronous call returns while the sound is
        // still playing.
        s.QuietUntil = now + static_cast<int64_t>(kFoulCallSeconds * static_cast<double>(clock.CounterFrequency()));
    } else {
        // Played synchronously so that the words of one score follow each other instead of cutting
        // each other off.
        PlayWithWavePlayer(file, platform::SND_SYNC);
    }
}

void QueWav(const QString& file, int16_t volume) {
    TrapErrors(
        [&] {
            SoundState& s = Sound();
            VoiceQueue& q = s.queue;
            const int16_t attenuation = RoundInteger(Attenuation(volume));
            if (!platform::PathExists(file)) {
                ReportError(QStringLiteral("Missing sound file ") + file, false);
                return;
            }
            platform::SoundBufferDesc desc;
            desc.lFlags = platform::DSBCAPS_CTRLPOSITIONNOTIFY | platform::DSBCAPS_CTRLVOLUME;
            // Made before the ring moves on, so that a file that cannot be
            // read leaves no slot behind for the queue to wait on.
            auto buffer = SoundDevice().CreateSoundBufferFromFile(file, desc);
            // Taken before write moves on, since the new slot's end time builds on this one.
            const QueuedWav& previous = q.slot[static_cast<size_t>(q.write)];
            q.write = NextSlot(q.write);
            QueuedWav& slot = q.slot[static_cast<size_t>(q.write)];
            slot.buffer = std::move(buffer);
            slot.state = WavState::Queued;
            slot.buffer->SetVolume(attenuation);
            const double duration = slot.buffer->GetSize() / kBytesPerSecond;
            if (previous.state == WavState::Queued || previous.state == WavState::Playing) {
                // A waiting file starts when the one before it ends: if that is at 12.0 s, a
                // buffer of 66000 bytes lasts 1.5 s and ends at 13.5 s.
                slot.endTime = previous.endTime + duration;
            } else {
                // Finished, or nothing queued before: it starts now.
                slot.endTime = HighResClock() + duration;
            }
        },
        [&](const ProgramError& e) {
            return e.Description() + QStringLiteral(" at ") + QString::number(e.Line()) + QStringLiteral(" in QueWav ") +
                   file;
        });
}

void PlayNextQueued() {
    VoiceQueue& q = Sound().queue;
    QueuedWav& current = q.slot[static_cast<size_t>(q.playing)];
    // Goes on only when the current slot's estimated end has passed, or when nothing was ever
    // started.
    if (!(static_cast<float>(current.endTime) < HighResClock() || q.playing == 0)) return;
    current.state = WavState::Finished;
    const int16_t next = NextSlot(q.playing);
    QueuedWav& slot = q.slot[static_cast<size_t>(next)];
    // With nothing queued, playing stays where it is, so a later call looks at the same next slot
    // again.
    if (slot.state != WavState::Queued) return;
    q.playing = next;
    slot.state = WavState::Playing;
    slot.buffer->Play(platform::DSBPLAY_DEFAULT);
}

void SoundFinished(int32_t EventHandle) {
    VoiceQueue& q = Sound().queue;
    QueuedWav& current = q.slot[static_cast<size_t>(q.playing)];
    // An event that does not belong to the current slot is ignored, so it cannot stop the sound
    // now playing.
    if (EventHandle != current.notification) return;
    if (EventHandle == 0) ReportError(QStringLiteral("Finishedsound HEvent was 0"), false);
    current.state = WavState::Finished;
    if (current.buffer) current.buffer->Stop();
    // The next file still waits for the estimated end time that PlayNextQueued checks.
    PlayNextQueued();
}

// Plays a score as a series of files. 147 gives "ONEHUNDREDAND", then "FORTY" for the tens digit 4
// and "Seven"; 120 ends after "TWENTY", and 113 uses the single word "Thirteen". Exactly 100 has a
// file of its own and returns at once.
void CallScore(int16_t n) {
    if (n > 100) {
        PlayQueued(RefereeFile(QStringLiteral("ONEHUNDREDAND")));
    } else if (n == 100) {
        PlayQueued(RefereeFile(QStringLiteral("onehundred")));
        return;
    }
    const int r = n % 100;
    if (r >= 20) {
        PlayQueued(RefereeFile(Word(TensWords, (n / 10) % 10)));
        if (n % 10 != 0) PlayQueued(RefereeFile(Word(NumberWords, n % 10)));
    } else {
        PlayQueued(RefereeFile(Word(NumberWords, r)));
    }
}

/*
 * Drives the sound engine on a null output device or, when no device opens, through the simple
 * wave player. InitSound has to come first, then the sounds are loaded, and from then on they are
 * played by their number, counted from 1. With a device, each playing copy of a sound takes a
 * voice that stays busy for a tenth of a second; without one, calls go to the player and are
 * thinned out by time. Time comes from the fixture's clock, so a test frees voices by advancing
 * it.
 */
#include "foundation/sound_engine.h"

#include <gtest/gtest.h>

#include <functional>

#include "foundation/referee_voice.h"
#include "sound_fixture.h"

namespace {

class SoundEngineTest : public SoundFixture {
protected:
    // The engine on the null output with n sounds of sound data sizes 200000,
    // 200002, ... loaded under the table names (numbered past the ninth).
    void OpenWithSounds(int n) {
        // The device must be open before the sounds are loaded, because without one LoadSound
        // keeps no samples.
        InitSound(nullptr);
        // A failed ASSERT leaves only this helper, and the calling test would carry on.
        ASSERT_TRUE(sound.SoundAvailable);
        for (int i = 1; i <= n; ++i) {
            LoadSound(Wave(QStringLiteral("sounds\\table\\s%1.wav").arg(i), 200000 + 2 * (i - 1)));
        }
    }
    // Voices are numbered from 1, like the sounds.
    Voice& V(int i) { return sound.voices[static_cast<size_t>(i)]; }
    // Counts over the whole text gathered so far, so a second report of the same kind gives 2.
    int Reports(const QString& text) const { return ErrorFormText().count(text); }
};

TEST_F(SoundEngineTest, OpensTheNullOutputAndLoadsTheNineTableSoundsInOrder) {
    // Each file has its own size, so the sizes found in the loop below prove the loading order as
    // well as the names.
    for (size_t i = 0; i < kTableSounds.size(); ++i) Wave(kTableSounds[i], 1000 + 100 * static_cast<int>(i));
    InitSound(nullptr);
    EXPECT_TRUE(sound.SoundAvailable);
    ASSERT_TRUE(sound.ds);
    LoadTableSounds();

    const QString log = LogText();
    qsizetype at = 0;
    for (const char* line : {"Creating dx8", "DsEnum", "DirectsoundCreate", "Set Co-op", "Finished initialise",
                             "Pooling sounds"}) {
        // The search starts where the previous line was found, so the lines must appear in this
        // order. A missing line gives -1, which is not greater than at - 1 while at is 0 or more.
        const qsizetype found = log.indexOf(QLatin1String(line), at);
        EXPECT_GT(found, at - 1) << line;
        at = found;
    }
    ASSERT_EQ(sound.SoundCount(), 9);
    EXPECT_EQ(kTableSounds[4], QStringLiteral("sounds\\table\\pot.wav"));
    for (int i = 1; i <= 9; ++i) {
        const SoundEntry& e = sound.sounds[static_cast<size_t>(i)];
        // kTableSounds counts from 0 and the engine from 1, so pot.wav at index 4 is sound 5.
        EXPECT_EQ(e.file, folders.programFolder + kTableSounds[static_cast<size_t>(i - 1)]);
        EXPECT_EQ(e.samples.size(), static_cast<size_t>(1000 + 100 * (i - 1)));
        EXPECT_EQ(e.samples[0], 0);
        EXPECT_EQ(e.desc.lFlags, 160);
        EXPECT_EQ(e.desc.lBufferBytes, 1000 + 100 * (i - 1));
        EXPECT_EQ(e.baseFrequency, 22050);
    }
    EXPECT_EQ(ErrorFormText(), QString());
}

TEST_F(SoundEngineTest, WithoutADeviceEverySoundGoesSilentlyToTheWavePlayer) {
    // InitSound chooses the device, so the unusable name must be set before it.
    platform::SetDefaultSoundDevice(QStringLiteral("no such device"));
    for (const QString& name : kTableSounds) Wave(name, 1000);
    InitSound(nullptr);
    EXPECT_FALSE(sound.SoundAvailable);
    EXPECT_FALSE(sound.ds);
    EXPECT_TRUE(LogText().contains(QStringLiteral("Direct sound NOT available")));
    LoadTableSounds();
    // The entries are still made, only without samples, so the sound numbers mean the same with
    // and without a device.
    ASSERT_EQ(sound.SoundCount(), 9);
    EXPECT_TRUE(sound.sounds[1].samples.empty());

    // The built-in player plays nothing and never waits; the log says so once.
    playpooledsound(1, 100, 1);
    // A second call right after the first would be dropped for coming too soon, and would not show
    // that the log line is written only once.
    clock.Advance(1);
    playpooledsound(2, 100, 1);
    CallScore(147);
    EXPECT_EQ(LogText().count(QStringLiteral("sounds are silent")), 1);
    EXPECT_EQ(sound.VoiceCount(), 0);
    EXPECT_EQ(sound.queue.write, 0);
    EXPECT_EQ(ErrorFormText(), QString());
}

// A file that fails to load still takes up a number. Otherwise the good file would become sound 1
// and later calls would play the wrong sounds.
TEST_F(SoundEngineTest, MissingAndUnreadableFilesAreReportedAndKeepTheirPlace) {
    const QString missing = folders.programFolder + QStringLiteral("sounds\\table\\click.wav");
    const QString broken = Broken(QStringLiteral("sounds\\table\\bounce.wav"));
    const QString good = Wave(QStringLiteral("sounds\\table\\strike.wav"), 4000);
    InitSound(nullptr);
    LoadSound(missing);
    LoadSound(broken);
    LoadSound(good);

    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("Missing sound file ") + missing));
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("Cannot read sound file ") + broken));
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral(" in LoadSound ") + broken));
    ASSERT_EQ(sound.SoundCount(), 3);
    EXPECT_EQ(sound.sounds[3].file, good);

    // The two failed sounds are passed over without taking a voice, so the good one gets voice 1.
    playpooledsound(1, 100, 1);
    playpooledsound(2, 100, 1);
    EXPECT_EQ(sound.VoiceCount(), 0);
    playpooledsound(3, 100, 1);
    ASSERT_EQ(sound.VoiceCount(), 1);
    EXPECT_EQ(V(1).sound, 3);
    EXPECT_EQ(V(1).buffer->GetSize(), 4000);
}

// The request is scaled by the effects volume and rounded to a whole percentage p, halves to even.
// The attenuation is 2000 * ln(p / 100): 50 percent gives -1386 and 2 percent gives -7824. When p
// is 0 nothing is played, so a request of 1 at an effects volume of 50, which is 0.5, stays
// silent.
TEST_F(SoundEngineTest, VolumesAreHundredthsOfADecibelScaledByTheEffectsVolume) {
    OpenWithSounds(1);
    const struct {
        float effects;
        int16_t request;
        bool plays;
        int32_t attenuation;
    } cases[] = {
        {50, 100, true, -1386}, {50, 10, true, -5991}, {100, 50, true, -1386}, {100, 10, true, -4605},
        {100, 1, true, -9210},  {50, 3, true, -7824},   // 1.5 goes to the even 2
        {50, 1, false, 0},      {0, 100, false, 0},    {100, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.effects << " " << c.request);
        settings[1].value = c.effects;
        // One second is well over the tenth that a voice stays busy, so the same voice is reused
        // and the count stays at 1.
        clock.Advance(1);
        // The first case plays, so the one voice is there before every later case.
        const double busyBefore = sound.VoiceCount() ? V(1).busyUntil : 0;
        playpooledsound(1, c.request, 1);
        ASSERT_EQ(sound.VoiceCount(), 1);
        if (!c.plays) {
            // Playing would have moved the busy time on, so an unchanged value shows that the
            // voice was not started.
            EXPECT_EQ(V(1).busyUntil, busyBefore);  // not played again
            continue;
        }
        EXPECT_EQ(V(1).attenuation, c.attenuation);
        EXPECT_EQ(V(1).buffer->GetVolume(), c.attenuation);
        EXPECT_EQ(V(1).buffer->GetStatus() & platform::DSBSTATUS_PLAYING, platform::DSBSTATUS_PLAYING);
    }
    EXPECT_EQ(ErrorFormText(), QString());
}

TEST_F(SoundEngineTest, SevenVoicesPerSoundAtOnceAndEachFreeAfterATenthOfASecond) {
    OpenWithSounds(1);
    // The clock's counter runs at ten million ticks a second, hence the factor 1e7 in the busy
    // times.
    const double start = static_cast<double>(clock.Counter());
    for (int call = 1; call <= 8; ++call) {
        playpooledsound(1, 100, 1);
        // Eight calls 0.01 s apart end before the first voice is free at 0.1 s, so no voice can be
        // reused and the limit of seven takes effect.
        clock.Advance(0.01);
    }
    ASSERT_EQ(sound.VoiceCount(), 7);  // the eighth was dropped
    for (int v = 1; v <= 7; ++v) {
        EXPECT_EQ(V(v).sound, 1);
        EXPECT_EQ(V(v).buffer->GetStatus() & platform::DSBSTATUS_PLAYING, platform::DSBSTATUS_PLAYING) << v;
    }
    EXPECT_EQ(V(1).busyUntil, start + 0.1 * 1e7);
    // The dropped call is counted too.
    EXPECT_EQ(ProfileRecord(ProfileId::PlayPooledSound).calls, 8);

    // 0.105 s after the first call: the first voice is free again, the second not yet.
    clock.Advance(0.025);
    // Voice 2 started at 0.01 s and is busy until 0.11 s. The search takes the first free voice,
    // number 1, and must leave this one alone.
    const double secondBusy = V(2).busyUntil;
    playpooledsound(1, 100, 1);
    EXPECT_EQ(sound.VoiceCount(), 7);
    EXPECT_EQ(V(1).busyUntil, static_cast<double>(clock.Counter()) + 0.1 * 1e7);
    EXPECT_EQ(V(2).busyUntil, secondBusy);
    EXPECT_EQ(ErrorFormText(), QString());
}

// Ten sounds with seven voices each make 70. The clock stands still, so no voice comes free, and
// an eleventh sound is needed because the others have reached their own limit. The limit of 70
// only leads to a report; it does not stop the sound.
TEST_F(SoundEngineTest, EveryVoiceBeyondTheSeventiethIsReportedAndStillPlays) {
    OpenWithSounds(11);
    for (int16_t s = 1; s <= 10; ++s) {
        for (int i = 0; i < 7; ++i) playpooledsound(s, 100, 1);
    }
    ASSERT_EQ(sound.VoiceCount(), 70);
    EXPECT_EQ(Reports(QStringLiteral("More than 70 simultaeneous sounds")), 0);

    playpooledsound(11, 100, 1);
    ASSERT_EQ(sound.VoiceCount(), 71);
    EXPECT_EQ(V(71).sound, 11);
    EXPECT_EQ(V(71).buffer->GetStatus() & platform::DSBSTATUS_PLAYING, platform::DSBSTATUS_PLAYING);
    EXPECT_EQ(Reports(QStringLiteral("More than 70 simultaeneous sounds")), 1);
    playpooledsound(11, 100, 1);
    EXPECT_EQ(sound.VoiceCount(), 72);
    EXPECT_EQ(Reports(QStringLiteral("More than 70 simultaeneous sounds")), 2);
}

TEST_F(SoundEngineTest, AReusedVoiceTakesTheNewVolumeAndFrequency) {
    OpenWithSounds(1);
    playpooledsound(1, 50, 1.5f);
    ASSERT_EQ(sound.VoiceCount(), 1);
    // The voice remembers the unscaled frequency. The factor is applied to that, 22050 * 1.5 =
    // 33075, so the reuse below with factor 1 returns to 22050 and does not build on 33075.
    EXPECT_EQ(V(1).baseFrequency, 22050);
    EXPECT_EQ(V(1).buffer->GetFrequency(), 33075);
    EXPECT_EQ(V(1).buffer->GetVolume(), -1386);

    clock.Advance(0.2);
    playpooledsound(1, 100, 1);
    ASSERT_EQ(sound.VoiceCount(), 1);
    EXPECT_EQ(V(1).attenuation, 0);
    EXPECT_EQ(V(1).buffer->GetVolume(), 0);
    EXPECT_EQ(V(1).buffer->GetFrequency(), 22050);
    EXPECT_EQ(V(1).buffer->GetStatus() & platform::DSBSTATUS_PLAYING, platform::DSBSTATUS_PLAYING);

    // Above full volume (a pot at 50 + its speed volume) plays at full volume.
    clock.Advance(0.2);
    playpooledsound(1, 150, 1);
    // 2000 * ln(1.5) = 810.9, so the computed value lies above the 0 that stands for full volume.
    // It is kept in the voice, and the sound still plays with no error reported.
    EXPECT_EQ(V(1).attenuation, 811);
    EXPECT_EQ(V(1).buffer->GetStatus() & platform::DSBSTATUS_PLAYING, platform::DSBSTATUS_PLAYING);
    EXPECT_EQ(ErrorFormText(), QString());
}

TEST_F(SoundEngineTest, FailuresWhilePlayingAreReportedWithTheSoundSystemsText) {
    OpenWithSounds(1);
    // 22050 * 100 is refused by the buffer, and the report carries both the frequency and the
    // sound system's own text.
    playpooledsound(1, 100, 100);  // 2205000 Hz
    const QString text = ErrorFormText();
    // Only the beginning is compared, because the report goes on after "at ".
    EXPECT_TRUE(text.startsWith(QStringLiteral("Sound frequency out of range: 2205000 in playpooledsound XE:"
                                               "An invalid parameter was passed to the returning function. at ")))
        << text.toStdString();
    playpooledsound(-1, 100, 1);
    // The first report is still in the text, so this one is searched for anywhere and not at the
    // start.
    EXPECT_TRUE(ErrorFormText().contains(
        QStringLiteral("Subscript out of range in playpooledsound XE:Error not found. at ")));
}

// Goes through each reason for silence twice, once with a device and once without, and tries a
// table sound, a queued file and a score call each time. Voices, queue and player are all checked,
// since the route a sound would take depends on the device.
TEST_F(SoundEngineTest, NothingSoundsWhileSilenced) {
    const QString click = Wave(QStringLiteral("sounds\\table\\click.wav"), 4000);
    const QString seven = Wave(QStringLiteral("sounds\\ref\\Seven.wav"), 4000);
    platform::SetWavePlayer(&player);
    // A fresh engine, with or without a device, silenced as the case says.
    auto open = [&](SoundState& state, bool device) {
        // The window is shared by the cases and an earlier one may have changed it, so it is reset
        // here. The sound is loaded before the silencing is applied, so a missing sound cannot be
        // the reason that nothing is heard.
        window = TestSoundWindow();
        state.window = &window;
        InstallSound(&state);
        platform::SetDefaultSoundDevice(device ? QString() : QStringLiteral("no such device"));
        InitSound(nullptr);
        LoadSound(click);
    };
    const struct {
        const char* why;
        std::function<void(TestSoundWindow&, SoundState&)> silence;
    } cases[] = {
        {"menu unchecked", [](TestSoundWindow& w, SoundState&) { w.checked = false; }},
        {"computer thinking", [](TestSoundWindow& w, SoundState&) { w.currentMode = 33; }},
        {"muted", [](TestSoundWindow&, SoundState& s) { s.Muted = true; }},
        {"no window", [](TestSoundWindow&, SoundState& s) { s.window = nullptr; }},
    };
    for (bool device : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.why << (device ? " with a device" : " without one"));
            SoundState state;
            open(state, device);
            c.silence(window, state);
            playpooledsound(1, 100, 1);
            PlayQueued(seven);
            CallScore(7);
            EXPECT_EQ(state.VoiceCount(), 0);
            EXPECT_EQ(state.queue.write, 0);
            EXPECT_TRUE(player.calls.empty());
            // The state is local to the loop body, so the fixture's own state is put back before
            // it goes out of scope.
            InstallSound(&sound);
        }
    }
    // The referee's volume below a half silences the referee only.
    SoundState state;
    open(state, true);
    // Entry 2 is the referee's volume. The table sound further down still gets its voice, because
    // it depends on entry 1.
    settings[2].value = 0.4f;
    PlayQueued(seven);
    EXPECT_EQ(state.queue.write, 0);
    playpooledsound(1, 100, 1);
    EXPECT_EQ(state.VoiceCount(), 1);
    InstallSound(&sound);
}

// The volume is 100 * sqrt(x * x + y * y) / maxd, and z is ignored: (3, 4, 9) has a horizontal
// speed of 5, which at maxd 5 gives 100. Results above 100 are cut to 100. 105 passes without a
// word, while 120 is also reported.
TEST_F(SoundEngineTest, SpeedVolumeComesFromTheHorizontalSpeed) {
    const struct {
        Vec3 v;
        float maxd;
        int16_t volume;
        const char* report;
    } cases[] = {
        {{3, 4, 9}, 5, 100, ""},
        {{0.3f, 0.4f, 0}, 5, 10, ""},
        {{0, 0, -7}, 5, 0, ""},
        {{5.25f, 0, 0}, 5, 100, ""},  // 105 is still in range
        {{0, -6, 0}, 5, 100, "Speedvolume was out of range 120\r\n"},
        {{0.06f, 0.08f, 0}, 0.1f, 100, ""},
    };
    for (const auto& c : cases) {
        physics.maxd = c.maxd;
        // The report is compared as a whole, so text from the case before must be gone.
        ResetLogForTests();
        EXPECT_EQ(SpeedVolume(c.v), c.volume) << c.v.x << " " << c.v.y;
        EXPECT_EQ(ErrorFormText(), QLatin1String(c.report));
    }
}

// The gap is counted from the last request, whether it was played or not. A steady run of requests
// 0.03 s apart would therefore give only the first sound, and the 0.06 s pause is what lets the
// last one through.
TEST_F(SoundEngineTest, TheWavePlayerGetsTableSoundsNoCloserThanAFiftiethOfASecondApart) {
    platform::SetWavePlayer(&player);
    platform::SetDefaultSoundDevice(QStringLiteral("no such device"));
    InitSound(nullptr);
    const QString click = Wave(QStringLiteral("sounds\\table\\click.wav"), 1000);
    LoadSound(click);

    playpooledsound(1, 100, 1);  // played
    clock.Advance(0.03);
    playpooledsound(1, 100, 1);  // too soon
    clock.Advance(0.03);
    playpooledsound(1, 100, 1);  // too soon after the one before, though not after the first
    clock.Advance(0.06);
    playpooledsound(1, 100, 1);  // played
    ASSERT_EQ(player.calls.size(), 2u);
    EXPECT_EQ(player.calls[0].file, click);
    EXPECT_EQ(player.calls[0].flags, platform::SND_ASYNC | platform::SND_NODEFAULT);

    // A foul call is not interrupted for 1.5 s, neither by table sounds nor the referee.
    player.calls.clear();
    const QString foul = folders.programFolder + QStringLiteral("sounds\\ref\\FOUL.wav");
    const QString seven = folders.programFolder + QStringLiteral("sounds\\ref\\Seven.wav");
    // No time has passed since the last click, so the referee is not held back by the spacing of
    // table sounds. The recording player only notes the name, so the file need not exist.
    PlayQueued(foul);
    clock.Advance(1.4);
    playpooledsound(1, 100, 1);
    PlayQueued(seven);
    // Now 1.6 s after the foul, so both requests go through. The two made at 1.4 s were dropped,
    // not saved up, which leaves three calls in all.
    clock.Advance(0.2);
    playpooledsound(1, 100, 1);
    PlayQueued(seven);
    ASSERT_EQ(player.calls.size(), 3u);
    EXPECT_EQ(player.calls[0].file, foul);
    EXPECT_EQ(player.calls[0].flags, platform::SND_ASYNC);
    EXPECT_EQ(player.calls[1].file, click);
    EXPECT_EQ(player.calls[2].file, seven);
    // An ordinary call is played synchronously, so the program waits for it to end, while the foul
    // call above returns at once.
    EXPECT_EQ(player.calls[2].flags, platform::SND_SYNC);
}

}  // namespace

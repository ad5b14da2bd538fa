/*
 * Tests the queue that plays the referee's words one after another, and the splitting of a score
 * into word files. Each queued file gets an estimated end time from its size, and the queue moves
 * on only when it is polled after that time, by PlayNextQueued or the sound timer. The tests
 * therefore move the fixed clock and poll by hand. Without a sound device the words go to a wave
 * player instead, which shows their order directly.
 */
#include "foundation/referee_voice.h"

#include <QAction>
#include <QTimer>
#include <gtest/gtest.h>

#include "foundation/clock.h"
#include "foundation/hive.h"
#include "foundation/sound_controls.h"
#include "sound_fixture.h"

namespace {

class RefereeVoiceTest : public SoundFixture {
protected:
    // For the tests that need real slots and buffers: fails at once if no device was opened, as
    // the queue would then stay unused.
    void Open() {
        InitSound(nullptr);
        ASSERT_TRUE(sound.SoundAvailable);
    }
    QString Ref(const QString& word) { return folders.programFolder + QStringLiteral("sounds\\ref\\") + word + ".wav"; }
    // Slots are numbered from 1 to 20 as the queue counts them; slot 0 exists but is not used.
    QueuedWav& Slot(int i) { return sound.queue.slot[static_cast<size_t>(i)]; }
    // A slot that never held a file has no buffer and counts as not playing.
    bool Playing(int i) {
        return Slot(i).buffer && (Slot(i).buffer->GetStatus() & platform::DSBSTATUS_PLAYING) != 0;
    }
};

TEST_F(RefereeVoiceTest, FilesPlayOneAfterTheOtherByTheirEstimatedLengths) {
    Open();
    settings[2].value = 50;
    // The estimate takes 44000 bytes as one second, so the sizes in these tests stand directly for
    // times.
    const QString second = Wave(QStringLiteral("sounds\\ref\\second.wav"), 44000);  // 1 s by the estimate
    const QString twoSeconds = Wave(QStringLiteral("sounds\\ref\\two.wav"), 88000);
    const double t0 = HighResClock();

    PlayQueued(second);  // nothing before it: starts now
    EXPECT_EQ(sound.queue.write, 1);
    EXPECT_EQ(sound.queue.playing, 1);
    EXPECT_EQ(Slot(1).state, WavState::Playing);
    EXPECT_DOUBLE_EQ(Slot(1).endTime, t0 + 1);
    EXPECT_EQ(Slot(1).buffer->GetVolume(), -1386);
    EXPECT_TRUE(Playing(1));

    PlayQueued(twoSeconds);
    EXPECT_EQ(Slot(2).state, WavState::Queued);
    // A waiting file is timed from the end of the one before it, here t0 + 1 + 2.
    EXPECT_DOUBLE_EQ(Slot(2).endTime, Slot(1).endTime + 2);
    EXPECT_FALSE(Playing(2));

    clock.Advance(0.9);
    // At t0 + 0.9 the first file is not over by the estimate, so the poll changes nothing; at t0 +
    // 1.1 it is.
    PlayNextQueued();
    EXPECT_EQ(sound.queue.playing, 1);
    clock.Advance(0.2);
    PlayNextQueued();
    EXPECT_EQ(Slot(1).state, WavState::Finished);
    EXPECT_EQ(sound.queue.playing, 2);
    EXPECT_EQ(Slot(2).state, WavState::Playing);
    EXPECT_TRUE(Playing(2));

    // Once the last one is over the queue marks it finished, and the next
    // file starts from the time it is queued.
    clock.Advance(2);
    // Now t0 + 3.1, past the second file's end at t0 + 3. With nothing waiting, the playing index
    // stays on the finished slot.
    PlayNextQueued();
    EXPECT_EQ(Slot(2).state, WavState::Finished);
    EXPECT_EQ(sound.queue.playing, 2);
    clock.Advance(5);
    PlayQueued(second);
    // Counted from now, t0 + 8.1, and not from the previous end at t0 + 3, which would put the new
    // file's end in the past.
    EXPECT_DOUBLE_EQ(Slot(3).endTime, HighResClock() + 1);
    EXPECT_EQ(Slot(3).state, WavState::Playing);
    EXPECT_EQ(ErrorFormText(), QString());
}

TEST_F(RefereeVoiceTest, TheRingOfTwentySlotsComesRound) {
    Open();
    // Each file has its own size, 1000 + 2 * i, so the size tells which file a slot holds: 1042 in
    // slot 1 is the 21st, 1040 in slot 20 the 20th.
    for (int i = 1; i <= 21; ++i) PlayQueued(Wave(QStringLiteral("sounds\\ref\\w%1.wav").arg(i), 1000 + 2 * i));
    EXPECT_EQ(sound.queue.write, 1);
    EXPECT_EQ(Slot(1).buffer->GetSize(), 1042);
    EXPECT_EQ(Slot(1).state, WavState::Queued);
    EXPECT_EQ(Slot(20).buffer->GetSize(), 1040);
    EXPECT_FALSE(Slot(0).buffer);
    // Each file ends after the one before it, slot 1 again after slot 20.
    EXPECT_DOUBLE_EQ(Slot(1).endTime, Slot(20).endTime + 1042 / 44000.0);
}

TEST_F(RefereeVoiceTest, ScoresAreSpokenWordByWord) {
    // Without a device the words reach the wave player in order.
    platform::SetWavePlayer(&player);
    // No device has this name, so InitSound finds none and the queue is bypassed.
    platform::SetDefaultSoundDevice(QStringLiteral("no such device"));
    InitSound(nullptr);
    const struct {
        int16_t n;
        QStringList words;
    } cases[] = {
        {147, {"ONEHUNDREDAND", "FORTY", "Seven"}},
        {112, {"ONEHUNDREDAND", "Twelve"}},
        {120, {"ONEHUNDREDAND", "TWENTY"}},
        {100, {"onehundred"}},
        {80, {"EIGHTY"}},
        {40, {"FORTY"}},
        {38, {"THIRTY", "eight"}},
        {20, {"TWENTY"}},
        {19, {"Nineteen"}},
        {4, {"Four"}},
    };
    // 147 is split into the hundred, the tens and the unit; 112 needs one word after the hundred,
    // as numbers below twenty have their own. Exactly 100 uses a different file, without the
    // "and", and round tens have no unit word.
    for (const auto& c : cases) {
        player.calls.clear();
        CallScore(c.n);
        QStringList expected;
        for (const QString& w : c.words) expected << Ref(w);
        EXPECT_EQ(player.Files(), expected) << c.n;
        // SND_SYNC makes each call return only after the word has been played, which keeps the
        // words from cutting each other off.
        for (const auto& call : player.calls) EXPECT_EQ(call.flags, platform::SND_SYNC);
    }
    // The first entries are empty because a score has no word for zero, nor a tens word for 10 to
    // 19. The 20 above is expected as "TWENTY", the spelling of the tens table, not "Twenty".
    EXPECT_EQ(NumberWords[0], QString());
    EXPECT_EQ(NumberWords[20], QStringLiteral("Twenty"));
    EXPECT_EQ(TensWords[1], QString());
    EXPECT_EQ(TensWords[9], QStringLiteral("NINETY"));
}

TEST_F(RefereeVoiceTest, AScoreIsQueuedAsItsWordFiles) {
    Open();
    Wave(QStringLiteral("sounds\\ref\\ONEHUNDREDAND.wav"), 30000);
    Wave(QStringLiteral("sounds\\ref\\FORTY.wav"), 20000);
    Wave(QStringLiteral("sounds\\ref\\Seven.wav"), 10000);
    CallScore(147);
    EXPECT_EQ(sound.queue.write, 3);
    EXPECT_EQ(Slot(1).buffer->GetSize(), 30000);
    EXPECT_EQ(Slot(2).buffer->GetSize(), 20000);
    EXPECT_EQ(Slot(3).buffer->GetSize(), 10000);
    EXPECT_EQ(sound.queue.playing, 1);
    // The clock has not moved, so the last word ends after the sum of all three sizes: 30000 +
    // 20000 + 10000.
    EXPECT_DOUBLE_EQ(Slot(3).endTime, HighResClock() + 60000 / 44000.0);
}

TEST_F(RefereeVoiceTest, MissingAndUnreadableFilesAreReportedAndSkipped) {
    Open();
    const QString missing = Ref(QStringLiteral("foul"));
    const QString broken = Broken(QStringLiteral("sounds\\ref\\miss.wav"));
    const QString good = Wave(QStringLiteral("sounds\\ref\\Five.wav"), 4400);
    PlayQueued(missing);
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("Missing sound file ") + missing));
    PlayQueued(broken);
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("Cannot read sound file ") + broken));
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral(" in QueWav ") + broken));
    // A file that fails uses up no slot, so the good one below still lands in slot 1 and starts at
    // once.
    EXPECT_EQ(sound.queue.write, 0);

    PlayQueued(good);
    EXPECT_EQ(sound.queue.write, 1);
    EXPECT_EQ(sound.queue.playing, 1);
    EXPECT_TRUE(Playing(1));
}

TEST_F(RefereeVoiceTest, TheSoundTimerMovesTheQueueOn) {
    Open();
    const QString file = Wave(QStringLiteral("sounds\\ref\\Six.wav"), 44000);
    PlayQueued(file);
    PlayQueued(file);
    EXPECT_EQ(sound.queue.playing, 1);

    // Parent of the timer, which is deleted with it at the end of the test.
    QObject owner;
    QTimer* timer = StartSoundTimer(&owner);
    EXPECT_EQ(timer->objectName(), QStringLiteral("SoundTimer"));
    EXPECT_EQ(timer->interval(), 100);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->parent(), &owner);

    clock.Advance(1.01);
    // Called directly, since no event loop runs here to fire the timer. The clock is just past the
    // first file's one second.
    SoundTimer_Timer();
    EXPECT_EQ(sound.queue.playing, 2);
    EXPECT_TRUE(Playing(2));
}

TEST_F(RefereeVoiceTest, AnEndNotificationForTheSlotsHandleFinishesIt) {
    Open();
    const QString file = Wave(QStringLiteral("sounds\\ref\\Six.wav"), 44000);
    PlayQueued(file);
    PlayQueued(file);
    SoundFinished(5);  // not this slot's
    EXPECT_EQ(Slot(1).state, WavState::Playing);
    EXPECT_EQ(ErrorFormText(), QString());

    // The slots never get a handle, so only 0 matches; the queue still waits
    // for the estimated end.
    SoundFinished(0);
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("Finishedsound HEvent was 0")));
    EXPECT_EQ(Slot(1).state, WavState::Finished);
    EXPECT_FALSE(Playing(1));
    // The notification stops the sound and marks the slot but does not advance the queue; that
    // takes a poll after the estimated end, as below.
    EXPECT_EQ(sound.queue.playing, 1);
    clock.Advance(1.01);
    PlayNextQueued();
    EXPECT_EQ(sound.queue.playing, 2);
}

TEST_F(RefereeVoiceTest, TheSoundMenuStoresItsCheckMark) {
    folders.state.Volserial = 12345;
    ClsHive hive;
    InstallHive(&hive);
    QAction item;
    // An action has to be checkable before it can carry a check mark.
    item.setCheckable(true);
    item.setChecked(true);
    // The handler stores the mark as it finds it and does not flip it: Qt has already toggled a
    // checkable action when its click is handled.
    mnuPlaySounds_Click(item);
    EXPECT_EQ(Hive().GetValue(QStringLiteral("PlaySounds"), QString()), QStringLiteral("True"));
    item.setChecked(false);
    mnuPlaySounds_Click(item);
    EXPECT_EQ(Hive().GetValue(QStringLiteral("PlaySounds"), QString()), QStringLiteral("False"));
    // The hive is a local object, so it must be uninstalled before the test ends.
    InstallHive(nullptr);
}

}  // namespace

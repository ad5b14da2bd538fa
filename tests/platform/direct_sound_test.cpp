/*
 * Plays generated wave files on a real output device and checks buffers, their controls, the play
 * cursor and notifications. Each fixture test opens the default device in SetUp and gets its
 * buffers from FromFile. The sound is 16-bit mono at 22050 Hz, 44100 bytes a second, which turns
 * byte offsets into times. Notification callbacks run only while events are processed, so the
 * tests choose between PumpUntil, which delivers them, and plain sleeping, which holds them back.
 */
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>

#include "platform/sound/direct_sound.h"
#include "platform/sound/wave_player.h"
#include "platform/system/program_error.h"
#include "support/test_folders.h"
#include "support/test_waves.h"

namespace {

using namespace platform;

// Lets events run until done() holds; false when it never did. A bound on
// waiting for the output to play, not a measure of anything.
bool PumpUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(10000);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents();
        // Gives up the processor between passes, so that waiting for sound does not become a busy
        // loop.
        QThread::msleep(2);
    }
    return true;
}

// Runs the action and turns a ProgramError into its number. 0 means that none was thrown;
// exceptions of other types pass through.
int ErrorNumber(const std::function<void()>& action) {
    try {
        action();
    } catch (const ProgramError& e) {
        return e.Number();
    }
    return 0;
}

class DirectSoundTest : public ::testing::Test {
protected:
    void SetUp() override { ds = DirectSoundCreate(QString()); }

    // A buffer of a file of dataBytes bytes of 16-bit mono sound at 22050 Hz.
    std::unique_ptr<DirectSoundBuffer> FromFile(int dataBytes, int32_t flags, SoundBufferDesc* out = nullptr) {
        // The name depends on the size alone, so two calls with the same size in a test write the
        // same name with the same content.
        const QString file =
            folders.WriteProgramFile(QStringLiteral("w%1.wav").arg(dataBytes), MakeWave(1, 22050, 16, dataBytes));
        SoundBufferDesc desc;
        desc.lFlags = flags;
        auto buffer = ds->CreateSoundBufferFromFile(file, desc);
        // Copied only after creation, because the call fills in the size and format it found in
        // the file.
        if (out) *out = desc;
        return buffer;
    }

    // Declared before ds, so it is destroyed after it: the device is gone before the folders are.
    TestFolders folders;
    std::unique_ptr<DirectSound> ds;
};

constexpr int32_t kVolFreq = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLFREQUENCY;

TEST(SoundDeviceTest, TheDefaultDeviceOpensAndANamedMissingOneDoesNot) {
    auto ds = DirectSoundCreate(QString());
    ASSERT_TRUE(ds);
    EXPECT_FALSE(ds->DeviceName().isEmpty());
    EXPECT_TRUE(DirectSoundEnumerate().contains(ds->DeviceName()));
    EXPECT_EQ(ErrorNumber([&] { ds->SetCooperativeLevel(nullptr, DSSCL_PRIORITY); }), 0);
    EXPECT_EQ(ErrorNumber([&] { ds->SetCooperativeLevel(nullptr, 7); }), SoundError::InvalidParam);

    EXPECT_EQ(ErrorNumber([] { DirectSoundCreate(QStringLiteral("no such device")); }), SoundError::NoDriver);
    // An empty name now stands for this missing device, and the setting outlives the DirectSound
    // objects. It has to be reset below, or the SetUp of later tests would fail with NoDriver.
    SetDefaultSoundDevice(QStringLiteral("no such device"));
    EXPECT_EQ(ErrorNumber([] { DirectSoundCreate(QString()); }), SoundError::NoDriver);
    SetDefaultSoundDevice(QString());
    EXPECT_TRUE(DirectSoundCreate(QString()));
}

TEST_F(DirectSoundTest, AFileBufferHoldsTheFilesSoundDataInItsFormat) {
    SoundBufferDesc desc;
    auto buffer = FromFile(4410, kVolFreq, &desc);
    EXPECT_EQ(desc.lFlags, kVolFreq);
    EXPECT_EQ(desc.lBufferBytes, 4410);
    EXPECT_EQ(desc.fxFormat.lSamplesPerSec, 22050);
    EXPECT_EQ(desc.fxFormat.nBitsPerSample, 16);
    EXPECT_EQ(buffer->GetSize(), 4410);
    EXPECT_EQ(buffer->GetFrequency(), 22050);
    std::vector<uint8_t> bytes(4410);
    buffer->ReadBuffer(0, 4410, bytes.data());
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bytes.data()), 4410), WaveSoundData(16, 4410));

    // A buffer made from the description is the same size and starts silent;
    // what is written into it reads back.
    auto copy = ds->CreateSoundBuffer(desc);
    // Filled with 0xFF so that the zeros found afterwards must come from ReadBuffer and not from
    // the vector itself.
    std::vector<uint8_t> silent(4410, 0xFF);
    copy->ReadBuffer(0, 4410, silent.data());
    EXPECT_EQ(silent, std::vector<uint8_t>(4410, 0));
    copy->WriteBuffer(0, 4410, bytes.data());
    std::vector<uint8_t> back(4410);
    copy->ReadBuffer(0, 4410, back.data());
    EXPECT_EQ(back, bytes);
}

TEST_F(DirectSoundTest, ControlsAndRangesAreChecked) {
    auto plain = FromFile(4410, 0);
    // The buffer was made with no control flags, so volume, frequency and notifications are each
    // refused.
    EXPECT_EQ(ErrorNumber([&] { plain->SetVolume(-100); }), SoundError::ControlUnavail);
    EXPECT_EQ(ErrorNumber([&] { plain->SetFrequency(11025); }), SoundError::ControlUnavail);
    EXPECT_EQ(ErrorNumber([&] { plain->SetNotificationPositions({}); }), SoundError::ControlUnavail);

    auto b = FromFile(4410, kVolFreq);
    // One and a half times the file's 22050 Hz; DSBFREQUENCY_ORIGINAL then goes back to the file's
    // own rate.
    b->SetFrequency(33075);
    EXPECT_EQ(b->GetFrequency(), 33075);
    b->SetFrequency(DSBFREQUENCY_ORIGINAL);
    EXPECT_EQ(b->GetFrequency(), 22050);
    EXPECT_EQ(ErrorNumber([&] { b->SetFrequency(99); }), SoundError::InvalidParam);
    EXPECT_EQ(ErrorNumber([&] { b->SetFrequency(200001); }), SoundError::InvalidParam);
    // The two refused values have left the frequency as it was.
    EXPECT_EQ(b->GetFrequency(), 22050);
    // Any volume is taken; above 0 is full volume, -10000 and below silence.
    for (int32_t v : {-1386, 0, 600, -10000, -12000}) {
        b->SetVolume(v);
        // The value reads back as it was set, without being limited: 600 stays 600 and -12000
        // stays -12000.
        EXPECT_EQ(b->GetVolume(), v);
    }
    uint8_t byte = 0;
    // Valid offsets run from 0 to 4409, so 4410 is the first one past the end.
    EXPECT_EQ(ErrorNumber([&] { b->ReadBuffer(4410, 1, &byte); }), SoundError::InvalidParam);
    EXPECT_EQ(ErrorNumber([&] { b->WriteBuffer(-1, 1, &byte); }), SoundError::InvalidParam);
    EXPECT_EQ(ErrorNumber([&] { b->SetCurrentPosition(4410); }), SoundError::InvalidParam);

    SoundBufferDesc tiny;
    // Two bytes are a single 16-bit sample, which is below the smallest size accepted.
    tiny.lBufferBytes = 2;
    tiny.fxFormat = PcmFormat(1, 22050, 16);
    EXPECT_EQ(ErrorNumber([&] { ds->CreateSoundBuffer(tiny); }), SoundError::InvalidParam);
    SoundBufferDesc odd;
    // The size is acceptable here, so it is the 12-bit sample width that is refused.
    odd.lBufferBytes = 400;
    odd.fxFormat = PcmFormat(1, 22050, 12);
    EXPECT_EQ(ErrorNumber([&] { ds->CreateSoundBuffer(odd); }), SoundError::BadFormat);

    // Carries the RIFF and WAVE marks but no format or sound data after them.
    const QString broken = folders.WriteProgramFile(QStringLiteral("broken.wav"), "RIFF....WAVEjunk");
    SoundBufferDesc desc;
    EXPECT_EQ(ErrorNumber([&] { ds->CreateSoundBufferFromFile(broken, desc); }), SoundError::BadFormat);
}

TEST_F(DirectSoundTest, PlaysOnceToTheEndAndStopKeepsTheCursor) {
    auto shortOne = FromFile(2000, kVolFreq);  // about 45 ms
    shortOne->Play(DSBPLAY_DEFAULT);
    EXPECT_EQ(shortOne->GetStatus(), DSBSTATUS_PLAYING);
    ASSERT_TRUE(PumpUntil([&] { return shortOne->GetStatus() == 0; }));
    // Playing to the end puts the cursor back at the start, whereas Stop below leaves it where it
    // was.
    EXPECT_EQ(shortOne->GetCurrentPosition(), 0);

    auto longOne = FromFile(441000, kVolFreq);  // 10 s
    longOne->SetCurrentPosition(100000);
    longOne->Play(DSBPLAY_DEFAULT);
    EXPECT_GE(longOne->GetCurrentPosition(), 100000);
    // Waits until the cursor has really moved, so that the position kept by Stop differs from the
    // one set by hand.
    ASSERT_TRUE(PumpUntil([&] { return longOne->GetCurrentPosition() > 100000; }));
    longOne->Stop();
    const int32_t stoppedAt = longOne->GetCurrentPosition();
    EXPECT_GT(stoppedAt, 100000);
    EXPECT_EQ(longOne->GetStatus(), 0);
    QThread::msleep(20);
    // At 44100 bytes a second, 20 ms of further playing would have moved the cursor by about 882
    // bytes.
    EXPECT_EQ(longOne->GetCurrentPosition(), stoppedAt);
    // Played again it goes on from there.
    longOne->Play(DSBPLAY_DEFAULT);
    EXPECT_GE(longOne->GetCurrentPosition(), stoppedAt);
    longOne->Stop();

    longOne->Play(DSBPLAY_LOOPING);
    EXPECT_EQ(longOne->GetStatus(), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    longOne->Stop();
}

TEST_F(DirectSoundTest, NotificationsArriveWhenEventsRunInPlayingOrder) {
    std::vector<int32_t> events;
    const int32_t middle = ds->CreateEvent([&](int32_t h) { events.push_back(h); });
    const int32_t stop = ds->CreateEvent([&](int32_t h) { events.push_back(h); });
    const int32_t start = ds->CreateEvent([&](int32_t h) { events.push_back(h); });
    EXPECT_NE(middle, 0);
    EXPECT_NE(middle, stop);

    auto b = FromFile(4000, DSBCAPS_CTRLPOSITIONNOTIFY);
    // Listed out of playing order, so the order seen below comes from the positions and not from
    // this list. The stop event also fires when the sound ends by itself.
    b->SetNotificationPositions({{DSBPN_OFFSETSTOP, stop}, {2000, middle}, {0, start}});
    b->Play(DSBPLAY_DEFAULT);
    // Positions cannot be changed while the buffer plays. The 4000 bytes last about 90 ms, so it
    // is still playing here.
    EXPECT_EQ(ErrorNumber([&] { b->SetNotificationPositions({}); }), SoundError::InvalidCall);
    EXPECT_TRUE(events.empty());  // nothing before events run
    ASSERT_TRUE(PumpUntil([&] { return events.size() == 3; }));
    EXPECT_EQ(events, (std::vector<int32_t>{start, middle, stop}));

    // Looked at only after it has played to its end: still in playing order.
    events.clear();
    b->Play(DSBPLAY_DEFAULT);
    // Only sleeps and never processes events, so all three notifications are still waiting when
    // the sound has ended.
    QDeadlineTimer played(10000);
    while (b->GetStatus() != 0 && !played.hasExpired()) QThread::msleep(2);
    EXPECT_TRUE(events.empty());
    ASSERT_TRUE(PumpUntil([&] { return events.size() == 3; }));
    EXPECT_EQ(events, (std::vector<int32_t>{start, middle, stop}));

    // Stopped early: the stop event only.
    events.clear();
    auto longOne = FromFile(441000, DSBCAPS_CTRLPOSITIONNOTIFY);
    // Offset 440000 is almost 10 seconds in and is not reached before the Stop that follows at
    // once.
    longOne->SetNotificationPositions({{DSBPN_OFFSETSTOP, stop}, {440000, middle}});
    longOne->Play(DSBPLAY_DEFAULT);
    longOne->Stop();
    ASSERT_TRUE(PumpUntil([&] { return !events.empty(); }));
    EXPECT_EQ(events, (std::vector<int32_t>{stop}));

    // A destroyed event is not called.
    events.clear();
    // From here on the handle is still listed in both buffers but has no callback. Stopping
    // longOne would have reported it before b is even started, so the list must hold only b's
    // start and middle.
    ds->DestroyEvent(stop);
    longOne->Play(DSBPLAY_DEFAULT);
    longOne->Stop();
    b->Play(DSBPLAY_DEFAULT);
    ASSERT_TRUE(PumpUntil([&] { return events.size() == 2; }));
    EXPECT_EQ(events, (std::vector<int32_t>{start, middle}));
}

TEST(WavePlayerTest, TheBuiltInPlayerIsSilentAndSaysSo) {
    // The player returns false for both the waiting and the background call, which tells the
    // caller that nothing was played.
    EXPECT_FALSE(TheWavePlayer().sndPlaySound(QStringLiteral("sounds\\ref\\foul.wav"), SND_SYNC));
    EXPECT_FALSE(TheWavePlayer().sndPlaySound(QStringLiteral("sounds\\ref\\foul.wav"), SND_ASYNC | SND_NODEFAULT));
}

}  // namespace

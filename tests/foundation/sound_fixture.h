#pragma once
// A sound engine of its own for each test: a fresh state on OpenAL's null
// output, a fixed clock, the tuning table, a main window whose "Sound" menu
// and mode the test sets, physics values with Maxd 5, a wave player that
// records what it is asked, and a log and error window to read.
#include <QFile>
#include <gtest/gtest.h>

#include "foundation/log.h"
#include "foundation/physics_tuning.h"
#include "foundation/profiler.h"
#include "foundation/settings_table.h"
#include "foundation/sound_engine.h"
#include "foundation/window_services.h"
#include "platform/sound/wave_player.h"
#include "platform/system/clock.h"
#include "support/test_folders.h"
#include "support/test_waves.h"
#include "support/recording_window.h"

class TestSoundWindow : public SoundWindow {
public:
    bool SoundMenuChecked() const override { return checked; }
    int32_t mode() const override { return currentMode; }
    bool checked = true;
    int32_t currentMode = 1;
};

class TestPhysics : public PhysicsTuning {
public:
    float& Maxv() override { return maxv; }
    float& Maxd() override { return maxd; }
    float& gstep() override { return step; }
    int16_t CyclesPerSecond() const override { return 40; }
    float maxv = 200, maxd = 5, step = 0;
};

class RecordingWavePlayer : public platform::WavePlayer {
public:
    struct Call {
        QString file;
        uint32_t flags;
    };
    bool sndPlaySound(const QString& file, uint32_t flags) override {
        calls.push_back({file, flags});
        return true;
    }
    QStringList Files() const {
        QStringList files;
        for (const Call& c : calls) files << c.file;
        return files;
    }
    std::vector<Call> calls;
};

class SoundFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetClock(&clock);
        SetWindowServices(&recordingWindow);
        ResetLogForTests();
        ResetProfilerForTests();
        InitProfiler();
        WriteLog(QStringLiteral("test"), true);
        settings[1].value = 100;  // effects volume
        settings[2].value = 100;  // referee volume
        InstallSettings(&settings);
        previousPhysics = TunedPhysics();
        SetTunedPhysics(&physics);
        sound.window = &window;
        InstallSound(&sound);
    }
    void TearDown() override {
        InstallSound(nullptr);
        SetTunedPhysics(previousPhysics);
        InstallSettings(nullptr);
        platform::SetWavePlayer(nullptr);
        platform::SetDefaultSoundDevice(QString());
        ResetProfilerForTests();
        ResetLogForTests();
        SetWindowServices(nullptr);
        platform::SetClock(nullptr);
    }

    // Writes a 16-bit mono 22050 Hz wave file of dataBytes bytes of sound
    // data under the program folder; returns its name in the program's form.
    QString Wave(const QString& relative, int dataBytes) {
        folders.WriteProgramFile(relative, MakeWave(1, 22050, 16, dataBytes));
        return folders.programFolder + relative;
    }
    QString Broken(const QString& relative) {
        folders.WriteProgramFile(relative, "RIFF\x10\0\0\0WAVEnothing here");
        return folders.programFolder + relative;
    }

    QString LogText() const {
        QFile f(CurrentLogFileName());
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    TestFolders folders;
    platform::FixedClock clock;
    RecordingWindow recordingWindow;
    SettingsTable settings;
    TestPhysics physics;
    PhysicsTuning* previousPhysics = nullptr;
    TestSoundWindow window;
    RecordingWavePlayer player;
    SoundState sound;
};

#pragma once
// A snooker game on the shot driver's table with the computer on turn, and
// recorders that keep, in one list, the order in which the computer's turn
// asks the window for redraws, snapshots, modes and its own requests.
#include <QFile>
#include <functional>

#include "rules/shot_control_state.h"
#include "opponent/computer_turn.h"
#include "opponent/computer_window.h"
#include "rules/shot_driver.h"
#include "physics/tick_window.h"

// A file's bytes, empty when it cannot be read.
inline QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The tick window of the computer's searches: mode 33, never paused, no
// ball trails.
class ThinkingTickWindow : public TickWindow {
public:
    int32_t mode() const override { return 33; }
    bool PausedGame() const override { return false; }
    bool BallTrailsChecked() const override { return false; }
    void ExtendTrails() override {}
};

// The referee's window, keeping the order of what the turn asks.
class OrderedRulesWindow : public RecordingRulesWindow {
public:
    void Setmode(int32_t m, int16_t NewPointer, bool SaveUndo) override {
        RecordingRulesWindow::Setmode(m, NewPointer, SaveUndo);
        events << QStringLiteral("Setmode %1 %2 %3").arg(m).arg(NewPointer).arg(SaveUndo ? 1 : 0);
        if (onSetmode) onSetmode(m);
    }
    void saveState(const QString& file) override {
        RecordingRulesWindow::saveState(file);
        events << QStringLiteral("saveState ") + file.section(QLatin1Char('/'), -1);
    }
    void redraw(bool DontCycle) override {
        RecordingRulesWindow::redraw(DontCycle);
        events << QStringLiteral("redraw");
        if (onRedraw) onRedraw(static_cast<int>(redraws.size()));
    }
    void NewGame_Click() override {
        RecordingRulesWindow::NewGame_Click();
        events << QStringLiteral("NewGame_Click");
    }
    QStringList events;
    std::function<void(int)> onRedraw;
    std::function<void(int32_t)> onSetmode;
};

class RecordingComputerWindow : public ComputerWindow {
public:
    explicit RecordingComputerWindow(QStringList& events) : events_(events) {}
    void AddCommentary(const QString& text, bool replace, bool append) override {
        commentary << QStringLiteral("%1|%2|%3").arg(text).arg(replace).arg(append);
    }
    void ClearCommentary() override { ++commentaryCleared; }
    void PopMode(int16_t n) override { events_ << QStringLiteral("PopMode %1").arg(n); }
    bool LoadState(const QString& file, bool SetCameras) override {
        events_ << QStringLiteral("LoadState %1 %2").arg(file.section(QLatin1Char('/'), -1)).arg(SetCameras);
        return true;
    }
    void NextReplay() override { events_ << QStringLiteral("NextReplay"); }
    void UnloadStackedForms() override { events_ << QStringLiteral("UnloadStackedForms"); }
    bool QuitComputerGo() const override { return quit; }
    void SetQuitComputerGo(bool v) override { quit = v; }
    bool QuittingProgram() const override { return quitting; }

    QStringList commentary;
    int commentaryCleared = 0;
    bool quit = false;
    bool quitting = false;

private:
    QStringList& events_;
};

// Returns a fixed pose; hook runs first (to hand the table back, say).
class FixedChooser : public ShotChooser {
public:
    CuePose ChooseSnookerShot() override { return Pick(); }
    CuePose ChoosePoolShot() override { return Pick(); }
    CuePose ChooseNineBallShot() override { return Pick(); }
    CuePose Pick() {
        ++calls;
        if (hook) hook();
        return pose;
    }
    CuePose pose;
    int calls = 0;
    std::function<void()> hook;
};

class ComputerTurnFixture : public ShotDriver {
protected:
    ComputerTurnFixture() : computerUi(ui2.events) {
        InstallRulesWindow(&ui2);
        InstallComputerWindow(&computerUi);
        InstallShotChooser(&chooser);
    }
    ~ComputerTurnFixture() {
        InstallComputerWindow(nullptr);
        InstallShotChooser(nullptr);
    }

    // A snooker game with the computer (player 2) on turn after the break,
    // the table quiet, mode 110 and the recorders empty.
    void ComputerOnTurn() {
        NewGame(kFullSnooker, 2, true);
        ctx.referee.Breakshot = false;
        ctx.referee.CurrentPlayer = 2;
        ui2.Setmode(110, 1, true);
        ui2.events.clear();
        ui2.redraws.clear();
        ui2.savedStates.clear();
        ui2.modes.clear();
        // The pose the chooser settles on: behind the white, along -x, at 40 %.
        const Vec3 white = ctx.table.Ball(1).Position;
        CuePose pose = ctx.cuePose;
        pose.RefPoint = {white.x - (ctx.physics.BallRadius + 0.4f * ShotControl().FullDraw), white.y,
                         white.z};
        pose.Tip = {white.x - 0.04f, white.y, white.z};
        pose.Butt = {white.x - 1.4f, white.y, white.z + 0.1f};
        pose.CueVisible = true;
        pose.CueFade = 1;
        chooser.pose = pose;
        // The cue before the turn lies on the same line, further back.
        ctx.cuePose.RefPoint = {white.x - 0.3f, white.y, white.z};
    }

    OrderedRulesWindow ui2;
    RecordingComputerWindow computerUi;
    FixedChooser chooser;
};

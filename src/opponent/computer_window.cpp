#include "opponent/computer_window.h"

#include "foundation/vector_math.h"
#include "input/shot_control_state.h"
#include "physics/physics_params.h"
#include "physics/table_state.h"
#include "rules/ball_on.h"

namespace {

// Keeps the request flags; everything else does nothing.
class StandInComputerWindow : public ComputerWindow {
public:
    void AddCommentary(const QString&, bool, bool) override {}
    void ClearCommentary() override {}
    void PopMode(int16_t) override {}
    bool LoadState(const QString&, bool) override { return false; }
    void NextReplay() override {}
    void UnloadStackedForms() override {}
    bool QuitComputerGo() const override { return quit_; }
    void SetQuitComputerGo(bool v) override { quit_ = v; }
    bool QuittingProgram() const override { return false; }

private:
    bool quit_ = false;
};

// Aims the white straight at the lowest ball on at half power.
class StandInChooser : public ShotChooser {
public:
    CuePose ChooseSnookerShot() override { return Straight(); }
    CuePose ChoosePoolShot() override { return Straight(); }
    CuePose ChooseNineBallShot() override { return Straight(); }

private:
    static CuePose Straight() {
        TableState& table = Table();
        CuePose pose = Cue();
        for (int i = 2; i <= table.NumBalls; ++i) {
            if (IsBallOn(static_cast<int16_t>(i)) != 1) continue;
            const Vec3 white = table.Ball(1).Position;
            const Vec3 aim = Vec3Normalize(Vec3Sub(table.Ball(i).Position, white));
            const float back = Physics().BallRadius + 0.5f * ShotControl().FullDraw;
            pose.RefPoint = Vec3Sub(white, Vec3Scale(aim, back));
            pose.CueVisible = true;
            pose.CueFade = 1;
            return pose;
        }
        return CuePose{};
    }
};

StandInComputerWindow g_standInWindow;
ComputerWindow* g_window = &g_standInWindow;
StandInChooser g_standInChooser;
ShotChooser* g_chooser = &g_standInChooser;

}  // namespace

ComputerWindow& ComputerUi() { return *g_window; }

void InstallComputerWindow(ComputerWindow* window) {
    g_window = window ? window : &g_standInWindow;
}

ShotChooser& Choosers() { return *g_chooser; }

void InstallShotChooser(ShotChooser* chooser) {
    g_chooser = chooser ? chooser : &g_standInChooser;
}

/*
 * Keeps the two replaceable parts of the computer's turn, its window and its shot chooser, each
 * behind a pointer that returns to a default on nullptr. Both accessors can therefore be used
 * before anything is installed.
 */
#include "opponent/computer_window.h"

#include "opponent/game_shot_chooser.h"

namespace {

// Keeps the request flags; everything else does nothing.
class StandInComputerWindow : public ComputerWindow {
public:
    void AddCommentary(const QString&, bool, bool) override {}
    void ClearCommentary() override {}
    void PopMode(int16_t) override {}
    // Nothing is loaded, so the answer is the one for a snapshot that cannot be read.
    bool LoadState(const QString&, bool) override { return false; }
    void NextReplay() override {}
    void UnloadStackedForms() override {}
    bool QuitComputerGo() const override { return quit_; }
    void SetQuitComputerGo(bool v) override { quit_ = v; }
    bool QuittingProgram() const override { return false; }

private:
    // Lets a quit request be set and read back without a main window.
    bool quit_ = false;
};

StandInComputerWindow g_standInWindow;
ComputerWindow* g_window = &g_standInWindow;
GameShotChooser g_gameChooser;
ShotChooser* g_chooser = &g_gameChooser;

}  // namespace

ComputerWindow& ComputerUi() { return *g_window; }

void InstallComputerWindow(ComputerWindow* window) {
    g_window = window ? window : &g_standInWindow;
}

ShotChooser& Choosers() { return *g_chooser; }

void InstallShotChooser(ShotChooser* chooser) {
    g_chooser = chooser ? chooser : &g_gameChooser;
}

#pragma once
// What the computer's turn asks of the main window beyond the referee's
// window: the commentary line, going back a mode, the game-state snapshots,
// the replay, closing the message boxes and the turn's request flags. The
// main window implements it; until one is installed a stand-in keeps the
// flags itself and does nothing else.
#include <QString>
#include <cstdint>

#include "physics/cue_pose.h"

class ComputerWindow {
public:
    virtual ~ComputerWindow() = default;
    // The commentary line: replace sets it to text, append adds text to its
    // end, neither adds text as a new line; then the views are redrawn
    // without a simulation step (nothing while commentary is switched off).
    virtual void AddCommentary(const QString& text, bool replace, bool append) = 0;
    // Empties the commentary text without redrawing.
    virtual void ClearCommentary() = 0;
    // Goes back n slots of the mode stack.
    virtual void PopMode(int16_t n) = 0;
    // Loads a game-state snapshot; false when it cannot be read.
    virtual bool LoadState(const QString& file, bool SetCameras) = 0;
    // Starts (or repeats) the action replay of the last shot.
    virtual void NextReplay() = 0;
    // Closes every open message box.
    virtual void UnloadStackedForms() = 0;
    // Stop the turn as soon as possible; the program is closing.
    virtual bool QuitComputerGo() const = 0;
    virtual void SetQuitComputerGo(bool v) = 0;
    virtual bool QuittingProgram() const = 0;
};

ComputerWindow& ComputerUi();
// nullptr restores the stand-in. The caller keeps ownership.
void InstallComputerWindow(ComputerWindow* window);

// The shot choosers of the game types: each searches the shot of the player
// on turn and returns the cue pose to strike (an empty pose: none). The
// game's own searches serve unless another chooser is installed.
class ShotChooser {
public:
    virtual ~ShotChooser() = default;
    virtual CuePose ChooseSnookerShot() = 0;
    virtual CuePose ChoosePoolShot() = 0;
    virtual CuePose ChooseNineBallShot() = 0;
};

ShotChooser& Choosers();
// nullptr restores the game's own searches. The caller keeps ownership.
void InstallShotChooser(ShotChooser* chooser);

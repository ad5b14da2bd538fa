#pragma once
// The main window's side of the computer's turn: the turn's request flags
// live in the loop state, going back a mode and closing the boxes are the
// shell's own. Installed by the main window with the computer's answers to
// the referee.
#include "opponent/computer_turn.h"
#include "opponent/computer_window.h"
#include "shell/action_replay.h"
#include "shell/commentary.h"
#include "shell/main_loop.h"

class ComputerHost : public ComputerWindow, private CommentaryWindow {
public:
    explicit ComputerHost(LoopState& loop) : loop_(loop) {}
    void AddCommentary(const QString& text, bool replace, bool append) override {
        commentary.AddCommentary(*this, text, replace, append);
    }
    void ClearCommentary() override { commentary.Clear(); }
    void PopMode(int16_t n) override;
    // Through the window set in replay; without one nothing is loaded or
    // replayed.
    bool LoadState(const QString& file, bool SetCameras) override;
    void NextReplay() override;
    void UnloadStackedForms() override;
    bool QuitComputerGo() const override { return loop_.QuitComputerGo; }
    void SetQuitComputerGo(bool v) override { loop_.QuitComputerGo = v; }
    bool QuittingProgram() const override { return loop_.QuittingProgram; }

    // The window the snapshots and the replay work on; the main window sets it.
    ReplayWindow* replay = nullptr;
    // What the referee asks of the computer.
    ComputerCalls calls;
    // What the computer says while it thinks; the cue camera shows it.
    CommentaryText commentary;

private:
    bool nothink() const override;
    bool InComputerGo() const override;
    double FrameInterval() const override;
    void RedrawWithoutTick() override;

    LoopState& loop_;
};

#pragma once
// What a running shot's frame step asks of the main window: whether a replay
// runs and the game is paused, the mode change and the pause at the end of a
// replay, and letting pending events run instead of a tick.
#include <cstdint>

class ShotFrameWindow {
public:
    virtual ~ShotFrameWindow() = default;
    virtual bool PausedGame() const = 0;
    virtual void SetPausedGame(bool v) = 0;
    virtual bool ActionReplay() const = 0;
    virtual void ChangeMode(int32_t m) = 0;
    virtual void DoEvents() = 0;
};

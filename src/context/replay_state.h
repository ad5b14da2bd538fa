#pragma once
// What an action replay keeps between its start and its end: the mode it
// left and the replay window's choices. The game context owns it.
#include <cstdint>

struct ReplayState {
    // The interaction mode current when the replay began.
    int32_t ModeBeforeReplay = 0;
    // The replay window's kind of replay; 0 none.
    int16_t ReplayType = 0;
    // The replay window's camera choices: what the eye chases (0 nothing,
    // 1 the cue ball, 2 the object ball, 3 both) and what it looks at
    // (the same, and 4 the centre of the movement).
    int32_t ReplayChase = 0;
    int32_t ReplayTrack = 0;
};

ReplayState& Replay();
// Installs a state (nullptr restores the built-in one). The caller keeps ownership.
void InstallReplay(ReplayState* state);

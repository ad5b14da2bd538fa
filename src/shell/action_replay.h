#pragma once
// The action replay: the last shot played again from ar.dat, the table as
// it stood before the strike, while the live game waits in current.dat.
// The simulation is deterministic, so striking again with the stored cue
// runs the same shot once more.
#include <cstdint>

#include "shell/game_snapshots.h"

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

// What the replay asks of the main window besides loading and saving game
// states: the strike and the message panel.
class ReplayWindow : public SnapshotWindow {
public:
    // Strikes the cue ball with the cue as it stands.
    virtual void whack() = 0;
    // Hides the NonMessage panel.
    virtual void HideNonMessage() = 0;
};

// Starts the replay of the last shot, or starts it again from the
// beginning. Nothing happens during an on-line game. Failures pass to the
// caller.
void NextReplay(ReplayWindow& window);
// Leaves the replay and puts the live game back; a replay asked for while
// the computer was thinking (Computer().InterruptedThinking) gives it back
// its turn and clears the request. Failures pass to the caller.
void EndActionReplay(ReplayWindow& window);

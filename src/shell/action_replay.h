#pragma once
// The action replay: the last shot played again from ar.dat, the table as
// it stood before the strike, while the live game waits in current.dat.
// The simulation is deterministic, so striking again with the stored cue
// runs the same shot once more.
#include <cstdint>

#include "context/replay_state.h"
#include "shell/game_snapshots.h"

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

#pragma once
// What the lobby's pages ask of parts of the program built beside them: the
// two steps of issuing a challenge, stopping the computer's turn for an
// accepted challenge, and the main window's side of opening a game from the
// gallery. The main window installs its own; the two challenge steps are the
// lobby's own (challenge_lock.h); without a window, a stand-in does nothing
// else.
#include <cstdint>

class LobbyCalls {
public:
    virtual ~LobbyCalls() = default;

    // ------------------------------------------------------ challenges
    // Finds the selected player and marks a challenge under way: ok when it
    // may go on, index the player's record (0: the player left).
    virtual void CheckChallengeTarget(int16_t& index, bool& ok);
    // Sends the prepared IssuedChallenge.
    virtual void CompleteChallenge();
    // The computer's turn ends (StartNewGame := False, QuitComputerGo := True).
    virtual void StopComputerGo() = 0;

    // --------------------------------------------- the gallery's game
    // A running action replay ends.
    virtual void EndActionReplay() = 0;
    virtual void SetPausedGame(bool paused) = 0;
    // The game-fetch timer starts (getgametimer on), then ggtry := 0.
    virtual void StartGameFetch() = 0;
    virtual void SetEnergySave(bool on) = 0;
};

LobbyCalls& LobbyCall();
// nullptr restores the stand-in. The caller keeps ownership.
void InstallLobbyCalls(LobbyCalls* calls);

#pragma once
// What the lobby's pages ask of parts of the program built beside them:
// watching a game, the two steps of issuing a challenge, and the main
// window's side of opening a game from the gallery. The main window installs its own; the base does nothing
// and never agrees to a challenge target.
#include <cstdint>

class LobbyCalls {
public:
    virtual ~LobbyCalls() = default;

    // -------------------------------------------------------- watching
    // Watches the game gid between the players p1 / 7 and p2 / 7 (refused
    // while this player is in a game).
    virtual void spectate(int32_t /*p1*/, int32_t /*p2*/, int32_t /*gid*/) {}

    // ------------------------------------------------------ challenges
    // Finds the selected player and marks a challenge under way: ok when it
    // may go on, index the player's record (0: the player left).
    virtual void CheckChallengeTarget(int16_t& index, bool& ok) {
        index = 0;
        ok = false;
    }
    // Sends the prepared IssuedChallenge.
    virtual void CompleteChallenge() {}

    // --------------------------------------------- the gallery's game
    // A running action replay ends.
    virtual void EndActionReplay() {}
    virtual void SetPausedGame(bool /*paused*/) {}
    // The game-fetch timer starts (getgametimer on), then ggtry := 0.
    virtual void StartGameFetch() {}
    virtual void SetEnergySave(bool /*on*/) {}
};

LobbyCalls& LobbyCall();
// nullptr restores the base. The caller keeps ownership.
void InstallLobbyCalls(LobbyCalls* calls);

#pragma once
// Challenging from the lobby: the checks before a challenge is prepared, the
// challenge handed on to be sent, and giving it up. The lobby is locked
// against a second challenge (CanChallenge false, the status list disabled)
// from the moment the chosen player is found until the challenge is refused,
// withdrawn, declined or given up; an accepted challenge keeps it locked
// through the game.

#include <cstdint>

// Finds SelectedPlayerID in the player list (index 0: the player left, and
// the lock is left alone; true). Otherwise locks the lobby; a player who is
// not free is refused with "BUSY", a player on another program version is
// refused when the user answers No to the version warning. A refusal
// unlocks the lobby and repaints it.
bool CheckChallengeTarget(int16_t& index);

// Sends the prepared IssuedChallenge: the player must still be present
// ("Sorry" otherwise, nothing else changes) and free (the longer "BUSY" box
// and the lobby unlocked); then the pending box (one Withdraw button) and
// NewChallenge, whose failure unlocks the lobby and leaves the box.
void CompleteChallenge();

// Without an on-line opponent: the status sent, the lobby unlocked and
// repainted. During an on-line game nothing happens.
void CancelChallenge();

// The lock released: CanChallenge true, the status list enabled, the lobby
// repainted (the status is not sent).
void UnlockChallenges();

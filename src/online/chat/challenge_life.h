#pragma once
// A challenge's life on both sides: the challenger sends it (NewChallenge),
// withdraws it or offers the connected opponent a new game; the room's four
// challenge words then act on it (ChallengeLife, installed as the room's
// challenge side): CHALLENGEFROM shows it to the challenged player (or
// refuses it unseen: a blocked challenger, a challenge already being
// answered), CHALLENGEACCEPTED pairs the challenger with the acceptor on the
// relay and starts the game with the challenger as player 1,
// CHALLENGEDECLINED and WITHDRAWCHALLENGE end it. Every step of a word is
// guarded by the room reader's error rule (room_steps.h).
#include <QStringList>

#include "online/room/room_commands.h"

// With a relay index: the guide menu locked for a game without it, the relay
// probed ("]"), the program marked connected for a game, a new GameNumber
// (0 to 999), the table's checksum (table_checksum.h) and "CHALLENGE^"
// queued; true. Without one: the system box
// "You are not connected to the room correctly - ..." and false.
bool NewChallenge();
// Queues "WITHDRAWCHALLENGE^^" & the challenged player's id & "]" (the
// Withdraw button sends the status itself).
void WithDrawChallenge();
// The game menu's "New Game" while an opponent is connected: the pending
// box, IssuedChallenge := CurrentGame, NewChallenge.
void IssueNewGameChallenge();

class ChallengeLife : public ChallengeWords {
public:
    void Read(const QStringList& p) override;
    bool NewChallenge() override { return ::NewChallenge(); }
};

#pragma once
// The referee's state of the game in play: the players, whose turn it is,
// and what the current shot has done so far. The game context owns one and
// installs it; code reaches it through Referee().
#include <cstdint>
#include <vector>

#include "rules/players.h"

struct RefereeState {
    // Elements 1..NumPlayers (element 0 unused); made by setupplayers.
    std::vector<PlayerRecord> Players;
    int16_t NumPlayers = 0;
    // Reds of the current snooker rack (1, 10, 15 or 21).
    int16_t NumReds = 0;

    int16_t CurrentPlayer = 0;
    // Breaks in this frame or leg.
    int16_t StartingPlayer = 0;
    // The local player: 1 or 2, 0 when both players are computers.
    int16_t IAmPlayer = 0;
    // On line: the user id of the player who broke.
    int32_t WhoBroke = 0;
    bool Breakshot = false;
    bool gameover = false;
    int16_t Winner = 0;
    // Legs per match in Pool and 9 Ball.
    int16_t Legs = 0;
    bool RespottedBlack = false;
    // Points of the current visit.
    int16_t CurrentBreak = 0;
    // Points scored by the current shot.
    int16_t ShotPoints = 0;
    bool ShotFouled = false;
    // Foul value of the current shot.
    int16_t worstfoul = 0;
    // First ball the cue ball touched in this shot, 0 none.
    int16_t FirstBallHit = 0;
    bool WrongBallStruck = false;
    bool MiscueCalled = false;
    bool RedPotted = false;
    // Balls potted in this shot, entries 1..PottedCount in order (element 0 unused).
    std::vector<int16_t> PottedBalls = std::vector<int16_t>(1, 0);
    int16_t PottedCount = 0;
    bool FoulSoundPlayed = false;
    bool MissFlag = false;
    bool FreeBallFlag = false;
    // Nominated as free ball or colour on, 0 none.
    int16_t NominatedBall = 0;
    bool FreeShotPending = false;
    bool PushoutShot = false;
    bool ShootAgainAsked = false;
    bool ComputerMayPushout = false;
    // On line: seconds left to play the shot.
    int32_t ShotClock = 0;

    // Every ball-to-ball contact counts; only the trial and guide code resets it.
    int16_t ContactCount = 0;

    // Player n (1..NumPlayers); any other n raises "Subscript out of range".
    PlayerRecord& Player(int n);
};

RefereeState& Referee();
// Installs a state (nullptr restores the built-in one). The caller keeps ownership.
void InstallReferee(RefereeState* referee);

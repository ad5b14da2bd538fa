#pragma once
// The referee's state of the game in play: the game's settings
// (CurrentGame), the players, whose turn it is, what the current shot has
// done so far, and the game's bookkeeping (the table loaded, ids at the game
// server, when it started). The game context owns one and installs it; code
// reaches it through Referee().
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <vector>

#include "rules/challenge_info.h"
#include "rules/players.h"

// Game type codes.
constexpr int32_t kShortSnooker = 1;
constexpr int32_t kFullSnooker = 2;
constexpr int32_t kMegaSnooker = 3;
constexpr int32_t kPool = 4;
constexpr int32_t kNineBall = 5;
constexpr int32_t kTestSnooker = 7;

// Pool groups, of players and balls.
constexpr uint8_t kOpenTable = 0;
constexpr uint8_t kSpots = 1;
constexpr uint8_t kStripes = 2;
constexpr uint8_t kOnTheBlack = 4;
constexpr uint8_t kTheWhite = 8;

struct RefereeState {
    // The game in play: type, level, flags, table and opponent.
    ChallengeInfo CurrentGame;
    // The challenge this player sends.
    ChallengeInfo IssuedChallenge;
    // The challenge this player was sent and is answering.
    ChallengeInfo IncomingChallenge;

    // Elements 1..NumPlayers (element 0 unused); made by setupplayers.
    std::vector<PlayerRecord> Players;
    int16_t NumPlayers = 0;
    // Reds of the current snooker rack (1, 10, 15 or 21); Pool and 9 Ball
    // keep the last value.
    int16_t NumReds = 0;

    int16_t CurrentPlayer = 0;
    // Breaks in this frame or leg; alternates between legs.
    int16_t StartingPlayer = 0;
    // The local player: on line 1 or 2, off line 1 against the computer, 0
    // when both players are computers.
    int16_t IAmPlayer = 0;
    // The player who made the last strike.
    int16_t Shooter = 0;
    // On line: the user id of the player who broke.
    int32_t WhoBroke = 0;
    bool Breakshot = false;
    bool gameover = false;
    int16_t Winner = 0;
    // The game just ended went to the computer. A finished 9 Ball match
    // forgets who was a computer; the views still show the loser its loss.
    bool ComputerWon = false;
    // Legs per match in Pool and 9 Ball.
    int16_t Legs = 0;
    bool RespottedBlack = false;
    // Points of the current visit.
    int16_t CurrentBreak = 0;
    // Points scored by the current shot (9 Ball: 10 when the 9 drops).
    int16_t ShotPoints = 0;
    bool ShotFouled = false;
    // Foul value of the current shot; at least 4 once a foul is awarded.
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
    // Pool: the incoming player after a foul has a second visit.
    bool FreeShotPending = false;
    bool PushoutShot = false;
    bool ShootAgainAsked = false;
    bool ComputerMayPushout = false;
    // The player on turn has the white in hand.
    bool CueBallInHand = false;
    // The last shot is being judged (AfterShot): its boxes and notices let
    // events run, and the opponent's next commands wait until it is done.
    bool JudgingShot = false;
    // On line: seconds left to play the shot.
    int32_t ShotClock = 0;
    // The aiming guides are predicted by the physics (levels 3 and 4).
    bool TrueGuides = false;

    // Every ball-to-ball contact counts; only the trial and guide code resets it.
    int16_t ContactCount = 0;
    // The ball the computer's current trial means to pot, and whether another
    // ball dropped during the trial.
    int16_t TrialTargetBall = 0;
    bool TrialStrayPot = false;
    // The nomination last sent to the on-line opponent.
    int16_t LastNominationSent = 0;
    // How far the reds have been spread from their spots (0..100), judged
    // after every snooker shot; the ball-ball reaction reads it.
    int16_t packDevelopment = 0;

    // The table design now loaded (its file name).
    QString CurrentTable;
    QDateTime GameStartTime;
    // Shots retaken in this game.
    int16_t RetakeCount = 0;
    // The game was opened from a link to a stored game.
    bool GalleryGame = false;
    // The crowd's ripple for a century was played in this game.
    bool PlayedRipple = false;
    // Id under which spectators fetch this game.
    int32_t SpectateGameID = 0;
    // Id of the stored ranked game on the game server.
    int32_t GameID = 0;
    // The checked state of "Object Ball Path" kept when a challenge was accepted.
    bool ObjectBallPathStateStore = false;
    // The time of the last strike (HighResClock seconds), 0 none.
    double LastShotTime = 0;

    // Player n (1..NumPlayers); any other n raises "Subscript out of range".
    PlayerRecord& Player(int n);
};

RefereeState& Referee();
// Installs a state (nullptr restores the built-in one). The caller keeps ownership.
void InstallReferee(RefereeState* referee);

#pragma once
// The two players and the small player procedures the referee calls many
// times per shot. Players are numbered 1 and 2.
#include <QString>
#include <cstdint>

struct PhysicsWorld;
struct RefereeState;

struct PlayerRecord {
    QString Name;
    // Snooker family: points of the frame; Pool and 9 Ball: legs won.
    int16_t Score = 0;
    int16_t HighBreak = 0;
    // The HighBreak that the last new high break replaced.
    int16_t PreviousHighBreak = 0;
    // The player's pool group (PoolGroup code) in Pool.
    uint8_t Group = 0;
    // Consecutive fouls (9 Ball).
    uint8_t FoulsInARow = 0;
    bool IsComputer = false;
    // What the player must hit (ball-on code).
    int16_t BallOn = 0;
    bool Handicap = false;
};

// Ball-on codes besides a ball index.
constexpr int16_t kBallOnAnyRed = 32;
constexpr int16_t kBallOnAnyColour = 33;

// Names the players of an off-line game from their computer flags: both
// computers "Computer 1" and "Computer 2" (nobody local); player 2 a
// computer: the local user against the translated "Computer "; two people:
// the local user (with the handicap flag) against the translated "Guest";
// player 1 a computer and player 2 not: names unchanged. Then the score
// panel is redrawn.
void SetLocalPlayernames();
// Player 1's name := n.
void SetPlayerName(const QString& n);
// No on-line game runs and neither player of referee is a computer.
bool BothHumanLocal(RefereeState& referee);
// True when id names a computer: any id below 6.
bool IsAI(int32_t id);

// Two players, player 1 on turn, no break; each player on a red with no
// score and no high break, named "P 1" and "P 2".
void setupplayers();
// 2 for 1, else 1; for 0 reports "Otherplayer 0" (not shown) first.
int16_t Otherplayer(int16_t player);
// The player not on turn.
int16_t WaitingPlayer(const RefereeState& referee);
// Clears the break, the winner and both players' ball-on codes, scores and
// breaks; names, groups, computer flags and fouls in a row stay.
void ResetPlayerRecords();
// Adds points to the Score of every player of referee except player
// (16-bit; overflow raises "Overflow").
void AddPointsToOthers(RefereeState& referee, int16_t player, int16_t points);
// True for the snooker family: game types 1, 2, 3 and 7.
bool IsSnookerGame(int32_t gameType);
// The reds on the table of world: balls 2..NumReds + 1 (referee's rack)
// whose OnTable is set; 0 when fewer than 2 balls are in use.
int16_t CountRedsOnTable(PhysicsWorld& world, const RefereeState& referee);

#pragma once
// The three in-memory snapshot slots of the balls and the ball snapshot
// files. Slot 1 keeps the live table while a guide is simulated, slot 2 the
// guide's own running state.
//
// Ball snapshot file temppath & "Balls" & n & ".tmp", little-endian, no
// header: for each ball 1..NumBalls 46 bytes
//   OnTable (Integer -1/0), Position (3 Singles), Velocity (3 Singles),
//   AtRest, Respot (Integers), EventTime (Single), Supported (Integer),
//   SpinOffset (2 Singles), RestingInPocket (Integer),
// then the ball-on code of the player on turn (Integer). The ball count is
// not stored: the reader takes the current NumBalls.
#include <QString>
#include <array>
#include <cstdint>

#include "physics/table_state.h"

constexpr int kBallSnapshotSlots = 3;
constexpr int kBallFileEntryBytes = 46;

struct BallSnapshots {
    // Each slot holds balls 0..30; ball 0 is not used.
    std::array<std::array<BallRecord, MaxBalls + 1>, kBallSnapshotSlots> Slots{};
};

BallSnapshots& Snapshots();
// Installs a set of slots (nullptr restores the built-in one). The caller
// keeps ownership.
void InstallSnapshots(BallSnapshots* snapshots);

// Copies balls 1..NumBalls, whole records, into slot (0..2); any other slot
// raises "Subscript out of range".
void PutBalls(int16_t slot);
// Copies balls 1..NumBalls back from slot (0..2).
void Getballs(int16_t slot);

// The path of ball snapshot file n.
QString BallFileName(int16_t n);
// Writes ball snapshot file n over its first bytes (a longer old file keeps
// its tail). Throws ProgramError 75 when the file cannot be written.
void SaveBallsToFile(int16_t n);
// Reads ball snapshot file n into the same fields of balls 1..NumBalls, then
// the ball-on code of the player on turn; every other field keeps its value.
// A missing file (53) or one too short for NumBalls balls (62) raises an
// error and changes nothing.
void LoadBallsFromFile(int16_t n);

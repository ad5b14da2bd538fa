#pragma once
// A saved game state: everything needed to put the table back as it stood
// before a shot. The file has no header: the fields follow each other,
// little-endian, in the order of the struct below; a file is
// 262 + 14 n + 80 v + L1 + L2 bytes (n balls, v view cameras, L the names'
// lengths).
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "scene/camera_record.h"
#include "physics/cue_pose.h"
#include "physics/shot_record.h"
#include "platform/gfx/d3dx_types.h"
#include "rules/players.h"

struct SnapshotBall {
    Vec3 position;
    bool OnTable = false;
};

struct GameSnapshot {
    uint8_t GameType = 0;
    // The skill level as its digit, '1' to '5'.
    char LevelDigit = '1';
    int16_t IAmPlayer = 1;
    int16_t StartingPlayer = 1;
    int16_t SelectedCueBall = 1;
    std::vector<SnapshotBall> balls;  // balls 1 to n
    ShotRecord shot;
    CuePose cue;
    int16_t CurrentPlayer = 1;
    int16_t CurrentBreak = 0;
    std::array<PlayerRecord, 2> players;
    bool ShotFouled = false;
    bool FreeBallFlag = false;
    bool FreeShotPending = false;
    bool MissFlag = false;
    int16_t NominatedBall = 0;
    std::vector<CameraRecord> cameras;  // views 1 to v
    // The table file name, cut or padded with spaces to 20 characters.
    QString venue;
    bool Breakshot = false;
};

// The most balls and views a saved game state holds.
constexpr int kSnapshotMaxBalls = 30;
constexpr int kSnapshotMaxViews = 10;
// A file shorter than this is no saved game state.
constexpr int kSnapshotShortest = 100;

// The file's bytes for the snapshot. More balls than a state holds is an
// error (9, raised).
QByteArray WriteGameSnapshot(const GameSnapshot& s);

// The file's whole size for its counts and names.
qsizetype GameSnapshotSize(int balls, int views, const QString& name1, const QString& name2);

// Reads and checks a whole file before anything of the game is changed: the
// game type and level, the counts, the turn, the struck and nominated balls,
// every ball on, finite positions, the venue (a bare file name),
// each length inside the file and the size exactly what its counts make.
// Anything else raises a ProgramError that says what is wrong.
GameSnapshot ReadGameSnapshot(const QByteArray& bytes);

#pragma once
// The chalk-spot record: where the cue line meets the struck ball and whether
// the cue may strike. The game context owns one and links its world to it;
// the tick reaches it through its world, other code through Shot(). Its 28-byte file record is part of the saved
// game state.
#include <cstdint>

#include "platform/gfx/d3dx_types.h"

class RecordReader;
class RecordWriter;

struct ShotRecord {
    // Where the cue line meets the struck ball's surface, metres.
    Vec3 ChalkSpot;
    // Unit vector from ChalkSpot to the struck ball's centre.
    Vec3 ChalkNormal;
    // The cue line meets the ball within 0.9 x BallRadius of its centre.
    bool CueMeetsBall = false;
    // The cue points at the ball.
    bool Cueable = false;

    // Not part of the file record: the stroke power 0..100 shown, sent and
    // heard (the strike's loudness follows it).
    int16_t PowerPercent = 0;
};

constexpr int kShotRecordBytes = 28;

void WriteShotRecord(RecordWriter& w, const ShotRecord& s);
// Throws ProgramError 62 on short data.
ShotRecord ReadShotRecord(RecordReader& r);

// The record a world reaches until it is linked.
ShotRecord& BuiltinShotRecord();
// The live world's record (physics_world.h).
ShotRecord& Shot();
// Links the live world to a shot record (nullptr restores the built-in
// one). The caller keeps ownership.
void InstallShot(ShotRecord* shot);

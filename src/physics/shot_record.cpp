/*
 * Saves and loads the shot record and links the live world to one, with a built-in record as the
 * fallback.
 */
#include "physics/shot_record.h"

#include "foundation/vector_records.h"
#include "physics/physics_world.h"

namespace {

ShotRecord g_builtinShot;

}  // namespace

void WriteShotRecord(RecordWriter& w, const ShotRecord& s) {
    WriteVec3(w, s.ChalkSpot);
    WriteVec3(w, s.ChalkNormal);
    w.Boolean(s.CueMeetsBall);
    w.Boolean(s.Cueable);
}

// Fields must be read in the order WriteShotRecord writes them; PowerPercent is not stored and
// comes back as 0.
ShotRecord ReadShotRecord(RecordReader& r) {
    ShotRecord s;
    s.ChalkSpot = ReadVec3(r);
    s.ChalkNormal = ReadVec3(r);
    s.CueMeetsBall = r.Boolean();
    s.Cueable = r.Boolean();
    return s;
}

ShotRecord& BuiltinShotRecord() { return g_builtinShot; }

ShotRecord& Shot() { return Live().Shot(); }

void InstallShot(ShotRecord* shot) { Live().links.shot = shot ? shot : &g_builtinShot; }

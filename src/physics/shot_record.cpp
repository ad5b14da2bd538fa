#include "physics/shot_record.h"

#include "foundation/vector_records.h"

namespace {

ShotRecord g_builtin;
ShotRecord* g_shot = &g_builtin;

}  // namespace

void WriteShotRecord(RecordWriter& w, const ShotRecord& s) {
    WriteVec3(w, s.ChalkSpot);
    WriteVec3(w, s.ChalkNormal);
    w.Boolean(s.CueMeetsBall);
    w.Boolean(s.Cueable);
}

ShotRecord ReadShotRecord(RecordReader& r) {
    ShotRecord s;
    s.ChalkSpot = ReadVec3(r);
    s.ChalkNormal = ReadVec3(r);
    s.CueMeetsBall = r.Boolean();
    s.Cueable = r.Boolean();
    return s;
}

ShotRecord& Shot() { return *g_shot; }

void InstallShot(ShotRecord* shot) { g_shot = shot ? shot : &g_builtin; }

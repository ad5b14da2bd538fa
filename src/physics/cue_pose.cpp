/*
 * Saves and restores the cue's record field by field, and gives the cue its fixed dimensions. The
 * record carries no field names, so WriteCuePose and ReadCuePose must keep the same order and
 * widths; a change to one needs the same change in the other and in kCuePoseBytes.
 */
#include "physics/cue_pose.h"

#include "foundation/vector_records.h"

namespace {

// N is taken from the array, so each reserved block's byte count follows its declaration in
// CuePose: 24, 2 and 12.
template <size_t N>
void WriteReserved(RecordWriter& w, const std::array<uint8_t, N>& bytes) {
    for (uint8_t b : bytes) w.Byte(b);
}

template <size_t N>
void ReadReserved(RecordReader& r, std::array<uint8_t, N>& bytes) {
    for (uint8_t& b : bytes) b = r.Byte();
}

}  // namespace

void WriteCuePose(RecordWriter& w, const CuePose& c) {
    w.Single(c.TipRadius);
    for (float radius : c.ProfileRadii) w.Single(radius);
    w.Single(c.ButtRadius);
    WriteReserved(w, c.Reserved1);
    w.Single(c.CueLength);
    WriteVec2(w, c.Spin);
    WriteVec3(w, c.RefPoint);
    WriteVec3(w, c.Tip);
    WriteVec3(w, c.Butt);
    w.Boolean(c.CueVisible);
    w.Boolean(c.CueStopped);
    WriteVec3(w, c.CueVelocity);
    w.Boolean(c.CueFading);
    WriteReserved(w, c.Reserved2);
    w.Single(c.CueFade);
    WriteVec3(w, c.BaseDir);
    w.Single(c.Yaw);
    w.Single(c.Pitch);
    w.Single(c.Draw);
    WriteReserved(w, c.Reserved3);
    w.Boolean(c.CueContact);
}

CuePose ReadCuePose(RecordReader& r) {
    CuePose c;
    c.TipRadius = r.Single();
    for (float& radius : c.ProfileRadii) radius = r.Single();
    c.ButtRadius = r.Single();
    ReadReserved(r, c.Reserved1);
    c.CueLength = r.Single();
    c.Spin = ReadVec2(r);
    c.RefPoint = ReadVec3(r);
    c.Tip = ReadVec3(r);
    c.Butt = ReadVec3(r);
    c.CueVisible = r.Boolean();
    c.CueStopped = r.Boolean();
    c.CueVelocity = ReadVec3(r);
    c.CueFading = r.Boolean();
    ReadReserved(r, c.Reserved2);
    c.CueFade = r.Single();
    c.BaseDir = ReadVec3(r);
    c.Yaw = r.Single();
    c.Pitch = r.Single();
    c.Draw = r.Single();
    ReadReserved(r, c.Reserved3);
    c.CueContact = r.Boolean();
    return c;
}

// Sets the model's sizes alone, leaving position, motion and fade as they were; the radii run from
// 6 mm at the tip to 18 mm at the butt.
void SetCueDimensions(CuePose& pose) {
    pose.TipRadius = 0.006f;
    pose.ProfileRadii = {0.006f, 0.0062f, 0.017f};
    pose.ButtRadius = 0.018f;
    pose.CueLength = 1.6f;
}

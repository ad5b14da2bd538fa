/*
 * Stores a camera in two binary layouts, each with a writer and a reader that must take the fields
 * in the same order, since nothing in the data names them. The layouts are not interchangeable:
 * aspect follows CameraType in one and precedes fov in the other.
 */
#include "scene/camera_record.h"

#include "foundation/records.h"
#include "foundation/vector_records.h"

namespace {

constexpr int kReservedBytes = 4 + 12 + 2;

}  // namespace

void WriteCameraRecord(RecordWriter& w, const CameraRecord& r) {
    WriteVec3(w, r.position);
    WriteVec3(w, r.focus);
    WriteVec3(w, r.up);
    w.Single(r.near);
    w.Single(r.far);
    w.Single(r.fov);
    w.Single(r.OrthoWidth);
    w.Single(r.OrthoHeight);
    w.Integer(r.CameraType);
    w.Single(r.aspect);
    // Pads short reserved data with zeros and cuts longer data, so exactly 18 bytes follow aspect;
    // an empty array becomes 18 zeros.
    w.Bytes(r.reserved.leftJustified(kReservedBytes, '\0', true));
}

CameraRecord ReadCameraRecord(RecordReader& r) {
    CameraRecord c;
    c.position = ReadVec3(r);
    c.focus = ReadVec3(r);
    c.up = ReadVec3(r);
    c.near = r.Single();
    c.far = r.Single();
    c.fov = r.Single();
    c.OrthoWidth = r.Single();
    c.OrthoHeight = r.Single();
    c.CameraType = r.Integer();
    c.aspect = r.Single();
    // Kept as read, so that writing the record again puts the same bytes back.
    c.reserved = r.Bytes(kReservedBytes);
    return c;
}

void WriteLayoutCamera(RecordWriter& w, const LayoutCamera& c) {
    WriteVec3(w, c.position);
    WriteVec3(w, c.focus);
    WriteVec3(w, c.up);
    w.Single(c.near);
    w.Single(c.far);
    w.Single(c.aspect);
    w.Single(c.fov);
    // CameraType goes through Long here but through Integer in CameraRecord.
    w.Long(c.CameraType);
    w.Single(c.OrthoWidth);
    w.Single(c.OrthoHeight);
}

LayoutCamera ReadLayoutCamera(RecordReader& r) {
    LayoutCamera c;
    c.position = ReadVec3(r);
    c.focus = ReadVec3(r);
    c.up = ReadVec3(r);
    c.near = r.Single();
    c.far = r.Single();
    c.aspect = r.Single();
    c.fov = r.Single();
    c.CameraType = r.Long();
    c.OrthoWidth = r.Single();
    c.OrthoHeight = r.Single();
    return c;
}

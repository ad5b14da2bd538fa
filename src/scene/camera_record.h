#pragma once
// The two stored forms of a camera, little-endian, field after field with
// no gaps.
//
// CameraRecord, as table scenes and saved game states store it: 80 bytes.
//
//   0  position x, y, z      36 near       52 OrthoHeight
//  12  focus x, y, z         40 far        56 CameraType (16-bit)
//  24  up x, y, z            44 fov        58 aspect
//                            48 OrthoWidth 62 reserved: 4 bytes, a Vec3
//                                             and an Integer, zero when new
//
// LayoutCamera, the camera block of one view in a layout file: 64 bytes.
// It orders aspect and fov the other way round and keeps CameraType in 32 bits.
//
//   0  position x, y, z      36 near       52 CameraType (32-bit)
//  12  focus x, y, z         40 far        56 OrthoWidth
//  24  up x, y, z            44 aspect     60 OrthoHeight
//                            48 fov
#include <QByteArray>
#include <cstdint>

#include "platform/gfx/d3dx_types.h"

class RecordReader;
class RecordWriter;

struct CameraRecord {
    Vec3 position;
    Vec3 focus;
    Vec3 up;
    float near = 0;
    float far = 0;
    float fov = 0;  // radians
    float OrthoWidth = 0;
    float OrthoHeight = 0;
    int16_t CameraType = 0;
    float aspect = 0;
    // The 18 reserved bytes, kept as read so that a file loaded and saved again
    // keeps them (a new record holds zeros).
    QByteArray reserved = QByteArray(18, '\0');
};

constexpr int kCameraRecordBytes = 80;

// Writes the 80 bytes; the reserved bytes as the record holds them (zeros
// when it holds fewer).
void WriteCameraRecord(RecordWriter& w, const CameraRecord& r);
// Reads 80 bytes; the reserved bytes are kept in the record. Throws ProgramError 62 on
// short data. Values are taken as stored (the camera repairs a zero fov
// when it is set from the record).
CameraRecord ReadCameraRecord(RecordReader& r);

struct LayoutCamera {
    Vec3 position;
    Vec3 focus;
    Vec3 up;
    float near = 0;
    float far = 0;
    float aspect = 0;
    float fov = 0;
    int32_t CameraType = 0;
    float OrthoWidth = 0;
    float OrthoHeight = 0;
};

constexpr int kLayoutCameraBytes = 64;

void WriteLayoutCamera(RecordWriter& w, const LayoutCamera& c);
// Reads 64 bytes, unchecked. Throws ProgramError 62 on short data.
LayoutCamera ReadLayoutCamera(RecordReader& r);

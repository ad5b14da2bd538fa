/*
 * Pins down the byte layout of two camera records by writing samples, looking at the raw bytes and
 * reading them back. The 80-byte CameraRecord has a two-byte type and a reserve, while the 64-byte
 * LayoutCamera orders aspect and fov differently and gives the type four bytes. Files depend on
 * these offsets, so the tests compare positions as well as values.
 */
#include <gtest/gtest.h>

#include <QtEndian>
#include <cstring>

#include "scene/camera_record.h"
#include "foundation/records.h"
#include "platform/system/program_error.h"

namespace {

// Copies the bits through an integer, because an offset such as 58 is not a multiple of four and
// the bytes cannot simply be read as a float in place.
float SingleAt(const QByteArray& b, int offset) {
    const uint32_t bits = qFromLittleEndian<uint32_t>(b.constData() + offset);
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

// Every field a different value, so a swapped or shifted field shows.
CameraRecord SampleRecord() {
    CameraRecord r;
    r.position = {1, 2, 3};
    r.focus = {4, 5, 6};
    r.up = {7, 8, 9};
    r.near = 10;
    r.far = 11;
    r.fov = 12;
    r.OrthoWidth = 13;
    r.OrthoHeight = 14;
    // A negative type shows that the sign survives the two-byte field.
    r.CameraType = -2;
    r.aspect = 15;
    return r;
}

LayoutCamera SampleLayout() {
    LayoutCamera c;
    c.position = {1, 2, 3};
    c.focus = {4, 5, 6};
    c.up = {7, 8, 9};
    c.near = 10;
    c.far = 11;
    c.aspect = 12;
    c.fov = 13;
    // Four different bytes show both the byte order and that none of them is cut off.
    c.CameraType = 0x01020304;
    c.OrthoWidth = 14;
    c.OrthoHeight = 15;
    return c;
}

}  // namespace

TEST(CameraRecordTest, EightyBytesWithTypeAt56AspectAt58AndZeroReserve) {
    RecordWriter w;
    WriteCameraRecord(w, SampleRecord());
    const QByteArray b = w.Data();
    ASSERT_EQ(b.size(), kCameraRecordBytes);
    ASSERT_EQ(kCameraRecordBytes, 80);

    // The nine Singles of position, focus and up, then near .. OrthoHeight.
    for (int i = 0; i < 14; ++i) EXPECT_EQ(SingleAt(b, 4 * i), float(i + 1)) << "Single " << i;
    // Fourteen Singles fill bytes 0 to 55. The type takes 56 and 57, aspect 58 to 61, and the 18
    // reserved bytes bring the record to 80.
    EXPECT_EQ(qFromLittleEndian<int16_t>(b.constData() + 56), -2);
    EXPECT_EQ(SingleAt(b, 58), 15.0f);
    EXPECT_EQ(b.mid(62), QByteArray(18, '\0'));
}

TEST(CameraRecordTest, ReadsBackAndKeepsTheReservedBytes) {
    RecordWriter w;
    WriteCameraRecord(w, SampleRecord());
    QByteArray b = w.Data();
    b.replace(62, 18, QByteArray(18, '\x5a'));  // whatever an old file left there
    // Bytes after the record show that the reader stops at 80 and leaves the rest for the next
    // read.
    b.append("next");

    RecordReader r(b);
    const CameraRecord c = ReadCameraRecord(r);
    EXPECT_EQ(r.Position(), 80);
    const float expected[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    const float actual[] = {c.position.x, c.position.y, c.position.z, c.focus.x, c.focus.y,
                            c.focus.z,    c.up.x,       c.up.y,       c.up.z,    c.near,
                            c.far,        c.fov,        c.OrthoWidth, c.OrthoHeight};
    for (int i = 0; i < 14; ++i) EXPECT_EQ(actual[i], expected[i]) << "field " << i;
    EXPECT_EQ(c.CameraType, -2);
    EXPECT_EQ(c.aspect, 15.0f);

    // Written again, the record is the same 80 bytes, reserved ones included.
    RecordWriter again;
    WriteCameraRecord(again, c);
    EXPECT_EQ(again.Data(), b.left(80));
}

TEST(CameraRecordTest, ShortRecordIsInputPastEnd) {
    RecordWriter w;
    WriteCameraRecord(w, SampleRecord());
    // At 79 bytes all the named fields are present and only the reserve is one byte short, yet the
    // read must still fail.
    RecordReader r(w.Data().left(79));
    try {
        ReadCameraRecord(r);
        FAIL() << "no error";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.Number(), 62);
    }
}

TEST(LayoutCameraTest, SixtyFourBytesAspectBeforeFovAndTypeInFourBytes) {
    RecordWriter w;
    WriteLayoutCamera(w, SampleLayout());
    const QByteArray b = w.Data();
    ASSERT_EQ(b.size(), kLayoutCameraBytes);
    ASSERT_EQ(kLayoutCameraBytes, 64);

    for (int i = 0; i < 13; ++i) EXPECT_EQ(SingleAt(b, 4 * i), float(i + 1)) << "Single " << i;
    EXPECT_EQ(SingleAt(b, 44), 12.0f);  // aspect
    EXPECT_EQ(SingleAt(b, 48), 13.0f);  // fov
    // The low byte comes first, so 0x01020304 is stored as 04 03 02 01.
    EXPECT_EQ(b.mid(52, 4), QByteArray::fromHex("04030201"));
    EXPECT_EQ(SingleAt(b, 56), 14.0f);
    EXPECT_EQ(SingleAt(b, 60), 15.0f);

    RecordReader r(b);
    const LayoutCamera c = ReadLayoutCamera(r);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(c.aspect, 12.0f);
    EXPECT_EQ(c.fov, 13.0f);
    EXPECT_EQ(c.CameraType, 0x01020304);
    EXPECT_EQ(c.OrthoWidth, 14.0f);
    EXPECT_EQ(c.OrthoHeight, 15.0f);
    EXPECT_EQ(c.up.z, 9.0f);
}

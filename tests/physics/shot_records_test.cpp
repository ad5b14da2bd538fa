/*
 * Pins the byte layout of the cue pose and shot records. Each test fills a record with distinctive
 * values, writes it, checks the total size and reads chosen fields straight from the bytes at
 * fixed offsets, then reads the record back. Going to the raw bytes matters because a writer and
 * reader that moved a field together would still round-trip.
 */
#include <cstring>
#include <gtest/gtest.h>

#include "foundation/records.h"
#include "physics/cue_pose.h"
#include "physics/shot_record.h"
#include "platform/system/program_error.h"

namespace {

float SingleAt(const QByteArray& d, int offset) {
    float f;
    // Copying the bytes works at any offset, aligned or not; the caller must keep offset + 4
    // within the data.
    std::memcpy(&f, d.constData() + offset, 4);  // the test machine is little-endian
    return f;
}

int16_t IntegerAt(const QByteArray& d, int offset) {
    int16_t v;
    std::memcpy(&v, d.constData() + offset, 2);
    return v;
}

TEST(CuePoseRecordTest, FieldsSitAtTheirOffsetsAndRoundTrip) {
    CuePose c;
    c.TipRadius = 0.006f;
    c.ProfileRadii = {0.0061f, 0.0062f, 0.017f};
    c.ButtRadius = 0.018f;
    // The last of 24 reserved bytes, which fill offsets 20 to 43 between ButtRadius and CueLength.
    c.Reserved1[23] = 0x5A;
    c.CueLength = 1.6f;
    c.Spin = {0.01f, -0.02f};
    c.RefPoint = {1, 2, 3};
    c.Tip = {4, 5, 6};
    c.Butt = {7, 8, 9};
    c.CueVisible = true;
    c.CueStopped = false;
    c.CueVelocity = {0.5f, 0.25f, -0.125f};
    c.CueFading = true;
    c.Reserved2 = {1, 2};
    c.CueFade = 0.75f;
    c.BaseDir = {0, -1, 0};
    c.Yaw = 0.1f;
    c.Pitch = -0.2f;
    c.Draw = 0.9f;
    c.Reserved3[0] = 0x33;
    c.CueContact = true;

    RecordWriter w;
    WriteCuePose(w, c);
    const QByteArray d = w.Data();
    ASSERT_EQ(d.size(), kCuePoseBytes);
    EXPECT_EQ(SingleAt(d, 0), 0.006f);
    EXPECT_EQ(SingleAt(d, 12), 0.017f);
    EXPECT_EQ(SingleAt(d, 16), 0.018f);
    EXPECT_EQ(static_cast<uint8_t>(d[43]), 0x5A);
    EXPECT_EQ(SingleAt(d, 44), 1.6f);
    EXPECT_EQ(SingleAt(d, 48), 0.01f);
    EXPECT_EQ(SingleAt(d, 56), 1.f);   // RefPoint
    EXPECT_EQ(SingleAt(d, 68), 4.f);   // Tip
    EXPECT_EQ(SingleAt(d, 80), 7.f);   // Butt
    // Booleans take two bytes, with true stored as -1 (all bits set) and false as 0.
    EXPECT_EQ(IntegerAt(d, 92), -1);   // CueVisible
    EXPECT_EQ(IntegerAt(d, 94), 0);    // CueStopped
    EXPECT_EQ(SingleAt(d, 96), 0.5f);  // CueVelocity
    EXPECT_EQ(IntegerAt(d, 108), -1);  // CueFading
    // The two Reserved2 bytes at 110 and 111 bring CueFade to offset 112.
    EXPECT_EQ(d[110], 1);
    EXPECT_EQ(SingleAt(d, 112), 0.75f);   // CueFade
    EXPECT_EQ(SingleAt(d, 120), -1.f);    // BaseDir.y
    EXPECT_EQ(SingleAt(d, 128), 0.1f);    // Yaw
    EXPECT_EQ(SingleAt(d, 136), 0.9f);    // Draw
    EXPECT_EQ(static_cast<uint8_t>(d[140]), 0x33);
    EXPECT_EQ(IntegerAt(d, 152), -1);     // CueContact

    RecordReader r(d);
    const CuePose back = ReadCuePose(r);
    RecordWriter again;
    WriteCuePose(again, back);
    // Comparing the rewritten bytes covers every stored field at once, including those not checked
    // by offset above.
    EXPECT_EQ(again.Data(), d);
    EXPECT_TRUE(r.AtEnd());

    // A record even one byte short must throw, not return a partly filled pose.
    RecordReader shortData(d.left(kCuePoseBytes - 1));
    EXPECT_THROW(ReadCuePose(shortData), ProgramError);
}

TEST(ShotRecordTest, FieldsSitAtTheirOffsetsAndRoundTrip) {
    ShotRecord s;
    s.ChalkSpot = {0.5f, 1.5f, 0.03f};
    s.ChalkNormal = {0, 0.6f, -0.8f};
    s.CueMeetsBall = true;
    s.Cueable = false;
    RecordWriter w;
    WriteShotRecord(w, s);
    const QByteArray d = w.Data();
    ASSERT_EQ(d.size(), kShotRecordBytes);
    // Offset 8 is ChalkSpot.z and offset 20 is ChalkNormal.z, the last of three 4-byte singles in
    // each vector.
    EXPECT_EQ(SingleAt(d, 8), 0.03f);
    EXPECT_EQ(SingleAt(d, 20), -0.8f);
    EXPECT_EQ(IntegerAt(d, 24), -1);
    EXPECT_EQ(IntegerAt(d, 26), 0);

    RecordReader r(d);
    const ShotRecord back = ReadShotRecord(r);
    EXPECT_EQ(back.ChalkNormal.y, 0.6f);
    EXPECT_TRUE(back.CueMeetsBall);
    EXPECT_FALSE(back.Cueable);
}

}  // namespace

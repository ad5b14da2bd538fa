/*
 * Checks an axis-aligned box that starts out inverted, grows point by point through Update, and
 * answers whether it contains a point or is met by a ray. Both questions take a margin that widens
 * the box. The tests build boxes through Update or by setting the bounds directly, and one sends a
 * box through its 24-byte record and back.
 */
#include <gtest/gtest.h>

#include "foundation/cls_extents.h"
#include "foundation/records.h"
#include "platform/system/program_error.h"

namespace {

// Decodes the four bytes at an offset by themselves, so the record's layout is checked without
// relying on Load.
float SingleAt(const QByteArray& bytes, int offset) {
    RecordReader r(bytes.mid(offset, 4));
    return r.Single();
}

// Each Update takes the smaller and the larger value per axis, so two opposite corners are enough
// to fix the box.
ClsExtents Box(Vec3 low, Vec3 high) {
    ClsExtents box;
    box.Update(low);
    box.Update(high);
    return box;
}

}  // namespace

// The lower bounds start far above the upper ones, so the first point replaces both. The start
// values differ in size, 1e9 against -1e8, and are pinned exactly. A margin of 1000 is far too
// small to close that gap, so an empty box contains nothing near the origin.
TEST(ClsExtentsTest, NewBoxIsEmptyAndFirstPointSetsBothBounds) {
    ClsExtents box;
    EXPECT_EQ(box.XMin, 1000000000.0f);
    EXPECT_EQ(box.YMin, 1000000000.0f);
    EXPECT_EQ(box.ZMin, 1000000000.0f);
    EXPECT_EQ(box.XMax, -100000000.0f);
    EXPECT_EQ(box.YMax, -100000000.0f);
    EXPECT_EQ(box.ZMax, -100000000.0f);
    EXPECT_FALSE(box.Contains({0, 0, 0}, 1000));

    box.Update({1, 2, 3});
    EXPECT_TRUE(Vec3Equal(box.MinCorner(), {1, 2, 3}));
    EXPECT_TRUE(Vec3Equal(box.MaxCorner(), {1, 2, 3}));
    EXPECT_TRUE(box.Contains({1, 2, 3}, 0));
    EXPECT_TRUE(box.Contains({1, 2, 3.0005f}, 0.001f));
    EXPECT_FALSE(box.Contains({1, 2, 3.0005f}, 0));
}

TEST(ClsExtentsTest, UpdateGrowsEachAxisOnItsOwn) {
    ClsExtents box;
    // Each bound may come from a different point: over the three, x runs from -1 to 1, y from 4 to
    // 6 and z from -3 to 7. The middles are then 0 and (4 + 6) / 2 = 5.
    box.Update({1, 5, -2});
    box.Update({-1, 6, -3});
    box.Update({0, 4, 7});
    EXPECT_TRUE(Vec3Equal(box.MinCorner(), {-1, 4, -3}));
    EXPECT_TRUE(Vec3Equal(box.MaxCorner(), {1, 6, 7}));
    EXPECT_EQ(box.xmiddle(), 0.0f);
    EXPECT_EQ(box.ymiddle(), 5.0f);
    // A point inside changes nothing.
    box.Update({0.5f, 5, 0});
    EXPECT_TRUE(Vec3Equal(box.MinCorner(), {-1, 4, -3}));
    EXPECT_TRUE(Vec3Equal(box.MaxCorner(), {1, 6, 7}));

    // Growing an empty box by an empty box's two corners spans both sentinels
    // (the root zone of a table with nothing to collide with).
    ClsExtents empty, grown;
    // The first point, 1e9 on each axis, sets both bounds to 1e9. The second, -1e8, then lowers
    // the minimum, and the result is a proper box from -1e8 to 1e9.
    grown.Update(empty.MinCorner());
    grown.Update(empty.MaxCorner());
    EXPECT_TRUE(Vec3Equal(grown.MinCorner(), {-100000000.0f, -100000000.0f, -100000000.0f}));
    EXPECT_TRUE(Vec3Equal(grown.MaxCorner(), {1000000000.0f, 1000000000.0f, 1000000000.0f}));
}

TEST(ClsExtentsTest, ContainsIsInclusiveOnEveryAxisWithMargin) {
    const ClsExtents box = Box({0, 0, 0}, {1, 2, 3});
    struct Case {
        Vec3 p;
        float margin;
        bool inside;
    };
    // Quarters are exact in binary, so a point right on the widened edge, such as -0.25 with
    // margin 0.25, really tests the inclusive comparison. A negative margin shrinks the box: with
    // -0.75, x would have to be at least 0.75 and at most 0.25, so even the centre is outside.
    const Case cases[] = {
        {{0, 0, 0}, 0, true},          {{1, 2, 3}, 0, true},
        {{0.5f, 1, 1.5f}, 0, true},    {{-0.25f, 1, 1}, 0, false},
        {{1.25f, 1, 1}, 0, false},     {{0.5f, -0.25f, 1}, 0, false},
        {{0.5f, 2.25f, 1}, 0, false},  {{0.5f, 1, -0.25f}, 0, false},
        {{0.5f, 1, 3.25f}, 0, false},  {{-0.25f, 2.25f, 3.25f}, 0.25f, true},
        {{-0.5f, 1, 1}, 0.25f, false}, {{0.5f, 1, 1}, -0.75f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(box.Contains(c.p, c.margin), c.inside)
            << c.p.x << ", " << c.p.y << ", " << c.p.z << " margin " << c.margin;
    }
}

TEST(ClsExtentsTest, SegmentTouchesFollowsTheHalfLineBeyondItsEnd) {
    const ClsExtents box = Box({0, 0, 0}, {1, 1, 1});
    struct Case {
        Vec3 start, end;
        float margin;
        bool touches;
    };
    // The last diagonal follows y = 2x + 3 and is already at 3 when it reaches x = 0, above the
    // box. In the margin case the top moves from 1 to 1.1, which takes in y = 1.05.
    const Case cases[] = {
        {{-2, 0.5f, 0.5f}, {2, 0.5f, 0.5f}, 0, true},       // straight through
        {{-2, 0.5f, 0.5f}, {-1.5f, 0.5f, 0.5f}, 0, true},   // ends short: the ray goes on
        {{-2, 0.5f, 0.5f}, {-3, 0.5f, 0.5f}, 0, false},     // points away
        {{0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 9}, 0, true},     // starts inside
        {{-2, 1.05f, 0.5f}, {2, 1.05f, 0.5f}, 0, false},    // passes just above y
        {{-2, 1.05f, 0.5f}, {2, 1.05f, 0.5f}, 0.1f, true},  // ... within the margin
        {{-2, -2, 0.5f}, {-1, -1, 0.5f}, 0, true},          // diagonal through the box
        {{-2, -1, 0.5f}, {-1, 1, 0.5f}, 0, false},          // diagonal that misses
    };
    for (const Case& c : cases) {
        EXPECT_EQ(box.SegmentTouches(MakeSegment(c.start, c.end), c.margin), c.touches)
            << c.start.x << "," << c.start.y << "," << c.start.z << " -> " << c.end.x << ","
            << c.end.y << "," << c.end.z << " margin " << c.margin;
    }
}

TEST(ClsExtentsTest, RecordKeepsFileOrderNotMemberOrder) {
    ClsExtents box;
    box.XMin = 1;
    box.YMin = 2;
    box.ZMin = 3;
    box.XMax = 4;
    box.YMax = 5;
    box.ZMax = 6;
    RecordWriter w;
    box.save(w);
    ASSERT_EQ(w.Size(), 24);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(SingleAt(w.Data(), 4 * i), float(i + 1)) << i;

    RecordReader r(w.Data());
    ClsExtents back;
    back.Load(r);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_TRUE(Vec3Equal(back.MinCorner(), {1, 2, 3}));
    EXPECT_TRUE(Vec3Equal(back.MaxCorner(), {4, 5, 6}));

    // Twenty bytes hold five of the six values, so the last read runs out. FAIL is needed because
    // a Load that returned quietly would otherwise pass.
    RecordReader shortRecord(w.Data().left(20));
    try {
        back.Load(shortRecord);
        FAIL() << "a short record must raise";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.Number(), 62);
    }
}


// The markings printed on the cloth: which game gets which, their sizes on
// a full-size table, the D's joined ribbon, the spot squares, rebuilding,
// the lists' capacity and drawing them.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/cls_camera.h"
#include "physics/physics_world.h"
#include "platform/gfx/render_states.h"
#include "platform/system/program_error.h"
#include "render/render_fixture.h"
#include "render/table_markings.h"
#include "rules/referee_state.h"

namespace render_test {
namespace {

constexpr int32_t kShortSnooker = 1, kFullSnooker = 2, kPool = 4, kNineBall = 5;
constexpr float kMarkWidth = 0.005f;

Vec3 At(const TexVertex& v) { return Vec3{v.x, v.y, v.z}; }
float Dist2D(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.y - b.y); }

class TableMarkingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallWorld(&world);
        InstallReferee(&referee);
        // A 3.66 m table along x, foot at the left, turned by angle about z.
        SetTable(0);
    }
    void TearDown() override {
        InstallReferee(nullptr);
        InstallWorld(nullptr);
    }

    void SetTable(float angle) {
        TableFrame& frame = inPlay.TableFrame;
        frame.TableAxis = Vec3{std::cos(angle), std::sin(angle), 0};
        frame.SideAxis = Vec3Normalize(Vec3Cross(frame.TableAxis, Vec3{0, 0, 1}));
        frame.FootPoint = Vec3Scale(frame.TableAxis, -1.83f);
        frame.HeadPoint = Vec3Scale(frame.TableAxis, 1.83f);
        frame.TableLength = 3.66f;
    }
    // The game in play with its reds and colours, each colour on a spot of its own.
    void Game(int32_t type, int16_t reds) {
        referee.CurrentGame.GameType = type;
        referee.NumReds = reds;
        table.NumBalls = static_cast<int16_t>(type == kPool ? 16 : type == kNineBall ? 10 : reds + 7);
        for (int i = 1; i <= table.NumBalls; ++i) table.Ball(i).Spot = Vec3{0.1f * float(i), 0.3f, 0.03f};
    }

    PhysicsWorld world;
    TableInPlay& inPlay = world.inPlay;
    TableState& table = world.table;
    RefereeState referee;
    TableMarks marks;
};

TEST_F(TableMarkingsTest, EachGameGetsItsMarkings) {
    struct Case {
        int32_t inPlay;
        int16_t reds;
        int32_t asked;
        int marks, thin;
    };
    for (const Case& c : {Case{kFullSnooker, 15, kFullSnooker, 282, 94}, Case{kShortSnooker, 10, kShortSnooker, 282, 94},
                          Case{kPool, 0, kPool, 6, 2}, Case{kNineBall, 0, kNineBall, 6, 2},
                          // Snooker asked for while pool is in play, and the other way round.
                          Case{kPool, 0, kFullSnooker, 6, 2}, Case{kFullSnooker, 15, kPool, 6, 2}}) {
        SCOPED_TRACE(testing::Message() << c.inPlay << " asked " << c.asked);
        Game(c.inPlay, c.reds);
        MakeTableMarks(marks, c.asked, kMarkWidth);
        EXPECT_EQ(marks.Marks, c.marks);
        EXPECT_EQ(marks.Thinmarks, c.thin);
        for (int i = 0; i < marks.Marks; ++i) {
            EXPECT_FLOAT_EQ(marks.MarkVerts[size_t(i)].z, 0.001f);
            EXPECT_EQ(static_cast<uint32_t>(marks.MarkVerts[size_t(i)].colour), 0xFFFFFFFFu);
        }
    }
}

TEST_F(TableMarkingsTest, RebuildingGivesTheSameLists) {
    Game(kFullSnooker, 15);
    MakeTableMarks(marks, kFullSnooker, kMarkWidth);
    const TableMarks first = marks;
    MakeTableMarks(marks, kFullSnooker, kMarkWidth);
    EXPECT_EQ(marks.Marks, first.Marks);
    EXPECT_EQ(marks.Thinmarks, first.Thinmarks);
    EXPECT_EQ(std::memcmp(&marks.MarkVerts, &first.MarkVerts, sizeof marks.MarkVerts), 0);
}

TEST_F(TableMarkingsTest, BaulkLineAndDOnAFullSizeTable) {
    for (float angle : {0.0f, 0.6f}) {
        SCOPED_TRACE(angle);
        SetTable(angle);
        Game(kFullSnooker, 15);
        MakeTableMarks(marks, kFullSnooker, kMarkWidth);
        const TableFrame& frame = inPlay.TableFrame;
        const auto fromFoot = [&](const Vec3& p) { return Vec3Dot(Vec3Sub(p, frame.FootPoint), frame.TableAxis); };

        // The baulk line: 0.74 m from the foot, 0.26 L to each side of the middle.
        const Vec3 p = At(marks.ThinMarkVerts[0]), q = At(marks.ThinMarkVerts[1]);
        EXPECT_NEAR(fromFoot(p), 0.74f, 1e-5f);
        EXPECT_NEAR(fromFoot(q), 0.74f, 1e-5f);
        EXPECT_NEAR(Dist2D(p, q), 0.52f * 3.66f, 1e-5f);
        const Vec3 B = Vec3Lerp(p, q, 0.5f);

        // The D: 41 points 0.29 m from the middle of the baulk line, on the
        // foot side, from one end of the diameter to the other.
        const int first = 2 + 2 * 6;
        for (int i = first; i < marks.Thinmarks; ++i) {
            const Vec3 d = At(marks.ThinMarkVerts[size_t(i)]);
            EXPECT_NEAR(Dist2D(d, B), 0.29f, 1e-5f) << i;
            EXPECT_LE(fromFoot(d), 0.74f + 1e-5f) << i;
        }
        EXPECT_NEAR(Dist2D(At(marks.ThinMarkVerts[size_t(first)]), p), 0.26f * 3.66f - 0.29f, 1e-5f);
        EXPECT_NEAR(Dist2D(At(marks.ThinMarkVerts[size_t(marks.Thinmarks - 1)]), q), 0.26f * 3.66f - 0.29f, 1e-5f);
    }
}

TEST_F(TableMarkingsTest, TheDsSegmentsJoinWithoutGaps) {
    Game(kFullSnooker, 15);
    MakeTableMarks(marks, kFullSnooker, kMarkWidth);
    const int firstD = 6 + 6 * 6;
    for (int s = 1; s < 40; ++s) {
        const size_t o = size_t(firstD + 6 * s);
        // A and B of a segment are C and D of the one before.
        EXPECT_EQ(std::memcmp(&marks.MarkVerts[o], &marks.MarkVerts[o - 1], sizeof(float) * 3), 0) << s;
        EXPECT_EQ(std::memcmp(&marks.MarkVerts[o + 1], &marks.MarkVerts[o - 2], sizeof(float) * 3), 0) << s;
        // The ribbon keeps its width.
        EXPECT_NEAR(Dist2D(At(marks.MarkVerts[o + 2]), At(marks.MarkVerts[o + 4])), kMarkWidth, 1e-6f);
    }
}

TEST_F(TableMarkingsTest, SpotMarksAreSquaresAlongTheWorldAxes) {
    SetTable(0.6f);
    Game(kFullSnooker, 15);
    MakeTableMarks(marks, kFullSnooker, kMarkWidth);
    for (int ball = 17; ball <= 22; ++ball) {
        const Vec3 S = table.Ball(ball).Spot;
        const size_t o = size_t(6 + 6 * (ball - 17));
        for (size_t k = o; k < o + 6; ++k) {
            EXPECT_NEAR(std::abs(marks.MarkVerts[k].x - S.x), 0.015f, 1e-6f);
            EXPECT_NEAR(std::abs(marks.MarkVerts[k].y - S.y), 0.015f, 1e-6f);
        }
        // The line of no length on the spot.
        const size_t t = size_t(2 + 2 * (ball - 17));
        EXPECT_EQ(marks.ThinMarkVerts[t].x, S.x);
        EXPECT_EQ(marks.ThinMarkVerts[t + 1].y, S.y);
    }
}

TEST_F(TableMarkingsTest, AppendingPastTheListsFails) {
    const std::array<Vec2, 4> uvs{};
    for (int i = 0; i < 66; ++i) AddMarkLine(marks, {0, 0, 0}, {1, 0, 0}, uvs, kMarkWidth, {0, 0, 1}, false);
    EXPECT_EQ(marks.Marks, 396);
    EXPECT_THROW(AddMarkLine(marks, {0, 0, 0}, {1, 0, 0}, uvs, kMarkWidth, {0, 0, 1}, false), ProgramError);
    for (int i = 0; i < 100; ++i) AddThinMarks(marks, {0, 0, 0}, {1, 0, 0}, uvs);
    EXPECT_THROW(AddThinMarks(marks, {0, 0, 0}, {1, 0, 0}, uvs), ProgramError);
}

class DrawTableMarksTest : public RenderTest {};

TEST_F(DrawTableMarksTest, RibbonsThenLinesWithTheirPlanesShifted) {
    TableMarks marks;
    const std::array<Vec2, 4> uvs{};
    AddMarkLine(marks, {0, 0, 0}, {1, 0, 0}, uvs, kMarkWidth, {0, 0, 1}, false);
    AddThinMarks(marks, {0, 0, 0}, {1, 0, 0}, uvs);
    for (bool empty : {false, true}) {
        SCOPED_TRACE(empty);
        if (empty) marks.Marks = marks.Thinmarks = 0;
        ClsCamera cam;
        cam.Setup({0, -2, 1}, {0, 0, 0}, {0, 0, 1}, 0.1f, 10, 0.8f, 1, 3);
        Log().calls.clear();
        DrawTableMarks(*engine, marks, cam);
        QStringList expected{"SetTransform 2", "SetTransform 3", "SetTransform 2", "SetTransform 3"};
        if (!empty) {
            expected.insert(0, QStringLiteral("DrawPrimitiveUP 4 2 24"));
            expected.insert(3, QStringLiteral("DrawPrimitiveUP 2 1 24"));
        }
        EXPECT_EQ(Log().calls, expected);
        EXPECT_FLOAT_EQ(cam.near, 0.1f);
        EXPECT_FLOAT_EQ(cam.far, 10);
    }
}

}  // namespace
}  // namespace render_test

#include <QWidget>
#include <gtest/gtest.h>

#include <bit>
#include <random>

#include "foundation/log.h"
#include "foundation/profiler.h"
#include "foundation/vector_math.h"
#include "foundation/window_services.h"
#include "platform/system/program_error.h"
#include "support/test_folders.h"
#include "support/recording_window.h"

namespace {

bool SameBits(const Vec3& a, const Vec3& b) {
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
           std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
           std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
}

void ExpectVecNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-6f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Reports go to the error window of a fresh log.
class VectorMathTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetWindowServices(&window);
        ResetLogForTests();
        ResetProfilerForTests();
    }
    void TearDown() override {
        ResetProfilerForTests();
        ResetLogForTests();
        SetWindowServices(nullptr);
    }
    static bool ErrorWindowShown() { return ErrorFormWindow() && ErrorFormWindow()->isVisible(); }

    TestFolders folders;
    RecordingWindow window;
};

// ------------------------------------------------------------ text form

TEST(VectorTextTest, WorkedExamples) {
    Vec3 zero{0, 0, 0};
    EXPECT_EQ(Vec3ToText(zero), QStringLiteral("0|0|1"));
    EXPECT_TRUE(SameBits(zero, Vec3{0, 0, 0.000001f}));

    // x is floored away from zero; z, whose Single lies just below 0.0301,
    // lands on the grid value because of the +1.
    Vec3 v{-0.0000004f, 0.5f, 0.0301f};
    EXPECT_EQ(Vec3ToText(v), QStringLiteral("-1|500000|30100"));
    EXPECT_TRUE(SameBits(v, Vec3{-0.000001f, 0.5f, 0.0301f}));

    Vec2 w{0.25f, -0.5f};
    EXPECT_EQ(Vec2ToText(w), QStringLiteral("2500000|-5000000"));
    EXPECT_EQ(w.x, 0.25f);
    EXPECT_EQ(w.y, -0.5f);

    EXPECT_TRUE(SameBits(Vec3FromText(QStringLiteral("1500000|-250000|0")), Vec3{1.5f, -0.25f, 0}));
    const Vec2 r = Vec2FromText(QStringLiteral("2500000|-5000000"));
    EXPECT_EQ(r.x, 0.25f);
    EXPECT_EQ(r.y, -0.5f);
}

TEST(VectorTextTest, WrongPartCountsGiveZeroAndNonNumbersReadAsZero) {
    for (const char* text : {"1|2", "1|2|3|4", "", "1000000"})
        EXPECT_TRUE(SameBits(Vec3FromText(QString::fromLatin1(text)), Vec3{0, 0, 0})) << text;
    for (const char* text : {"1", "1|2|3", ""}) {
        const Vec2 r = Vec2FromText(QString::fromLatin1(text));
        EXPECT_EQ(r.x, 0);
        EXPECT_EQ(r.y, 0);
    }
    // Each part's leading number counts; a part without one is 0.
    EXPECT_TRUE(SameBits(Vec3FromText(QStringLiteral("abc|2000000x|")), Vec3{0, 2, 0}));
    EXPECT_TRUE(SameBits(Vec3FromText(QStringLiteral("1E+07|-2.5E+07|1.5")), Vec3{10, -25, 0.0000015f}));
}

TEST(VectorTextTest, TheCutVectorIsExactlyWhatTheReceiverDecodes) {
    std::mt19937 g(42);
    std::uniform_real_distribution<float> position(-9.99f, 9.99f);
    std::uniform_real_distribution<float> small(-0.001f, 0.001f);
    for (int i = 0; i < 5000; ++i) {
        Vec3 v = i % 2 ? Vec3{position(g), position(g), position(g)} : Vec3{small(g), small(g), small(g)};
        const Vec3 before = v;
        const QString text = Vec3ToText(v);
        ASSERT_TRUE(SameBits(Vec3FromText(text), v)) << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1Char('E'))) << text.toStdString();
        // z is never lowered.
        EXPECT_GE(v.z, before.z) << text.toStdString();

        Vec2 w{position(g) / 10, position(g) / 10};
        const QString text2 = Vec2ToText(w);
        const Vec2 back = Vec2FromText(text2);
        ASSERT_EQ(std::bit_cast<uint32_t>(back.x), std::bit_cast<uint32_t>(w.x)) << text2.toStdString();
        ASSERT_EQ(std::bit_cast<uint32_t>(back.y), std::bit_cast<uint32_t>(w.y)) << text2.toStdString();
    }
}

TEST(VectorTextTest, LargeValuesUseTheExponentFormAndBothEndsAgree) {
    Vec3 v{12.3456789f, -10.0f, 9.9999995f};
    const QString text = Vec3ToText(v);
    EXPECT_EQ(text, QStringLiteral("1.234568E+07|-1E+07|1E+07"));
    // The sender continues from the seven digits the receiver reads.
    EXPECT_TRUE(SameBits(Vec3FromText(text), v));
    EXPECT_EQ(v.x, 12.34568f);

    Vec2 w{1.2345678f, 0.5f};
    EXPECT_EQ(Vec2ToText(w), QStringLiteral("1.234568E+07|5000000"));
    EXPECT_EQ(w.x, 1.234568f);
}

TEST(VectorTextTest, ValuesBeyondASingleAreOverflows) {
    Vec3 v{1e38f, 0, 0};
    try {
        Vec3ToText(v);
        ADD_FAILURE() << "no overflow";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.Number(), 6);
    }
    EXPECT_THROW(Vec3FromText(QStringLiteral("1E+50|0|0")), ProgramError);
}

// ------------------------------------------------------------ operations

TEST(VectorOpsTest, BasicOperations) {
    EXPECT_TRUE(SameBits(Vec3Cross({1, 0, 0}, {0, 1, 0}), Vec3{0, 0, 1}));
    EXPECT_TRUE(SameBits(Vec3Cross({0, 1, 0}, {1, 0, 0}), Vec3{0, 0, -1}));
    EXPECT_EQ(Vec3Dist({1, 2, 3}, {3, 5, 9}), 7);
    EXPECT_EQ(Vec3DistSq({1, 2, 3}, {3, 5, 9}), 49);
    EXPECT_TRUE(SameBits(Vec3Lerp({0, 0, 0}, {2, 2, 2}, -0.5f), Vec3{-1, -1, -1}));  // not clamped
    EXPECT_TRUE(SameBits(Vec3Normalize({0, 0, 0}), Vec3{0, 0, 0}));
    Matrix m;
    D3DXMatrixTranslation(m, 1, 2, 3);
    m.m44 = 2;  // the transform divides by w
    EXPECT_TRUE(SameBits(Vec3Transform({1, 1, 1}, m), Vec3{1, 1.5f, 2}));
    EXPECT_TRUE(Vec3Equal({1, 2, 3}, {1, 2, 3}));
    EXPECT_FALSE(Vec3IsEqual({1, 2, 3}, {1, 2, 3.0000002f}));
    EXPECT_EQ(Vec2Cross({2, 0, 5}, {0, 3, -7}), 6);
    EXPECT_EQ(Vec2Dist({0, 0}, {3, 4}), 5);
}

TEST(VectorOpsTest, LinesAndSegments) {
    const Segment xAxis = MakeSegment({1, 0, 0}, {3, 0, 0});
    Vec3 foot;
    EXPECT_FLOAT_EQ(DistToLine({7, 4, 3}, xAxis, foot), 5);
    EXPECT_TRUE(SameBits(foot, Vec3{7, 0, 0}));  // not clamped to the segment
    EXPECT_TRUE(SameBits(ClosestPointOnLine(xAxis, {-2, 1, 1}), Vec3{-2, 0, 0}));

    struct Within {
        Vec3 point;
        bool within;
    };
    for (const Within& c : {Within{{2, 1, 0}, true},     // beside the middle
                            Within{{1, 1, 0}, true},     // level with the start
                            Within{{3, 0, 2}, true},     // level with the end
                            Within{{0.5f, 1, 0}, false}, // before the start
                            Within{{4, 1, 1}, false}})   // beyond the end
        EXPECT_EQ(ProjectsWithinSegment(c.point, xAxis), c.within) << c.point.x;
}

TEST(VectorOpsTest, ClosestPointBetweenLines) {
    bool parallel = true;
    // The x axis and a line along y at x = 2, z = 1: nearest at (2, 0, 0).
    Vec3 p = ClosestPointBetweenLines(MakeSegment({0, 0, 0}, {1, 0, 0}), MakeSegment({2, 5, 1}, {2, 6, 1}), parallel);
    EXPECT_FALSE(parallel);
    ExpectVecNear(p, {2, 0, 0});

    p = ClosestPointBetweenLines(MakeSegment({1, 2, 3}, {2, 2, 3}), MakeSegment({0, 0, 0}, {5, 0, 0}), parallel);
    EXPECT_TRUE(parallel);
    EXPECT_TRUE(SameBits(p, Vec3{1, 2, 3}));

    // Short direction vectors count as parallel too: the threshold is absolute.
    p = ClosestPointBetweenLines(MakeSegment({1, 2, 3}, {1.05f, 2, 3}), MakeSegment({0, 0, 0}, {0, 0.05f, 0}),
                                 parallel);
    EXPECT_TRUE(parallel);
    EXPECT_TRUE(SameBits(p, Vec3{1, 2, 3}));
}

TEST_F(VectorMathTest, Planes) {
    const Plane z1{0, 0, 1, -1};
    EXPECT_TRUE(SameBits(ProjectOntoPlane({3, 4, 5}, z1), Vec3{3, 4, 1}));
    EXPECT_TRUE(SameBits(SegmentPlaneIntersect(MakeSegment({0, 0, 3}, {1, 1, 2}), z1), Vec3{2, 2, 1}));
    EXPECT_TRUE(SameBits(SegmentPlaneIntersect(MakeSegment({5, 5, 3}, {6, 7, 3}), z1), Vec3{0, 0, 0}));

    EXPECT_TRUE(SameBits(CheckPlaneNormal({0, 0, 2}), Vec3{0, 0, 2}));  // long passes silently
    EXPECT_EQ(ErrorFormText(), QString());
    EXPECT_TRUE(SameBits(CheckPlaneNormal({0, 0.5f, 0.5f}), Vec3{0, 0.5f, 0.5f}));
    EXPECT_EQ(ErrorFormText(), QStringLiteral("Plane normal not\r\n"));
    EXPECT_FALSE(ErrorWindowShown());
}

// ------------------------------------------------------------ sphere probe

TEST_F(VectorMathTest, SphereProbeFindsWhereTheLineEntersTheSphere) {
    const Vec3 centre{1, 0, 0};
    struct Case {
        Segment ray;
        bool hits;
        Vec3 hit;
    };
    const Case cases[] = {
        {{{-5, 0, 0}, {-4, 0, 0}}, true, {-1, 0, 0}},   // from outside, towards it
        {{{1, 5, 0}, {1, 4.5f, 0}}, true, {1, 2, 0}},   // the length of the ray does not matter
        {{{0, 0, 0}, {3, 0, 0}}, true, {-1, 0, 0}},     // starts inside: the entry lies behind
        {{{5, 0, 0}, {6, 0, 0}}, false, {}},            // the sphere lies behind the start
        {{{-5, 3, 0}, {-4, 3, 0}}, false, {}},          // passes beside it
    };
    for (const Case& c : cases) {
        Vec3 hit{9, 9, 9};
        EXPECT_EQ(SphereProbe(centre, 2, c.ray, hit), c.hits) << c.ray.start.x << "," << c.ray.start.y;
        ExpectVecNear(hit, c.hits ? c.hit : Vec3{9, 9, 9});
    }
    // Every exit of a completed probe closes its profile section.
    EXPECT_EQ(ProfileRecord(ProfileId::SphereProbe).calls, 5);
    EXPECT_EQ(ProfileRecord(ProfileId::SphereProbe).start, 0);
    EXPECT_EQ(ErrorFormText(), QString());
}

TEST_F(VectorMathTest, SphereProbeReportsDegenerateRays) {
    // The profiler times its sections, so that an open one shows.
    SetProfiling(true);
    Vec3 hit{9, 9, 9};
    // A ray starting at the centre: reported quietly.
    EXPECT_FALSE(SphereProbe({1, 1, 1}, 2, MakeSegment({1, 1, 1}, {2, 1, 1}), hit));
    EXPECT_EQ(ErrorFormText(), QStringLiteral("Spherephobe error 1\r\n"));
    EXPECT_FALSE(ErrorWindowShown());
    // The error exits leave the section open (the next start repairs it).
    EXPECT_NE(ProfileRecord(ProfileId::SphereProbe).start, 0);

    // A ray without direction: reported with the error window shown.
    EXPECT_FALSE(SphereProbe({0, 0, 0}, 2, MakeSegment({5, 0, 0}, {5, 0, 0}), hit));
    EXPECT_EQ(ErrorFormText(), QStringLiteral("Spherephobe error 1\r\nSpherephobe error 3\r\n"));
    EXPECT_TRUE(ErrorWindowShown());
    EXPECT_EQ(ProfileRecord(ProfileId::SphereProbe).overlaps, 1);

    // Arithmetic that overflows a Single.
    EXPECT_FALSE(SphereProbe({0, 0, 0}, 1, MakeSegment({3e38f, 0, 0}, {-3e38f, 0, 0}), hit));
    EXPECT_TRUE(ErrorFormText().endsWith(
        QStringLiteral("Sphere probe error - view may have degenerated - try 'layout','reset'\r\n")));
    ExpectVecNear(hit, {9, 9, 9}, 0);
    SetProfiling(false);
}

}  // namespace

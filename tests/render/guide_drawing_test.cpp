/*
 * Queues guides and the cue's shadow as fat lines in plain memory, then checks how many there are
 * and their alpha, colour and position. A test lays guides with Lay or poses the cue, calls
 * QueueGuides or QueueCueShadow, and reads the result from the engine's vertex count and the
 * shared TexVerts array. The balls, colours and cue pose are not passed to QueueGuides, so they
 * have to be set in the context before the call. A test that queues several times sets the count
 * back to 0 first, so that Lines and the alpha readers see the current case alone.
 */
#include <gtest/gtest.h>

#include "engine/cls_d3d_engine.h"
#include "engine/vertex_arrays.h"
#include "physics/guide_state.h"
#include "render/guide_drawing.h"
#include "context/game_context.h"

namespace {

constexpr float kGuideBallR = 0.03f;

// Guides queued on an engine without a device: the fat-line queue is
// plain memory.
class GuideDrawing : public ::testing::Test {
protected:
    // Ball 1 is the struck ball, so a guide laid for ball 2 is an object ball's. Ball 2's colour
    // is pure red, which the fading test looks for in the vertices. A butt height of 0.15 is the
    // rest height, at which the struck ball's guide keeps its full length.
    GuideDrawing() {
        ctx.physics.BallRadius = kGuideBallR;
        ctx.physics.SelectedCueBall = 1;
        ctx.table.NumBalls = 3;
        for (int i = 1; i <= 3; ++i) ctx.table.Ball(i).Colour = static_cast<int16_t>(i);
        ctx.ballColours[1] = static_cast<int32_t>(0xFFFFFFFFu);
        ctx.ballColours[2] = static_cast<int32_t>(0xFFFF0000u);
        ctx.cuePose.Butt = {0, 0, 0.15f};
        options.Level = 3;
        options.CueBallPath = true;
    }

    // A visible guide of count points along x, every point at height z.
    GuideRecord& Lay(int ball, int count, float z = 0.001f) {
        // A guide of count points gives count - 1 segments: 50 points make 49. The reference is
        // handed back so that a test can overwrite the length or single points before queueing.
        GuideRecord& g = Guide(ball);
        g.Visible = true;
        g.Length = 0.1f * count;
        g.MaxCount = static_cast<int16_t>(count);
        for (int k = 0; k < count; ++k) g.Points[static_cast<size_t>(k)] = {0.05f * k, 0, z};
        return g;
    }
    // Fat lines queued (six vertices each).
    int Lines() const { return engine.FatLineVertexCount / 6; }
    // The start and end alpha of fat line k.
    int StartAlpha(int k) const { return static_cast<int>(static_cast<uint32_t>(TexVerts[static_cast<size_t>(6 * k)].colour) >> 24); }
    // Vertices 0 and 1 of the six are the two start corners, and vertex 2 belongs to the far end.
    // The colour is made unsigned before the shift because an alpha of 128 or more sets the sign
    // bit, and 255 would otherwise come out as -1.
    int EndAlpha(int k) const { return static_cast<int>(static_cast<uint32_t>(TexVerts[static_cast<size_t>(6 * k + 2)].colour) >> 24); }

    GameContext ctx;
    ClsD3dEngine engine;
    TrajectoryOptions options;
};

}  // namespace

TEST_F(GuideDrawing, TheStruckBallsGuideShortensAsTheButtLeavesItsRestHeight) {
    // Both 0.40 and -0.10 lie 0.25 from the rest height, so the shortening depends on the distance
    // and not on the direction: 49 segments become 39. The last case has the same raised butt but
    // keeps all 49 because ClubBothHumanLocal is set.
    struct Case {
        float butt;
        bool clubHotSeat;
        int segments;
    } cases[] = {{0.15f, false, 49}, {0.40f, false, 39}, {-0.10f, false, 39}, {0.40f, true, 49}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.butt);
        engine.FatLineVertexCount = 0;
        Lay(1, 50);
        ctx.cuePose.Butt.z = c.butt;
        options.ClubBothHumanLocal = c.clubHotSeat;
        QueueGuides(engine, options);
        EXPECT_EQ(Lines(), c.segments);  // on the cloth: no jump shadow
    }
}

TEST_F(GuideDrawing, GuidesWithNothingToShowQueueNothing) {
    // Each of the first three cases has one reason to show nothing. The last has drawable guides
    // for both balls, so its count tells whether just the cue ball's was dropped: 10 points give 9
    // segments, queued twice, which is 18 lines.
    struct Case {
        const char* name;
        int points;
        float length;
        int16_t level;
        bool cueBallPath;
    } cases[] = {
        {"one point", 1, 0.1f, 3, true},
        {"length 0", 10, 0, 3, true},
        {"level 5", 10, 0.1f, 5, true},
        {"cue ball path unticked", 10, 0.1f, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.FatLineVertexCount = 0;
        // Lay sets a length of its own, so the case's length has to be written afterwards.
        Lay(1, c.points).Length = c.length;
        Lay(2, c.points).Length = c.length;
        options.Level = c.level;
        options.CueBallPath = c.cueBallPath;
        QueueGuides(engine, options);
        // Without the cue ball's path only the object ball's guide shows.
        EXPECT_EQ(Lines(), c.cueBallPath || c.points < 2 ? 0 : 2 * (c.points - 1));
    }
}

TEST_F(GuideDrawing, AnObjectBallsGuideIsQueuedTwiceFadingFromNearTheBallsFront) {
    GuideRecord& g = Lay(2, 2);
    // The second point is 0.5 m away in the direction (0.6, 0.8), which gives the factors used for
    // the ribbon's start below. With R at 0.03 the start lies 0.021 m along, at (0.0126, 0.0168).
    g.Points[1] = {0.3f, 0.4f, 0.001f};
    QueueGuides(engine, options);
    ASSERT_EQ(Lines(), 2);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(StartAlpha(k), 255);  // 180 + 180 / n, held at 255
        EXPECT_EQ(EndAlpha(k), 180);
        EXPECT_EQ(static_cast<uint32_t>(TexVerts[static_cast<size_t>(6 * k)].colour) & 0xFFFFFFu, 0xFF0000u);
    }
    // The ribbon starts 0.7 R along the guide, between its two start corners.
    const TexVertex& b1 = TexVerts[0];
    const TexVertex& b2 = TexVerts[1];
    EXPECT_NEAR((b1.x + b2.x) / 2, 0.6f * 0.7f * kGuideBallR, 1e-6);
    EXPECT_NEAR((b1.y + b2.y) / 2, 0.8f * 0.7f * kGuideBallR, 1e-6);
}

TEST_F(GuideDrawing, AGuideFadesAlongItsLength) {
    Lay(2, 5);
    QueueGuides(engine, options);
    ASSERT_EQ(Lines(), 8);
    const int starts[] = {216, 180, 144, 108};  // 180 - (d - 1) / n x 180
    // The ends fall by about 25.7 a segment, against 36 for the starts. Four segments queued twice
    // make the 8 lines; the loop reads the first four.
    const int ends[] = {180, 154, 129, 103};
    for (int d = 0; d < 4; ++d) {
        EXPECT_EQ(StartAlpha(d), starts[d]) << d;
        EXPECT_EQ(EndAlpha(d), ends[d]) << d;
    }
}

TEST_F(GuideDrawing, AJumpShotShadowsOnlyTheAirbornePart) {
    GuideRecord& g = Lay(1, 5);
    g.Points[2].z = 0.05f;  // the ball leaves the cloth between points 1 and 3
    QueueGuides(engine, options);
    // The struck ball's guide is queued once, giving 4 lines. The two segments that touch raised
    // point 2 add a shadow each, and the shadows come first in the queue.
    ASSERT_EQ(Lines(), 2 + 4);
    for (int k = 0; k < 2; ++k) {
        // Black with alpha 0x30, which is 48. The shadow stays at cloth height at every vertex
        // although the path above it rises to 0.05.
        EXPECT_EQ(static_cast<uint32_t>(TexVerts[static_cast<size_t>(6 * k)].colour), 0x30000000u);
        for (int v = 0; v < 6; ++v) EXPECT_FLOAT_EQ(TexVerts[static_cast<size_t>(6 * k + v)].z, 0.001f);
    }
}

TEST_F(GuideDrawing, TheCueShadowFadesWithHeightAndIsGoneAtAQuarterMetre) {
    CuePose& cue = ctx.cuePose;
    cue.CueVisible = true;
    cue.TipRadius = 0.006f;
    cue.Tip = {0, 0, 0.02f};
    cue.Butt = {1, 0, 0.25f};
    cue.CueFade = 1;
    QueueCueShadow(engine);
    ASSERT_EQ(Lines(), 6);  // a cap and a body in each of three widths
    // The width grows with the tip's height: 0.012 x 1.04 = 0.01248. The three layers are 0.8, 1
    // and 1.2 times that.
    const float w = 2 * 0.006f * (2 * 0.02f + 1);
    for (int layer = 0; layer < 3; ++layer) {
        const float f = 0.8f + 0.2f * layer;
        const int cap = 2 * layer, body = cap + 1;
        EXPECT_EQ(StartAlpha(cap), 39);  // (0.5 - 0.04) x 255 / 3
        // The butt at 0.25 gives 0.5 - 2 x 0.25 = 0, so the body fades out completely at that end.
        EXPECT_EQ(EndAlpha(body), 0);
        const TexVertex& b1 = TexVerts[static_cast<size_t>(6 * body)];
        const TexVertex& b2 = TexVerts[static_cast<size_t>(6 * body + 1)];
        // The cue lies along x, so the gap between the two start corners in y is the whole width.
        EXPECT_NEAR(std::abs(b1.y - b2.y), w * f, 1e-6);
        EXPECT_FLOAT_EQ(b1.z, 0.001f);
    }

    // A fade of 0.5 halves 39.1 to 19.55, which rounds to 20. A negative fade counts as 0 and is
    // also corrected in the cue pose itself, which the check on CueFade covers.
    struct Case {
        float fade;
        int alpha;
    } cases[] = {{-1, 0}, {0.5f, 20}};
    for (const Case& c : cases) {
        engine.FatLineVertexCount = 0;
        cue.CueFade = c.fade;
        QueueCueShadow(engine);
        EXPECT_EQ(StartAlpha(0), c.alpha);
        EXPECT_GE(cue.CueFade, 0);
    }
    engine.FatLineVertexCount = 0;
    cue.CueVisible = false;
    QueueCueShadow(engine);
    EXPECT_EQ(Lines(), 0);
}

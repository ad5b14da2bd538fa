/*
 * Checks the fading ribbons that rolling balls leave on the cloth. The fixture sets up three
 * resting balls, and Roll moves ball 2 and calls continuetrails once per step, which adds a pair
 * of vertices to that ball's ring in ctx.trails. The tests then read the ring directly, or let
 * BufferTrails draw it and compare the recorded draws with it. The ring keeps its content between
 * calls, so a case that counts from zero has to call ResetTrails first.
 */
#include <gtest/gtest.h>

#include <QtEndian>
#include <cmath>
#include <cstring>

#include "foundation/log.h"
#include "platform/gfx/render_states.h"
#include "render/ball_trails.h"
#include "render_fixture.h"
#include "context/game_context.h"

namespace {

constexpr float kRadius = 0.03f;

class BallTrails : public render_test::RenderTest {
protected:
    BallTrails() {
        ctx.physics.BallRadius = kRadius;
        ctx.table.NumBalls = 3;
        for (int i = 1; i <= 3; ++i) {
            BallRecord& b = ctx.table.Ball(i);
            b.Position = {0.1f * i, 0, kRadius};
            b.AtRest = true;
            b.Colour = static_cast<int16_t>(i);
        }
        // The three colour bytes all differ, so swapped channels would show. The alpha of FF
        // differs from the trail's own.
        ctx.ballColours[2] = static_cast<int32_t>(0xFF123456u);
        ResetTrails();
    }

    // Ball 2 rolls along x by dx per section.
    void Roll(int sections, float dx = 0.01f) {
        // The ball moves before the section is added, so each section lies at the new position:
        // Roll(1) puts it at x = 0.21. The ball stays in motion afterwards.
        BallRecord& b = ctx.table.Ball(2);
        b.AtRest = false;
        b.Velocity = {dx, 0, 0};
        for (int s = 0; s < sections; ++s) {
            b.Position.x += dx;
            continuetrails();
        }
    }
    // The cast to unsigned comes before the shift, as a signed colour with alpha 128 or more would
    // shift down to a negative number.
    static int Alpha(const TexVertex& v) { return static_cast<int>(static_cast<uint32_t>(v.colour) >> 24); }
    const TrailRecord& Trail(int ball) { return ctx.trails[static_cast<size_t>(ball)]; }

    GameContext ctx;
};

}  // namespace

TEST_F(BallTrails, ASectionLiesOnTheClothEitherSideOfThePathInTheBallsColour) {
    Roll(1);
    const TrailRecord& t = Trail(2);
    EXPECT_EQ(t.NextSection, 1);
    const Vec3 p = ctx.table.Ball(2).Position;
    // Moving along +x, the side vector is unit(v) x (0, 0, 1) = (0, -1, 0), a third of the radius.
    const TexVertex& right = t.vertices[1];
    // Section s owns vertices 2s and 2s + 1, the left edge first.
    const TexVertex& left = t.vertices[0];
    EXPECT_FLOAT_EQ(right.y, -kRadius / 3);
    EXPECT_FLOAT_EQ(left.y, kRadius / 3);
    EXPECT_FLOAT_EQ(right.x, p.x);
    // The ball's centre less its radius is the cloth, so the ribbon lies 0.001 above it and not in
    // the same plane.
    EXPECT_FLOAT_EQ(right.z, p.z - kRadius + 0.001f);
    EXPECT_EQ(right.u, 1);
    EXPECT_EQ(left.u, 0);
    // The top byte 0x64 is 100, the alpha of the newest section, which replaces the FF of the
    // ball's colour.
    EXPECT_EQ(static_cast<uint32_t>(right.colour), 0x64123456u);
    // Balls at rest leave nothing.
    EXPECT_EQ(Trail(1).NextSection, 0);
    EXPECT_EQ(Trail(3).NextSection, 0);
}

TEST_F(BallTrails, TheRingHoldsFiftySectionsFadingFromTheNewest) {
    // NextSection is the count modulo 50: after 63 sections it is 13, and the 13 oldest have been
    // overwritten.
    struct Case {
        int sections;
        int next;
        bool wrapped;
    } cases[] = {{10, 10, false}, {50, 0, true}, {63, 13, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sections);
        ResetTrails();
        Roll(c.sections);
        const TrailRecord& t = Trail(2);
        EXPECT_EQ(t.NextSection, c.next);
        EXPECT_EQ(t.Wrapped, c.wrapped);
        // The ring size is added before the modulo so that next = 0 gives 49 and not -1. With 63
        // sections the newest is 12, and age 13 wraps to section 49. Alpha falls by 2 per step, so
        // the oldest of 50 still has 2.
        const int newest = (c.next + kTrailSections - 1) % kTrailSections;
        const int shown = std::min(c.sections, kTrailSections);
        for (int age = 0; age < shown; ++age) {
            const int s = (newest - age + kTrailSections) % kTrailSections;
            EXPECT_EQ(Alpha(t.vertices[static_cast<size_t>(2 * s)]), 100 - 2 * age) << s;
            EXPECT_EQ(Alpha(t.vertices[static_cast<size_t>(2 * s + 1)]), 100 - 2 * age) << s;
        }
    }
}

TEST_F(BallTrails, ABallWithNoHorizontalSpeedGivesANarrowRibbonNotNaN) {
    BallRecord& b = ctx.table.Ball(2);
    b.AtRest = false;
    // A purely vertical velocity has no sideways direction, so the side vector has zero length.
    // Both vertices must fall on the ball's own x and y, and a NaN would fail the comparison
    // because it equals nothing.
    b.Velocity = {0, 0, -0.01f};
    continuetrails();
    const TrailRecord& t = Trail(2);
    for (int v = 0; v < 2; ++v) {
        EXPECT_EQ(t.vertices[static_cast<size_t>(v)].x, b.Position.x);
        EXPECT_EQ(t.vertices[static_cast<size_t>(v)].y, b.Position.y);
    }
}

TEST_F(BallTrails, AColourOutsideTheTableIsReportedAndTheTrailsKeepWhatTheyHad) {
    Roll(3);
    // A copy, not a reference, since Trail returns the live record. Comparing all vertex bytes
    // also shows that the older sections were not faded before the error.
    const TrailRecord before = Trail(2);
    ctx.table.Ball(2).Colour = 15;
    continuetrails();
    EXPECT_EQ(Trail(2).NextSection, before.NextSection);
    EXPECT_EQ(std::memcmp(Trail(2).vertices.data(), before.vertices.data(), sizeof(before.vertices)), 0);
    EXPECT_TRUE(ErrorFormText().startsWith(QStringLiteral("Subscript out of range in continuetrails at ")));
}

TEST_F(BallTrails, StripsAreDrawnFromTheRingWithTheWrapJoined) {
    // A strip of n vertices has n - 2 triangles, so one section draws nothing and five give 10 - 2
    // = 8. After 60 sections the next is 10: vertices 0 to 19 give 18 triangles and 20 to 99 give
    // 78. At exactly 50 the strip leaves out the last pair, 98 - 2 = 96.
    struct Case {
        int sections;
        QStringList draws;  // strips as "first vertex: triangles"
    } cases[] = {
        {1, {}},
        {5, {"0: 8"}},
        {50, {"0: 96"}},
        {60, {"0: 18", "20: 78"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sections);
        ResetTrails();
        Roll(c.sections);
        // Comes before the log is cleared, so the one cull entry checked at the end, D3DCULL_CCW,
        // is from BufferTrails.
        engine->CullMode(D3DCULL_NONE);
        Log().calls.clear();
        Log().drawn.clear();
        BufferTrails(*engine);
        const TrailRecord& t = Trail(2);
        QStringList draws;
        const QStringList calls = Log().Matching(QStringLiteral("DrawPrimitiveUP"));
        for (size_t k = 0; k < Log().drawn.size(); ++k) {
            TexVertex first;
            std::memcpy(&first, Log().drawn[k].constData(), sizeof first);
            int index = -1;
            // Finds where in the ring the strip began by matching whole vertices. The lowest match
            // wins, and -1 means the data did not come from the ring.
            for (int v = 0; v <= 100 && index < 0; ++v)
                if (std::memcmp(&t.vertices[static_cast<size_t>(v)], &first, sizeof first) == 0) index = v;
            draws << QStringLiteral("%1: %2").arg(index).arg(calls[static_cast<qsizetype>(k)].section(' ', 2, 2));
            EXPECT_TRUE(calls[static_cast<qsizetype>(k)].startsWith(QStringLiteral("DrawPrimitiveUP 5 ")));
        }
        EXPECT_EQ(draws, c.draws);
        // Sections of a steady roll all differ in x, so equal values mean the last pair took over
        // section 0's place. That closes the gap between the two strips.
        if (t.Wrapped) {
            EXPECT_EQ(t.vertices[98].x, t.vertices[0].x);
            EXPECT_EQ(t.vertices[99].y, t.vertices[1].y);
        }
        EXPECT_EQ(Log().Matching(QStringLiteral("SetRenderState 22")), QStringList{QStringLiteral("SetRenderState 22 3")});
    }
}

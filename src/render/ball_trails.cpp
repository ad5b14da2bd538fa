/*
 * Keeps a ring of ribbon sections for each ball and draws it as triangle strips. Section k is the
 * vertex pair 2k and 2k + 1; NextSection is the slot written next, and Wrapped tells that every
 * slot has been filled once, so that the oldest sections lie from NextSection upwards. ResetTrails
 * has to set LastSection before continuetrails adds sections, since Extend wraps the ring there.
 * BufferTrails changes the ring too: once it has wrapped, drawing moves the last section.
 */
#include "render/ball_trails.h"

#include <cmath>

#include "engine/cls_d3d_engine.h"
#include "foundation/log.h"
#include "physics/ball_colours.h"
#include "physics/physics_params.h"
#include "physics/table_state.h"
#include "platform/gfx/render_states.h"
#include "platform/system/program_error.h"

namespace {

constexpr int kNewestAlpha = 100;
constexpr int kAlphaStep = 2;

int32_t WithAlpha(int32_t colour, int alpha) {
    return static_cast<int32_t>((static_cast<uint32_t>(colour) & 0xFFFFFFu) | (static_cast<uint32_t>(alpha) << 24));
}

// Half the ribbon's width across the ball's horizontal path; zero when the
// ball moves straight up or down.
Vec3 SideOf(const Vec3& velocity, float radius) {
    const float across = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y);
    // Guards the division below; both vertices of the section then fall on one point.
    if (across == 0) return {};
    // unit(velocity) x (0, 0, 1), made unit: (vy, -vx, 0) / |horizontal velocity|.
    const float s = radius / 3 / across;
    // With velocity (3, 4, 0) and radius 0.03, across is 5 and s is 0.002, giving (0.008, -0.006,
    // 0), which is 0.01 long.
    return {velocity.y * s, -velocity.x * s, 0};
}

void SetSection(TrailRecord& t, int k, int32_t colour) {
    t.vertices[static_cast<size_t>(2 * k)].colour = colour;
    t.vertices[static_cast<size_t>(2 * k + 1)].colour = colour;
}

void Extend(TrailRecord& t, const BallRecord& ball, int32_t base, float radius) {
    const int k = t.NextSection;
    const Vec3 side = SideOf(ball.Velocity, radius);
    const Vec3& p = ball.Position;
    const float z = p.z - radius + 0.001f;
    TexVertex& right = t.vertices[static_cast<size_t>(2 * k + 1)];
    TexVertex& left = t.vertices[static_cast<size_t>(2 * k)];
    right = {p.x + side.x, p.y + side.y, z, 0, 1, 0};
    left = {p.x - side.x, p.y - side.y, z, 0, 0, 0};

    int alpha = kNewestAlpha;
    // Every section is recoloured, as each has grown one older: slots k down to 0 first, then, in
    // a wrapped ring, the last slot down to k + 1. With 50 slots the oldest ends at 100 - 49 x 2 =
    // 2; two more slots would take the alpha below zero.
    for (int s = k; s >= 0; --s, alpha -= kAlphaStep) SetSection(t, s, WithAlpha(base, alpha));
    if (t.Wrapped)
        for (int s = t.LastSection; s > k; --s, alpha -= kAlphaStep) SetSection(t, s, WithAlpha(base, alpha));

    if (++t.NextSection > t.LastSection) {
        t.NextSection = 0;
        t.Wrapped = true;
    }
}

void DrawStrip(ClsD3dEngine& engine, const TrailRecord& t, int first, int triangles) {
    engine.Device().DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, triangles, &t.vertices[static_cast<size_t>(first)],
                                    sizeof(TexVertex));
}

}  // namespace

void ResetTrails() {
    TrailState& trails = Trails();
    for (int i = 1; i <= Table().NumBalls; ++i) {
        TrailRecord& t = trails.at(static_cast<size_t>(i));
        t.LastSection = kTrailSections - 1;
        t.vertices = {};
        t.Wrapped = false;
        t.NextSection = 0;
    }
}

void continuetrails() {
    try {
        TableState& table = Table();
        const BallColourTable& colours = BallColours();
        const float radius = Physics().BallRadius;
        for (int i = 1; i <= table.NumBalls; ++i) {
            const BallRecord& ball = table.Ball(i);
            if (ball.AtRest) continue;
            if (ball.Colour < 0 || ball.Colour >= static_cast<int>(colours.size()))
                RaiseError(QStringLiteral("Subscript out of range"), 9);
            const int32_t base = colours[static_cast<size_t>(ball.Colour)];
            Extend(Trails().at(static_cast<size_t>(i)), ball, base, radius);
        }
    } catch (...) {
        const ProgramError e = AsProgramError(std::current_exception());
        ReportError(e.Description() + QStringLiteral(" in continuetrails at ") +
                        QString::number(e.Line()),
                    true);
    }
}

void BufferTrails(ClsD3dEngine& engine) {
    TrailState& trails = Trails();
    for (int i = 1; i <= Table().NumBalls; ++i) {
        TrailRecord& t = trails.at(static_cast<size_t>(i));
        const int next = t.NextSection, last = t.LastSection;
        // n sections make 2n vertices and 2n - 2 triangles, so one section alone draws nothing.
        if (next > 1) DrawStrip(engine, t, 0, 2 * next - 2);
        if (t.Wrapped) {
            // The oldest section joins the newest.
            for (int v = 0; v < 2; ++v) {
                TexVertex& joint = t.vertices[static_cast<size_t>(2 * last + v)];
                joint.x = t.vertices[static_cast<size_t>(v)].x;
                joint.y = t.vertices[static_cast<size_t>(v)].y;
                joint.z = t.vertices[static_cast<size_t>(v)].z;
            }
            // With last 49 and next 10 the strip starts at vertex 20 and has 78 triangles, through
            // to the joint. With next 0 it stops at section 48 after 96 triangles, because the
            // last section now lies on section 0 and would pull the ribbon back to its start.
            if (last - next > 0) DrawStrip(engine, t, 2 * next, next != 0 ? 2 * (last - next) : 2 * (last - next) - 2);
        }
    }
    engine.CullMode(D3DCULL_CCW);
}

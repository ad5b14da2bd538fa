/*
 * Turns the computed guides and the cue's pose into fat lines in the engine's queue, then draws
 * that queue. Guides are queued before the cue's shadow, and a full queue drops what comes later,
 * so the shadow is the first to go missing. The trails bypass the queue and are drawn at once,
 * ahead of the lines. Drawing also writes shared state: shortening the shadow leaves its result in
 * the simulation's EarliestFraction, and a negative CueFade is set to 0.
 */
#include "render/guide_drawing.h"
#include "foundation/interaction_modes.h"

#include <algorithm>
#include <cmath>

#include "engine/cls_d3d_engine.h"
#include "engine/vertex_arrays.h"
#include "foundation/vector_math.h"
#include "physics/cue_pose.h"
#include "physics/ball_colours.h"
#include "physics/guide_state.h"
#include "physics/physics_params.h"
#include "physics/simulation_state.h"
#include "physics/table_in_play.h"
#include "physics/table_state.h"
#include "physics/physics_world.h"
#include "platform/gfx/render_states.h"
#include "platform/system/program_error.h"
#include "render/ball_trails.h"

namespace {

constexpr int kMasterLevel = 5;
const Vec3 kGuideUp{0, 0, 1};
// Black at alpha 48: the shadow under an airborne ball's path.
constexpr int32_t kJumpShadow = 48 << 24;
// A point above this height is off the cloth.
constexpr float kOnCloth = 0.002f;
constexpr float kClothHeight = 0.001f;

int32_t WithAlpha(int32_t colour, long alpha) {
    return static_cast<int32_t>((static_cast<uint32_t>(colour) & 0xFFFFFFu) | (static_cast<uint32_t>(alpha) << 24));
}

// A full queue drops further lines.
void Queue(ClsD3dEngine& engine, const Vec3& b, const Vec3& e, int32_t bc, int32_t ec, float bw, float ew) {
    if (static_cast<size_t>(engine.FatLineVertexCount) + 6 > TexVerts.size()) return;
    engine.QueFatLine(b, e, bc, ec, bw, ew, kGuideUp);
}

Vec3 AtHeight(const Vec3& p, float z) { return {p.x, p.y, z}; }

void QueueJumpShadow(ClsD3dEngine& engine, const GuideRecord& g, int n, float R) {
    for (int d = 0; d <= n - 2; ++d) {
        const Vec3& p = g.Points[static_cast<size_t>(d)];
        const Vec3& q = g.Points[static_cast<size_t>(d + 1)];
        // A segment is skipped only when both ends are down, so take-off and landing keep their
        // shadow.
        if (p.z <= kOnCloth && q.z <= kOnCloth) continue;
        Queue(engine, AtHeight(p, kClothHeight), AtHeight(q, kClothHeight), kJumpShadow, kJumpShadow,
              (2 * p.z + 1) * R, (2 * q.z + 1) * R);
    }
}

void QueueSegments(ClsD3dEngine& engine, const GuideRecord& g, int n, float R, int32_t colour) {
    for (int d = 0; d <= n - 2; ++d) {
        const Vec3& p = g.Points[static_cast<size_t>(d)];
        const Vec3& e = g.Points[static_cast<size_t>(d + 1)];
        // The guide starts near the ball's front rather than its centre.
        const Vec3 s = d == 0 ? Vec3Add(p, Vec3Scale(Vec3Normalize(Vec3Sub(e, p)), 0.7f * R)) : p;
        const double dn = n;
        // With n = 10 the first segment runs from alpha 198 to 180 and the second from 180 to 167.
        // The upper clamp matters for n = 2, where 270 would lose its top bit in the shift and
        // come out as 14.
        const long startAlpha = std::clamp(std::lrint(180 - (d - 1) / dn * 180), 0L, 255L);
        const long endAlpha = std::max(std::lrint(180 - d / dn * 128), 0L);
        Queue(engine, s, e, WithAlpha(colour, startAlpha), WithAlpha(colour, endAlpha), (3 * s.z + 1) * R,
              (3 * e.z + 1) * R);
    }
}

// A third of the shadow's darkness at a cue end h above the cloth.
int32_t ShadowColour(float h, float fade) {
    // At fade 1 an end on the cloth gets 127.5 / 3 = 42.5, rounded to alpha 42; an end 0.125 m up
    // gets 21.
    const double dark = std::clamp((0.5 - h / 0.5) * 255, 0.0, 255.0);
    return static_cast<int32_t>(static_cast<uint32_t>(std::lrint(dark * fade / 3)) << 24);
}

}  // namespace

void QueueGuides(ClsD3dEngine& engine, const TrajectoryOptions& options) {
    if (options.Level == kMasterLevel) return;
    const TableState& table = Table();
    const BallColourTable& colours = BallColours();
    const float R = Physics().BallRadius;
    const int16_t struck = Physics().SelectedCueBall;
    const float butt = Cue().Butt.z;
    for (int b = 1; b <= table.NumBalls; ++b) {
        const GuideRecord& g = Guide(b);
        if (!g.Visible) continue;
        const bool isStruck = b == struck;
        if (isStruck && !options.CueBallPath) continue;
        const int16_t index = table.Balls[static_cast<size_t>(b)].Colour;
        if (index < 0 || index >= static_cast<int>(colours.size()))
            RaiseError(QStringLiteral("Subscript out of range"), 9);
        const int32_t colour = colours[static_cast<size_t>(index)];
        int n = std::min<int>(g.MaxCount, kGuidePointLast + 1);
        // A butt at 0.15 allows 50 points, at 0.65 it allows 30 and at 1.4 none; a count below 2,
        // even a negative one, queues no segment.
        if (isStruck && !options.ClubBothHumanLocal)
            n = std::min<long>(n, std::lrint(50 - 40 * std::fabs(0.15 - butt)));
        if (!(g.Length > 0)) continue;
        // The jump shadow goes in ahead of the guide it belongs to. For another ball the guide
        // itself is queued twice, so that blending makes it stronger.
        if (isStruck) QueueJumpShadow(engine, g, n, R);
        else QueueSegments(engine, g, n, R, colour);
        QueueSegments(engine, g, n, R, colour);
    }
}

void QueueCueShadow(ClsD3dEngine& engine) {
    CuePose& cue = Cue();
    if (!cue.CueVisible) return;
    const Vec3 A = AtHeight(cue.Tip, 0.01f);
    Vec3 B = AtHeight(cue.Butt, 0.01f);
    TableInPlay& inPlay = InPlay();
    if (inPlay.Zone) {
        SimulationState& sim = Simulation();
        sim.EarliestFraction = 1;
        sim.EarliestFraction = inPlay.Zone->CastSegment(Live(), MakeSegment(A, B), 1);
        // The shadow ends at the fraction the cast returns: 0.25 keeps only the quarter nearest
        // the tip.
        B = Vec3Add(A, Vec3Scale(Vec3Sub(B, A), sim.EarliestFraction));
    }
    const Vec3 a = AtHeight(A, kClothHeight), b = AtHeight(B, kClothHeight);
    // A negative fade would give a negative alpha, which wraps in the shift: -4 would become 252,
    // nearly opaque.
    if (cue.CueFade < 0) cue.CueFade = 0;
    const int32_t tipColour = ShadowColour(cue.Tip.z, cue.CueFade);
    const int32_t farColour = ShadowColour(cue.Butt.z, cue.CueFade);
    const auto width = [&](float h) { return 2 * cue.TipRadius * (2 * h + 1); };
    const float wTip = width(cue.Tip.z), wFar = width(cue.Butt.z);
    // A short piece past the tip, a thousandth of the shadow's length, narrows to half the width
    // and blunts the end.
    const Vec3 cap = Vec3Sub(a, Vec3Scale(Vec3Sub(b, a), 0.001f));
    // Three widths overlap into a shadow with soft edges.
    for (const float f : {0.8f, 1.0f, 1.2f}) {
        Queue(engine, cap, a, tipColour, tipColour, 0.5f * wTip * f, wTip * f);
        Queue(engine, a, b, tipColour, farColour, wTip * f, wFar * f);
    }
}

void drawTrajectories(ClsD3dEngine& engine, const TrajectoryOptions& options) {
    QueueGuides(engine, options);
    QueueCueShadow(engine);
    engine.CullMode(D3DCULL_NONE);
    if (options.mode == kRunningShot && options.BallTrails) BufferTrails(engine);
    engine.DrawFatlines();
    engine.CullMode(D3DCULL_CCW);
}

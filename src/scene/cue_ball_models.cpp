/*
 * Builds a cue and a ball in a scene as triangle strips made of vertex pairs. Both functions add
 * one line of vertices at a time, a ring for the cue and a meridian for the ball, and keep the
 * previous line so that one skin can join the two. Addskin opens that skin before the pairs go to
 * Continueskin, which extends the last skin. The first line only lays down vertices.
 */
#include "scene/cue_ball_models.h"

#include <cmath>
#include <vector>

#include "foundation/log.h"
#include "foundation/profiler.h"
#include "foundation/turns.h"
#include "scene/cls_scene.h"

namespace {

struct CueRing {
    int radius;       // 0: closed; 1 to 5: the caller's r1 to r5
    double distance;  // from the tip, metres
    double row;       // texture row, of 256
};

// Two rings at one distance make a sudden change: at 0.004 the radius steps from r1 to r2, and at
// 0.04 the texture row jumps from 29 to 35 while the shape stays the same.
constexpr CueRing kCueProfile[9] = {
    {0, 0, 0},        {1, 0.001, 5},  {1, 0.004, 10}, {2, 0.004, 24}, {3, 0.04, 29},
    {3, 0.04, 35},    {4, 1.0, 128},  {5, 1.6, 255},  {0, 1.601, 256},
};

constexpr int kRingVertices = 16;

// What one meridian or ring left at a place, for the next strip to reuse.
struct Entry {
    int16_t vertex = 0;
    Vec2 uv;
    Vec3 position;
};

}  // namespace

void MakeCue(clsscene& scene, const std::array<float, 5>& radii, int16_t MaterialIndex) {
    std::array<Entry, kRingVertices> previous{}, current{};
    const Vec3 noNormal{0, 0, 0};
    for (int i = 0; i < 9; ++i) {
        const CueRing& ring = kCueProfile[i];
        const double radius = ring.radius == 0 ? 0.0 : static_cast<double>(radii[ring.radius - 1]);
        if (i > 0) scene.Addskin(MaterialIndex, false, 0);
        for (int j = kRingVertices - 1; j >= 0; --j) {
            const double a = j / 15.0 * kFullTurn;
            const Vec3 p{static_cast<float>(std::sin(a) * radius),
                         static_cast<float>(std::cos(a) * radius), static_cast<float>(ring.distance)};
            const Vec2 uv{static_cast<float>(j / 7.5), static_cast<float>(ring.row / 256.0)};
            const int16_t v = static_cast<int16_t>(scene.addvert(p, 0));
            if (i > 0) {
                scene.Continueskin(v, uv, noNormal);
                scene.Continueskin(previous[j].vertex, previous[j].uv, noNormal);
            }
            current[j] = {v, uv, p};
        }
        previous = current;
    }
}

void makeball(clsscene& scene, int16_t segments, int16_t rows, float R, int16_t firstRow,
              int16_t lastRow, int16_t MaterialIndex, bool mirror) {
    WriteLog(QStringLiteral("makeball"));
    ProfileStart(ProfileId::MakeBall);
    // Entries by row, 0 to rows, of the meridian made last.
    WriteLog(QStringLiteral("mb1"));
    std::vector<int16_t> vertexAt(static_cast<size_t>(rows) + 1, 0);
    WriteLog(QStringLiteral("mb2"));
    std::vector<Vec2> uvAt(static_cast<size_t>(rows) + 1);
    WriteLog(QStringLiteral("mb3"));
    std::vector<Vec3> positionAt(static_cast<size_t>(rows) + 1);
    std::vector<int16_t> firstVertexAt(static_cast<size_t>(rows) + 1, 0);
    std::vector<Vec2> firstUvAt(static_cast<size_t>(rows) + 1);

    // A firstRow above lastRow walks the rows downward: 4 and 1 visit rows 3, 2, 1, while 1 and 3
    // visit 0, 1, 2, 3. Rows index the vectors unchecked, so they must lie in 0 to rows.
    const int step = firstRow > lastRow ? -1 : 1;
    for (int m = 0; m <= segments; ++m) {
        if (m > 0) scene.Addskin(MaterialIndex, false, 0);
        const double theta = (1.0 - static_cast<double>(m) / segments) * kFullTurn;
        for (int k = firstRow - 1; step > 0 ? k <= lastRow : k >= lastRow; k += step) {
            // Row k stands k / rows of a half turn up from the bottom pole: with 4 rows, row 2 has
            // rho R and z 0.
            const double phi = static_cast<double>(k) / rows * kHalfTurn;
            const double rho = std::sin(phi) * R;
            const Vec3 p{static_cast<float>(std::sin(theta) * rho), static_cast<float>(std::cos(theta) * rho),
                         static_cast<float>(std::cos(phi + kHalfTurn) * R)};
            // The position is not divided by R, so R 0.5 spans 0.02 to 0.98, and above about 0.52
            // the coordinates leave 0 to 1.
            Vec2 uv{static_cast<float>(0.5 + 0.96 * p.x), static_cast<float>(0.5 + 0.96 * p.y)};
            if (mirror) uv.x = 1 - uv.x;
            const size_t at = static_cast<size_t>(k);
            int16_t v;
            if (m < segments) {
                v = static_cast<int16_t>(scene.addvert(p, 0));
                if (m == 0) {
                    firstVertexAt[at] = v;
                    firstUvAt[at] = uv;
                }
            } else {
                // The last meridian is meridian 0 again.
                v = firstVertexAt[at];
                uv = firstUvAt[at];
            }
            if (m >= 1) {
                // Walking a strip the other way would turn its triangles over; swapping the pair
                // keeps the winding the same in both directions.
                if (step > 0) {
                    scene.Continueskin(vertexAt[at], uvAt[at], positionAt[at]);
                    scene.Continueskin(v, uv, p);
                } else {
                    scene.Continueskin(v, uv, p);
                    scene.Continueskin(vertexAt[at], uvAt[at], positionAt[at]);
                }
            }
            vertexAt[at] = v;
            uvAt[at] = uv;
            positionAt[at] = p;
        }
    }
    ProfileStop(ProfileId::MakeBall);
}

#pragma once
// A seeded soak of strokes on the start table, for the tests and the larger
// run among the benchmarks alike: a game racked, then stroke after stroke
// from where the last one left the balls (the white put back anywhere on the
// bed when it left the table, the game racked again when few balls are
// left), each at a drawn power, direction and chalk-spot offset, run tick by
// tick to rest. After every tick each ball on the table is checked against
// every collision face near it; after the shot each ball must rest on the bed
// or in a pocket's catch. Works on the installed game state with the start
// table loaded.
#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/det_math.h"
#include "foundation/random.h"
#include "support/start_table_shots.h"
#include "physics/physics_world.h"

namespace soak {

using namespace start_table;

// How far a ball's centre may come nearer a face than its radius before it
// counts as inside the surface: the bed holds a resting ball 0.1 mm above
// its radius, and contacts stop the balls short of the face.
constexpr float kInsideTolerance = 0.0005f;
// Ticks a shot may take to come to rest.
constexpr int kTickCap = 8000;
// Ticks in a row that a ball may hover over a raised floor without resting
// on it before it counts as hopping along it.
constexpr int kHopTicks = 4;

// The collision faces of the table in play, filed in a grid over x and y so
// that a ball is measured only against the faces that could touch it.
class SurfaceGrid {
public:
    explicit SurfaceGrid(float reach) {
        const TableState& table = Table();
        const auto& v = table.CollisionVertices;
        for (const CollisionStrip& strip : table.CollisionStrips) {
            const int n = static_cast<int>(strip.Indices.size()) - 1;
            for (int k = 1; k + 2 <= n; ++k) {
                const int a = strip.isfan ? 1 : k;
                Triangle t{v[static_cast<size_t>(strip.Indices[static_cast<size_t>(a)])],
                           v[static_cast<size_t>(strip.Indices[static_cast<size_t>(k + 1)])],
                           v[static_cast<size_t>(strip.Indices[static_cast<size_t>(k + 2)])]};
                triangles_.push_back(t);
            }
        }
        for (const Triangle& t : triangles_) {
            minX_ = std::min({minX_, t.a.x, t.b.x, t.c.x});
            minY_ = std::min({minY_, t.a.y, t.b.y, t.c.y});
            maxX_ = std::max({maxX_, t.a.x, t.b.x, t.c.x});
            maxY_ = std::max({maxY_, t.a.y, t.b.y, t.c.y});
        }
        columns_ = std::max(1, static_cast<int>((maxX_ - minX_) / kCell) + 1);
        rows_ = std::max(1, static_cast<int>((maxY_ - minY_) / kCell) + 1);
        cells_.assign(static_cast<size_t>(columns_ * rows_), {});
        for (size_t i = 0; i < triangles_.size(); ++i) {
            const Triangle& t = triangles_[i];
            const int x0 = Column(std::min({t.a.x, t.b.x, t.c.x}) - reach);
            const int x1 = Column(std::max({t.a.x, t.b.x, t.c.x}) + reach);
            const int y0 = Row(std::min({t.a.y, t.b.y, t.c.y}) - reach);
            const int y1 = Row(std::max({t.a.y, t.b.y, t.c.y}) + reach);
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) cells_[static_cast<size_t>(y * columns_ + x)].push_back(i);
        }
    }

    // The distance from p to the nearest face filed near it (a large number
    // when none is).
    double Nearest(const Vec3& p) const {
        double best = 1e9;
        if (p.x < minX_ || p.x > maxX_ || p.y < minY_ || p.y > maxY_) return best;
        for (size_t i : cells_[static_cast<size_t>(Row(p.y) * columns_ + Column(p.x))])
            best = std::min(best, Distance(p, triangles_[i]));
        return best;
    }
    size_t Faces() const { return triangles_.size(); }

    // The height of the highest face facing up (a floor: the bed, a rail's
    // top, a pocket's shelf) under p and no higher than p, or -1e9 when none
    // is filed near it.
    double FloorBelow(const Vec3& p) const {
        double best = -1e9;
        if (p.x < minX_ || p.x > maxX_ || p.y < minY_ || p.y > maxY_) return best;
        for (size_t i : cells_[static_cast<size_t>(Row(p.y) * columns_ + Column(p.x))]) {
            const Triangle& t = triangles_[i];
            const D3 a = Of(t.a), b = Of(t.b), c = Of(t.c);
            const D3 ab = Sub(b, a), ac = Sub(c, a);
            const D3 n{ab.y * ac.z - ab.z * ac.y, ab.z * ac.x - ab.x * ac.z, ab.x * ac.y - ab.y * ac.x};
            const double length = std::sqrt(Dot(n, n));
            if (!(length > 0) || std::fabs(n.z) / length < 0.9) continue;
            // Inside the triangle's outline seen from above.
            const auto side = [&](D3 s, D3 e) { return (e.x - s.x) * (p.y - s.y) - (e.y - s.y) * (p.x - s.x); };
            const double s1 = side(a, b), s2 = side(b, c), s3 = side(c, a);
            if (!((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0))) continue;
            const double z = a.z - (n.x * (p.x - a.x) + n.y * (p.y - a.y)) / n.z;
            if (z <= p.z && z > best) best = z;
        }
        return best;
    }

private:
    struct D3 {
        double x, y, z;
    };
    struct Triangle {
        Vec3 a, b, c;
    };
    static constexpr float kCell = 0.05f;

    int Column(float x) const { return std::clamp(static_cast<int>((x - minX_) / kCell), 0, columns_ - 1); }
    int Row(float y) const { return std::clamp(static_cast<int>((y - minY_) / kCell), 0, rows_ - 1); }

    static D3 Of(const Vec3& v) { return {v.x, v.y, v.z}; }
    static D3 Sub(D3 a, D3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    static D3 Add(D3 a, D3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    static D3 Scale(D3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
    static double Dot(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

    // The distance from p to triangle t (its closest point found by the
    // regions of the corners, the edges and the face).
    static double Distance(const Vec3& point, const Triangle& t) {
        const D3 p = Of(point), a = Of(t.a), b = Of(t.b), c = Of(t.c);
        const D3 ab = Sub(b, a), ac = Sub(c, a), ap = Sub(p, a);
        const auto length = [&](D3 q) { const D3 d = Sub(p, q); return std::sqrt(Dot(d, d)); };
        const double d1 = Dot(ab, ap), d2 = Dot(ac, ap);
        if (d1 <= 0 && d2 <= 0) return length(a);
        const D3 bp = Sub(p, b);
        const double d3 = Dot(ab, bp), d4 = Dot(ac, bp);
        if (d3 >= 0 && d4 <= d3) return length(b);
        const double vc = d1 * d4 - d3 * d2;
        if (vc <= 0 && d1 >= 0 && d3 <= 0 && d1 - d3 > 0) return length(Add(a, Scale(ab, d1 / (d1 - d3))));
        const D3 cp = Sub(p, c);
        const double d5 = Dot(ab, cp), d6 = Dot(ac, cp);
        if (d6 >= 0 && d5 <= d6) return length(c);
        const double vb = d5 * d2 - d1 * d6;
        if (vb <= 0 && d2 >= 0 && d6 <= 0 && d2 - d6 > 0) return length(Add(a, Scale(ac, d2 / (d2 - d6))));
        const double va = d3 * d6 - d5 * d4;
        if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0 && (d4 - d3) + (d5 - d6) > 0)
            return length(Add(b, Scale(Sub(c, b), (d4 - d3) / ((d4 - d3) + (d5 - d6)))));
        const double sum = va + vb + vc;
        if (!(sum > 0)) {
            // A triangle with no area: the nearest of its edges.
            const auto edge = [&](D3 s, D3 e) {
                const D3 d = Sub(e, s);
                const double dd = Dot(d, d);
                const double u = dd > 0 ? std::clamp(Dot(Sub(p, s), d) / dd, 0.0, 1.0) : 0.0;
                return length(Add(s, Scale(d, u)));
            };
            return std::min({edge(a, b), edge(b, c), edge(c, a)});
        }
        return length(Add(a, Add(Scale(ab, vb / sum), Scale(ac, vc / sum))));
    }

    std::vector<Triangle> triangles_;
    std::vector<std::vector<size_t>> cells_;
    float minX_ = 1e9f, minY_ = 1e9f, maxX_ = -1e9f, maxY_ = -1e9f;
    int columns_ = 1, rows_ = 1;
};

// What a soak found. Each fault counts once per stroke; the first few are
// described.
struct Counts {
    int strokes = 0;
    int ticks = 0;
    // A ball's centre nearer a face than its radius after a tick.
    int inside = 0;
    // A ball below the bed away from every pocket after a tick (through the
    // bed, or over the rail and down).
    int belowBed = 0;
    // A ball at rest neither on the bed nor in a pocket's catch.
    int offBed = 0;
    // Still moving at the tick cap.
    int notAtRest = 0;
    // A ball hovering unsupported just over a raised floor (a rail's top, a
    // pocket's shelf) for kHopTicks ticks in a row: hopping along it instead
    // of rolling on it.
    int railTopHops = 0;
    // A ball below the bed beyond the cushion noses away from every pocket:
    // it left the table over a cushion (also counted as below the bed).
    int overCushion = 0;
    QStringList faults;
    // The start of each described stroke, to replay it.
    struct Start {
        std::array<BallRecord, MaxBalls + 1> balls;
        int16_t numBalls = 0;
        Vec3 aim;
        float power = 0;
        Vec2 spin;
    };
    std::vector<Start> starts;

    int Total() const { return inside + belowBed + offBed + notAtRest + railTopHops; }
    void Note(const QString& what, const Start& start) {
        if (faults.size() >= 12) return;
        faults << what;
        starts.push_back(start);
    }
};

// Whether p lies within reach of a pocket's centre over the bed.
inline bool NearAPocket(const Vec3& p) {
    const TableState& table = Table();
    for (size_t k = 1; k < table.Pockets.size(); ++k) {
        const PocketRecord& pocket = table.Pockets[k];
        if (std::hypot(p.x - pocket.Centre.x, p.y - pocket.Centre.y) <= 2 * pocket.CaptureRadius) return true;
    }
    return false;
}

// Whether the ball rests on the bed: at its height over the cloth, inside
// the cushion noses or in a pocket's jaws.
inline bool OnTheBed(const BallRecord& b) {
    const float R = Physics().BallRadius;
    return std::fabs(b.Position.z - R) < 0.001f &&
           ((std::fabs(b.Position.x) <= NoseX() - R + 0.002f && std::fabs(b.Position.y) <= NoseY() - R + 0.002f) ||
            NearAPocket(b.Position));
}

inline QString Describe(int stroke, int tick, int i, const BallRecord& b, const char* what) {
    return QStringLiteral("stroke %1 tick %2 ball %3 %4 at (%5, %6, %7) v (%8, %9, %10)")
        .arg(stroke)
        .arg(tick)
        .arg(i)
        .arg(QString::fromLatin1(what))
        .arg(double(b.Position.x), 0, 'f', 4)
        .arg(double(b.Position.y), 0, 'f', 4)
        .arg(double(b.Position.z), 0, 'f', 4)
        .arg(double(b.Velocity.x), 0, 'f', 4)
        .arg(double(b.Velocity.y), 0, 'f', 4)
        .arg(double(b.Velocity.z), 0, 'f', 4);
}

// A place on the bed clear of every ball on the table and of the pockets.
inline Vec3 FreePlace(RandomSource& rng) {
    const TableState& table = Table();
    const float R = Physics().BallRadius;
    const float x = NoseX() - R - 0.005f;
    const float y = NoseY() - R - 0.005f;
    for (;;) {
        const Vec3 p{(2 * rng.Rnd() - 1) * x, (2 * rng.Rnd() - 1) * y, R + 0.0001f};
        bool clear = !NearAPocket(p);
        for (int i = 2; i <= table.NumBalls && clear; ++i) {
            const BallRecord& b = table.Balls[static_cast<size_t>(i)];
            clear = !b.OnTable || Vec3Dist(p, b.Position) > 2 * R + 0.002f;
        }
        if (clear) return p;
    }
}

// Object balls still on the bed.
inline int BallsLeft() {
    const TableState& table = Table();
    int left = 0;
    for (int i = 2; i <= table.NumBalls; ++i) left += table.Balls[static_cast<size_t>(i)].OnTable ? 1 : 0;
    return left;
}

// The next stroke's aim: half the time at an object ball with a cut of up to
// a ball's width either side, else anywhere.
inline Vec3 DrawAim(RandomSource& rng) {
    const TableState& table = Table();
    const Vec3 white = table.Balls[1].Position;
    const float angle = rng.Rnd() * 6.2831853f;
    Vec3 aim{static_cast<float>(det::cos(angle)), static_cast<float>(det::sin(angle)), 0};
    if (rng.Rnd() < 0.5f) {
        std::vector<int> on;
        for (int i = 2; i <= table.NumBalls; ++i)
            if (table.Balls[static_cast<size_t>(i)].OnTable) on.push_back(i);
        if (!on.empty()) {
            const Vec3 target = table.Balls[static_cast<size_t>(on[static_cast<size_t>(rng.Rnd() * on.size())])].Position;
            const Vec3 to = Vec3Normalize(Vec3{target.x - white.x, target.y - white.y, 0});
            const Vec3 side{-to.y, to.x, 0};
            const float cut = (2 * rng.Rnd() - 1) * 2 * Physics().BallRadius;
            aim = Vec3Normalize(Vec3Sub(Vec3Add(target, Vec3Scale(side, cut)), white));
            aim.z = 0;
            aim = Vec3Normalize(aim);
        }
    }
    return aim;
}

// Strikes the white from start (its balls put on the table at rest) and runs
// the tick to rest or the tick cap, checking every ball after every tick
// against faces and, at rest, where it lies; counts the faults into counts as
// stroke number stroke. Balls resting in a pocket's catch or off the bed are
// taken off the table. Returns whether a fault was found.
inline bool PlayStroke(const Counts::Start& start, bool accurate, int stroke, const SurfaceGrid& faces,
                       Counts& counts) {
    TableState& table = Table();
    const float R = Physics().BallRadius;
    table.Balls = start.balls;
    table.NumBalls = start.numBalls;
    Strike(start.aim, start.power, accurate, start.spin);
    ++counts.strokes;

    bool inside = false, below = false, offBed = false, hops = false, over = false, moving = true;
    std::array<int, MaxBalls + 1> hovering{};
    int tick = 0;
    while (moving && tick < kTickCap) {
        cycle(Live());
        ++tick;
        moving = !ShotAtRest(Live());
        for (int i = 1; i <= table.NumBalls; ++i) {
            const BallRecord& b = table.Balls[static_cast<size_t>(i)];
            if (!b.OnTable) continue;
            // A ball sunk below the bed in a pocket's mouth drops into
            // its catch straight down, through whatever it passes.
            const bool dropping = b.Position.z < -R && NearAPocket(b.Position);
            if (!inside && !dropping) {
                const double nearest = faces.Nearest(b.Position);
                if (nearest < R - kInsideTolerance) {
                    inside = true;
                    counts.Note(Describe(stroke, tick, i, b, "inside a surface") +
                                    QStringLiteral(" by %1 mm").arg((R - nearest) * 1000, 0, 'f', 2),
                                start);
                }
            }
            if (!below && b.Position.z < 0 && !NearAPocket(b.Position)) {
                below = true;
                counts.Note(Describe(stroke, tick, i, b, "below the bed"), start);
            }
            if (b.Position.z < 0 && !NearAPocket(b.Position) &&
                (std::fabs(b.Position.x) > NoseX() || std::fabs(b.Position.y) > NoseY()))
                over = true;
            int& streak = hovering[static_cast<size_t>(i)];
            const double floor = faces.FloorBelow(b.Position);
            const double gap = b.Position.z - floor - R;
            streak = !b.Supported && !b.AtRest && floor > 0.005 && gap > -0.0005 && gap < 0.001 ? streak + 1 : 0;
            if (!hops && streak >= kHopTicks) {
                hops = true;
                counts.Note(Describe(stroke, tick, i, b, "hopping on a raised floor"), start);
            }
        }
    }
    counts.ticks += tick;
    if (moving) {
        ++counts.notAtRest;
        counts.Note(QStringLiteral("stroke %1 still moving after %2 ticks").arg(stroke).arg(tick), start);
    }
    for (int i = 1; i <= table.NumBalls && !moving; ++i) {
        BallRecord& b = table.Balls[static_cast<size_t>(i)];
        if (!b.OnTable) continue;
        if (b.Position.z < 0 && NearAPocket(b.Position)) {
            // In a pocket's catch: out of play for the next stroke.
            b.OnTable = false;
            continue;
        }
        if (!OnTheBed(b)) {
            if (!offBed) counts.Note(Describe(stroke, tick, i, b, "resting off the bed"), start);
            offBed = true;
            b.OnTable = false;
        }
    }
    counts.inside += inside;
    counts.belowBed += below;
    counts.offBed += offBed;
    counts.railTopHops += hops;
    counts.overCushion += over;
    return moving || inside || below || offBed || hops;
}

// Plays strokes strokes of gameType with the chosen model from seed and
// counts what went wrong. The installed referee is left as racked.
inline Counts Play(int32_t gameType, bool accurate, int strokes, uint64_t seed) {
    Counts counts;
    RandomSource rng(seed);
    const float R = Physics().BallRadius;
    const SurfaceGrid faces(R + 0.01f);
    TableState& table = Table();
    bool rack = true;
    for (int stroke = 1; stroke <= strokes; ++stroke) {
        if (rack || BallsLeft() < 3) {
            SetRandomSource(&rng);
            Rack(gameType);
            SetRandomSource(nullptr);
            rack = false;
        }
        BallRecord& white = table.Balls[1];
        if (!white.OnTable || !OnTheBed(white)) {
            white.OnTable = true;
            white.Position = FreePlace(rng);
        }
        for (int i = 1; i <= table.NumBalls; ++i) {
            BallRecord& b = table.Balls[static_cast<size_t>(i)];
            b.Velocity = Vec3{};
            b.Spin = Vec3{};
            b.AtRest = true;
            b.Supported = b.OnTable;
            b.Respot = false;
        }
        Counts::Start start;
        start.balls = table.Balls;
        start.numBalls = table.NumBalls;
        start.aim = DrawAim(rng);
        start.power = 0.02f + 0.98f * rng.Rnd();
        const float reach = 0.8f * R * std::sqrt(rng.Rnd());
        const float turn = rng.Rnd() * 6.2831853f;
        start.spin = Vec2{reach * static_cast<float>(det::cos(turn)), reach * static_cast<float>(det::sin(turn))};
        if (PlayStroke(start, accurate, stroke, faces, counts)) rack = true;
    }
    return counts;
}

}  // namespace soak

#pragma once
// Shots on the shipped start table as the build writes it, for the tests and
// the benchmarks alike: the built table copied into a program folder and
// loaded for play, a game racked on it, the white struck by the cue as a
// player strikes it, the tick run until nothing moves, and a digest of every
// ball's simulated state to tell two runs apart. Everything works on the
// installed game state (Table(), Physics(), Cue(), Simulation()).
#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QString>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "physics/cue_power.h"
#include "rules/shot_runner.h"
#include "foundation/records.h"
#include "foundation/vector_math.h"
#include "foundation/vector_records.h"
#include "rules/shot_control_state.h"
#include "rules/update_cue.h"
#include "physics/cue_pose.h"
#include "physics/cue_power.h"
#include "physics/shot_record.h"
#include "physics/ball_queries.h"
#include "physics/load_design.h"
#include "physics/physics_params.h"
#include "physics/simulation_state.h"
#include "physics/simulation_tick.h"
#include "physics/table_in_play.h"
#include "physics/table_state.h"
#include "physics/tick_window.h"
#include "physics/physics_world.h"
#include "rules/racks.h"

namespace start_table {

constexpr const char* kSceneFile = "snooker7.scn";

// A window with no trails and no pause unless asked for one, in the mode the tests set (33 while
// the computer thinks).
class StillTickWindow : public TickWindow {
public:
    int32_t mode() const override { return modeValue; }
    bool PausedGame() const override { return paused; }
    bool BallTrailsChecked() const override { return false; }
    void ExtendTrails() override {}

    int32_t modeValue = 0;
    // Paused, a tick runs one sub-step.
    bool paused = false;
};

// Copies the built material library and start table from builtData into
// programFolder (both ending in "/"), replacing older copies, so that the
// zone file the load writes lands in programFolder. False when a copy fails.
inline bool CopyBuiltTable(const QString& builtData, const QString& programFolder) {
    QDir().mkpath(programFolder + QStringLiteral("tables"));
    for (const char* name : {"materials.dat", "tables/snooker7.scn", "tables/snooker7.set"}) {
        const QString to = programFolder + QString::fromLatin1(name);
        QFile::remove(to);
        if (!QFile::copy(builtData + QString::fromLatin1(name), to)) return false;
    }
    return true;
}

// Loads the start table from programFolder's tables folder for play, taking
// its game type (the installed load referee racks it).
inline bool Load(const QString& programFolder) {
    return LoadDesign(programFolder + QStringLiteral("tables\\"), QString::fromLatin1(kSceneFile),
                      true);
}

// Half the playing area's length and width: the cushion noses, as the guide
// lines run along them.
inline float NoseX() { return InPlay().TableFrame.HeadPoint.x; }
inline float NoseY() {
    const auto& segments = InPlay().TableFrame.GuideSegments;
    float y = 0;
    for (size_t k = 1; k < segments.size(); ++k)
        y = std::max({y, std::fabs(segments[k].Start.y), std::fabs(segments[k].End.y)});
    return y;
}

// Clears every ball and racks gameType.
inline void Rack(int32_t gameType) {
    TableState& table = Table();
    for (int i = 1; i < static_cast<int>(table.Balls.size()); ++i) table.Balls[i] = BallRecord{};
    Setupballs(gameType);
}

// The physics as the game plays it: 40 ticks a second with the chosen model,
// the white the struck ball, a fresh simulation and stroke record.
inline void PlayAt40(bool accurate) {
    PhysicsParams& physics = Physics();
    physics.CyclesPerSecond = 40;
    physics.gstep = 9.81f / (2.0f * 40 * 40);
    physics.AccuratePhysics = accurate;
    physics.SelectedCueBall = 1;
    Simulation() = SimulationState{};
    Shot() = ShotRecord{};
}

// The white struck as the game strikes it from a cue whose draw-back point
// is refPoint and whose chalk spot is offset by spin (metres across the cue's
// face, x to the side, y down the ball): posed by updatecue (the lift over
// the table and the other balls, the chalk spot and its normal), the spin
// read back from the chalk spot and the cue sent off from refPoint towards
// the white at the speed the draw gives it, 40 ticks a second with the
// chosen model; the tick strikes.
inline void StrikeFrom(const Vec3& refPoint, Vec2 spin, int16_t powerPercent, bool accurate) {
    PhysicsParams& physics = Physics();
    PlayAt40(accurate);
    Shot().PowerPercent = powerPercent;
    CuePose& cue = Cue();
    cue = CuePose{};
    SetCueDimensions(cue);
    cue.Spin = spin;
    const float R = physics.BallRadius;
    const float full = ShotControl().FullDraw;
    BallRecord& white = Table().Ball(1);
    cue.RefPoint = refPoint;
    updatecue(Live(), false);
    SetSpinFromChalkSpot(Live());
    StopAllBalls(Live());

    SimulationState& sim = Simulation();
    sim.EarliestFraction = 2;
    sim.RemainingFraction = 1;
    white.Contacts[1].CueContact = true;
    white.Supported = false;
    const Vec3 v = Vec3Sub(white.Position, cue.RefPoint);
    const float draw = DrawFraction(white.Position, cue.RefPoint, R, full);
    cue.CueVelocity = CueVelocityOfDraw(v, draw, physics.Maxd);
    cue.CueStopped = false;
    cue.CueContact = false;
    cue.CueFade = 1;
}

// The white struck along aim (a unit vector on the bed), the cue drawn back
// by power 0..1 of the full draw, its butt raised as the computer raises it.
inline void Strike(const Vec3& aim, float power, bool accurate, Vec2 spin = {}) {
    const float R = Physics().BallRadius;
    Vec3 refPoint = Vec3Sub(Table().Ball(1).Position, Vec3Scale(aim, power * ShotControl().FullDraw + R));
    refPoint.z = R + 0.02f * ShotControl().FullDraw * power;
    StrikeFrom(refPoint, spin, static_cast<int16_t>(power * 100), accurate);
}

// The white struck at full power straight at ball 2 (the apex of the rack),
// from where the rack puts it.
inline void BreakOff(bool accurate) {
    TableState& table = Table();
    Vec3 aim = Vec3Sub(table.Ball(2).Position, table.Ball(1).Position);
    aim.z = 0;
    Strike(Vec3Normalize(aim), 1, accurate);
}

// Runs the tick until the shot is over; false when that takes more than
// tickLimit ticks. ticks, when given, receives the number of ticks run.
inline bool RunToRest(int tickLimit = 8000, int* ticks = nullptr) {
    for (int tick = 1; tick <= tickLimit; ++tick) {
        StepShot(Live());
        if (ShotAtRest(Live())) {
            if (ticks) *ticks = tick;
            return true;
        }
    }
    if (ticks) *ticks = tickLimit;
    return false;
}

// A digest of every field the simulation writes into balls 1..NumBalls.
inline uint64_t BallsDigest() {
    const TableState& table = Table();
    RecordWriter w;
    w.Integer(table.NumBalls);
    for (int i = 1; i <= table.NumBalls; ++i) {
        const BallRecord& b = table.Balls[static_cast<size_t>(i)];
        WriteVec3(w, b.Position);
        WriteVec3(w, b.Velocity);
        WriteVec3(w, b.Spin);
        WriteVec2(w, b.SpinOffset);
        w.Boolean(b.OnTable);
        w.Boolean(b.AtRest);
        w.Boolean(b.Supported);
        w.Boolean(b.RestingInPocket);
        w.Boolean(b.Respot);
        w.Boolean(b.CushionTouched);
        w.Boolean(b.Sliding);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) w.Single(b.Orientation.at(r, c));
    }
    const QByteArray sum = QCryptographicHash::hash(w.Data(), QCryptographicHash::Sha1);
    return qFromLittleEndian<quint64>(sum.constData());
}

}  // namespace start_table

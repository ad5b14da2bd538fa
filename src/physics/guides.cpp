/*
 * Builds the aiming guides in two ways. The straight guide is geometry: MakeStraightguides draws
 * the aim line, GuideMeetPoint finds the ball it meets and MakeSecTraj draws that ball's path. The
 * true guide is simulated: StartTrueGuides plays the stroke on a copy of the world, then each
 * GrowTrueGuides call makes a new copy, loads the balls kept in RunBalls, runs more ticks through
 * Extend and keeps the balls again. Points go into the guides of the source world, not the copy's.
 * GuideHitBall must be set before MakeSecTraj, which returns at once when it is 0.
 */
#include "physics/guides.h"

#include <algorithm>
#include <cmath>

#include "foundation/det_math.h"
#include "foundation/error_trap.h"
#include "foundation/profiler.h"
#include "physics/shot_record.h"
#include "physics/ball_colours.h"
#include "physics/ball_queries.h"
#include "physics/cue_power.h"
#include "physics/event_search.h"
#include "physics/guide_state.h"
#include "physics/physics_world.h"
#include "physics/physics_params.h"
#include "physics/referee_link.h"
#include "physics/simulation_state.h"
#include "physics/simulation_tick.h"
#include "physics/table_in_play.h"
#include "physics/table_state.h"

namespace {

class StandInWindow : public GuideWindow {
public:
    bool ObjectBallPathChecked() const override { return false; }
    bool CueLineClear() const override { return false; }
    void SetCheckEdges(bool) override {}
};

StandInWindow g_standIn;
GuideWindow* g_window = &g_standIn;

constexpr double kHalfPi = 3.14159265358979 / 2;
// The stroke reaches the ball within this many ticks, or the guide is not grown.
constexpr int kStrikeTicks = 50;
constexpr int kGrowWithin = 9;
// A moving ball's guide holding more points than this ends the run.
constexpr int16_t kPointsPerRun = 25;
// Skill levels.
constexpr int16_t kAmateur = 2;
constexpr int16_t kProfessional = 4;
constexpr int16_t kMaster = 5;
// The ball-on code of "any colour".
constexpr int16_t kOnAnyColour = 33;

Vec3 OnCloth(Vec3 p, float z) {
    p.z = z;
    return p;
}

// Where the segment from a to b first crosses the table, or b. The cast
// reports through EarliestFraction, which belongs to a tick in progress: it
// is put back afterwards.
Vec3 CutAtTable(PhysicsWorld& w, const Vec3& a, const Vec3& b) {
    const TableInPlay& inPlay = w.inPlay;
    if (!inPlay.Zone) return b;
    SimulationState& sim = w.simulation;
    const float kept = sim.EarliestFraction;
    // The cast starts from the whole segment, fraction 1. A result of 0.25 on a 4 m segment cuts
    // it 1 m from a; without a zone the segment stays uncut.
    sim.EarliestFraction = 1;
    const float f = inPlay.Zone->CastSegment(w, MakeSegment(a, b), 1);
    sim.EarliestFraction = kept;
    if (f < 1) return Vec3Lerp(a, b, f);
    return b;
}

// A run of the guide: a copy of source, its balls and its cue as the
// guide's stroke has them. source is not touched.
PhysicsWorld GuideRun(const PhysicsWorld& source) {
    PhysicsWorld w = source;
    w.simulation.EarliestFraction = 2;
    w.simulation.RemainingFraction = 1;
    w.simulation.CueHasStruck = false;
    return w;
}

// Runs the guide's world w, recording its points into guides.
void Extend(PhysicsWorld& w, GuideState& guides, int16_t cycs, Vec3& hitpoint, int16_t& result);

QString Where(const ProgramError& e, const char* where) {
    return e.Description() + QStringLiteral(" at ") + QString::number(e.Line()) +
           QLatin1String(where);
}

}  // namespace

GuideWindow& GuideHost() { return *g_window; }

void InstallGuideWindow(GuideWindow* window) { g_window = window ? window : &g_standIn; }

// Writes the guides of source but strikes the ball in the copy w, so the stroke moves no ball of
// source's table.
void StartTrueGuides(PhysicsWorld& source, const CuePose& cue) {
    ProfileScope profile(ProfileId::StartTrueGuides);
    GuideState& guides = source.guides;
    PhysicsWorld w = GuideRun(source);
    TableState& table = w.table;
    const int16_t S = w.physics.SelectedCueBall;

    const Vec3 aim = Vec3Sub(table.Ball(S).Position, cue.RefPoint);
    // The whole pose is copied first; the velocity and flags set below would be lost if it came
    // after them.
    w.cue = cue;
    w.cue.CueVelocity = CueVelocityOfDraw(aim, cue.Draw, w.physics.Maxd);
    w.cue.CueStopped = false;
    w.cue.CueFading = false;
    w.cue.CueFade = 1;
    w.cue.CueContact = false;

    w.simulation.CueCushionCount = 0;
    w.simulation.ObjectCushionCount = 0;
    w.Referee().ResetShotRecord();
    ClearBallShotFlags(table);

    // Each path starts from where its ball lies now, so this comes before the ticks that move the
    // balls. The point sits 1 mm above the cloth.
    for (int n = 1; n <= MaxBalls; ++n) guides.Guide(n).Points[0] = OnCloth(table.Ball(n).Position, 0.001f);
    // With every ball stopped, a struck ball found moving in the loop below was set going by this
    // stroke.
    StopAllBalls(w);
    table.Ball(S).Supported = false;
    for (int tick = 1; tick <= kStrikeTicks; ++tick) {
        cycle(w, RunEnd::AtFirstContact);
        if (!table.Ball(S).AtRest) {
            // The loop ends at the first tick that moves the ball. Movement on tick 9 starts the
            // growing; on tick 10 it still ends the loop but does not set the flag.
            if (tick <= kGrowWithin) guides.GrowingGuide = true;
            break;
        }
    }
    guides.RunBalls = std::make_shared<const std::array<BallRecord, MaxBalls + 1>>(table.Balls);
    w.Referee().SetShotFouled(false);
}

void Extendtrueguides(PhysicsWorld& w, int16_t cycs, Vec3& hitpoint, int16_t& result) {
    Extend(w, w.guides, cycs, hitpoint, result);
}

namespace {

// The guides are passed apart from w because GrowTrueGuides runs a copy whose own guides are
// thrown away. A result of 0 means the run is unfinished and can be carried on from w's balls.
void Extend(PhysicsWorld& w, GuideState& guides, int16_t cycs, Vec3& hitpoint, int16_t& result) {
    ProfileScope profile(ProfileId::ExtendTrueGuides);
    TableState& table = w.table;
    const PhysicsParams& physics = w.physics;
    const int16_t S = physics.SelectedCueBall;
    result = 0;
    GuideHost().SetCheckEdges(false);
    // Counts from 0 to cycs inclusive, so cycs = 10 allows 11 ticks.
    for (int k = 0; k <= cycs; ++k) {
        const int32_t r = cycle(w, RunEnd::AtFirstContact);
        bool full = false;
        if (r == 0) {
            for (int i = 1; i <= table.NumBalls; ++i) {
                const BallRecord& b = table.Ball(i);
                if (b.AtRest) continue;
                GuideRecord& g = guides.Guide(i);
                // A full guide ends the recording of this tick.
                if (g.Count > kGuidePointLast) break;
                // Drops from the ball's centre to 1 mm above the surface under it, so a ball held
                // up off the bed keeps its path at that height.
                g.Points[static_cast<size_t>(g.Count)] =
                    OnCloth(b.Position, b.Position.z - physics.BallRadius + 0.001f);
                // Taken before Count steps on, so it trails by one: after three points Count is 3
                // and MaxCount 2. The struck ball's is raised to Count when the run finishes.
                g.MaxCount = std::max(g.MaxCount, g.Count);
                ++g.Count;
                // Ends the call after this tick with result 0 unless the tests below settle it.
                // From 26 points on, each further call therefore adds a single tick while that
                // ball is recorded.
                if (g.Count > kPointsPerRun) full = true;
            }
        }
        const ContactRecord& first = table.Ball(S).Contacts[1];
        // Tested before the check for stopped balls, so a meeting on the last moving tick is still
        // reported as a meeting.
        if (first.OtherBall != 0) {
            result = first.OtherBall;
            hitpoint = table.Ball(S).Position;
            guides.Guide(S).MaxCount = guides.Guide(S).Count;
            break;
        }
        if (!BallsMoving(table)) {
            result = -1;
            guides.Guide(S).MaxCount = guides.Guide(S).Count;
            break;
        }
        if (full) break;
    }
    GuideHost().SetCheckEdges(true);
}

}  // namespace

void GrowTrueGuides(PhysicsWorld& source, int16_t cycs) {
    GuideState& guides = source.guides;
    if (!guides.GrowingGuide) return;
    // The run goes on from the guide's balls with the cue as it stands.
    PhysicsWorld w = GuideRun(source);
    // Without kept balls the run starts from the live ones. The rest of the copy, the cue
    // included, is taken afresh from source on each call.
    if (guides.RunBalls) {
        for (int i = 1; i <= w.table.NumBalls; ++i) w.table.Ball(i) = (*guides.RunBalls)[static_cast<size_t>(i)];
    }

    Vec3 hitpoint;
    int16_t result = 0;
    Extend(w, guides, cycs, hitpoint, result);
    if (result > 0) guides.GuideHitBall = result;
    // The struck ball met no other, so the path shown for the ball met before is hidden.
    // GuideHitBall may be 0 here; guide 0 exists, so that raises no error.
    if (result < 0) guides.SetVisible(guides.GuideHitBall, false);
    // Result 0 leaves the flag set, and the next call goes on from the balls kept below.
    if (result != 0) guides.GrowingGuide = false;

    source.Referee().SetShotFouled(false);
    // A new array is made instead of changing the old one, which copies of the world may still
    // share.
    guides.RunBalls = std::make_shared<const std::array<BallRecord, MaxBalls + 1>>(w.table.Balls);
    if (result > 0) MakeSecTraj(source, hitpoint);
}

void MakeStraightguides(PhysicsWorld& w) {
    TrapErrors(
        [&] {
            TableState& table = w.table;
            const PhysicsParams& physics = w.physics;
            GuideState& guides = w.guides;
            const CuePose& cue = w.cue;
            const int16_t S = physics.SelectedCueBall;
            const Vec3 ball = table.Ball(S).Position;
            GuideRecord& G = guides.Guide(S);

            G.Points[0] = OnCloth(ball, 0.001f);
            // 75 metres of guide per metre of draw-back beyond the ball's surface.
            G.Length = (Vec3Dist(cue.RefPoint, ball) - physics.BallRadius) * 75;
            // Flattened after the length is added, so a steep cue shortens the line: an aim
            // dipping 60 degrees draws half of Length.
            G.Points[1] = OnCloth(
                Vec3Add(G.Points[0], Vec3Scale(Vec3Normalize(Vec3Sub(ball, cue.RefPoint)), G.Length)),
                0.001f);
            G.Points[1] = CutAtTable(w, G.Points[0], G.Points[1]);
            // A straight guide is points 0 and 1 only: no point of an
            // earlier, longer guide is drawn.
            G.MaxCount = 2;

            const Segment seg = MakeSegment(OnCloth(G.Points[0], physics.BallRadius),
                                            OnCloth(G.Points[1], physics.BallRadius));
            Vec3 meet;
            int16_t who = 0;
            GuideMeetPoint(w, seg, S, meet, who);
            // Set even when it is 0, and before MakeSecTraj, which takes its ball from here.
            guides.GuideHitBall = who;
            if (who != 0) {
                G.Points[1] = OnCloth(meet, 0.001f);
                if (who != guides.LastStraightHit) {
                    guides.SetVisible(guides.LastStraightHit, false);
                    guides.LastStraightHit = who;
                }
                MakeSecTraj(w, meet);
            } else if (guides.LastStraightHit != 0) {
                // The aim has left the ball it met: its path goes too.
                guides.SetVisible(guides.LastStraightHit, false);
                guides.LastStraightHit = 0;
            }
        },
        [](const ProgramError& e) { return Where(e, " in MakeStraightguides"); });
}

void MakeSecTraj(PhysicsWorld& w, const Vec3& hitpoint) {
    TrapErrors(
        [&] {
            GuideState& guides = w.guides;
            const int16_t h = guides.GuideHitBall;
            if (h == 0) return;
            TableState& table = w.table;
            const PhysicsParams& physics = w.physics;
            RefereeLink& referee = w.Referee();
            const CuePose& cue = w.cue;
            const int16_t S = physics.SelectedCueBall;
            const float L = w.inPlay.TableFrame.TableLength;
            const float R = physics.BallRadius;
            GuideRecord& G = guides.Guide(h);
            const BallRecord& hit = table.Ball(h);

            if (h != guides.LastSecTrajBall) {
                guides.SetVisible(guides.LastSecTrajBall, false);
                guides.LastSecTrajBall = h;
            }
            const GuideRecord& struck = guides.Guide(S);
            // When the struck ball's guide has no length the path is left as it was, but the
            // nomination below still runs.
            if (!Vec3IsEqual(struck.Points[1], struck.Points[0])) {
                const BallColourTable& colours = BallColours();
                const int32_t colour = hit.Colour >= 0 && hit.Colour < static_cast<int>(colours.size())
                                           ? colours[static_cast<size_t>(hit.Colour)]
                                           : 0;
                // Keeps the low 24 bits and sets alpha to 0x80, half transparent: 0x00FF0000
                // becomes 0x80FF0000.
                G.LineColour = static_cast<int32_t>((static_cast<uint32_t>(colour) & 0xFFFFFFu) | 0x80000000u);
                G.Visible = (GuideHost().ObjectBallPathChecked() || w.Opponent().InComputerGo()) &&
                            !referee.RespottedBlack();
                G.Points[0] = OnCloth(hit.Position, 0.001f);
                // The object ball leaves along the line of centres, from the struck ball at impact
                // through its own centre.
                const Vec3 dir = Vec3Normalize(Vec3Sub(hit.Position, hitpoint));

                const int16_t level = referee.Level();
                // For a table length of 4.2 the path starts at 2 m, or 2.5 m for an amateur. The
                // master level gets none, and levels outside the three named keep the 2 m without
                // deductions.
                float len = L / 2.1f;
                if (level == kAmateur) len = len * 1.25f;
                if (level == kMaster) len = 0;
                if (level == kAmateur || level == kProfessional) {
                    // A break of 100 costs a quarter of the table length.
                    len -= referee.CurrentBreak() * L / 400;
                    len -= Vec3Dist(table.Ball(S).Position, hit.Position) * 0.4f;
                    Vec3 cueDir = Vec3Sub(cue.Tip, cue.Butt);
                    cueDir.z = 0;
                    const float cut = std::fabs(Vec3Dot(Vec3Normalize(cueDir), dir));
                    // This is the arc cosine of cut, the angle between cue and path. A cut of 0.5
                    // gives 60 degrees, two thirds of a right angle, and costs about 0.133 L. The
                    // max keeps rounding from putting a negative number under the root.
                    const double theta = kHalfPi - det::atan(cut / std::sqrt(std::max(0.0f, 1 - cut * cut)));
                    len -= L * 0.2f * static_cast<float>(theta / kHalfPi);
                    len -= std::fabs(cue.Spin.x) * L / R * 0.25f;
                    // A chalk spot at 1.05 R costs nothing; one ball radius above or below that
                    // costs L / 4.
                    len -= L * 0.25f * std::fabs(w.Shot().ChalkSpot.z - 1.05f * R) / R;
                    if (GuideHost().CueLineClear()) len -= L / 4;
                    len -= std::fabs(cue.Butt.z - 0.15f) * L / 3;
                    // The deductions can add up to more than the path; a negative length would
                    // draw it backwards.
                    if (len < 0) len = 0;
                }
                G.Points[1] = OnCloth(Vec3Add(G.Points[0], Vec3Scale(dir, len)), 0.001f);
                G.Length = len;
                G.Points[1] = CutAtTable(w, G.Points[0], G.Points[1]);
                G.MaxCount = 2;
            }
            const bool freeBall = referee.FreeBallFlag();
            // With any colour on, the ball aimed at must be worth more than 1; with a free ball
            // any value will do. This runs even when the path is not visible.
            if ((referee.BallOn() == kOnAnyColour || freeBall) && (hit.Value > 1 || freeBall)) {
                referee.NominateBall(h);
            }
        },
        [](const ProgramError& e) { return Where(e, " in MakeSecTraj"); });
}

// Writes meet and who when a ball is found and otherwise leaves them alone, so the caller sets who
// to 0 first.
void GuideMeetPoint(PhysicsWorld& w, const Segment& seg, int16_t ball, Vec3& meet, int16_t& who) {
    TableState& table = w.table;
    const Vec3 from = table.Ball(ball).Position;
    const Vec3 d = Vec3Sub(seg.end, seg.start);
    float best = 1000;
    for (int i = 1; i <= table.NumBalls; ++i) {
        const BallRecord& other = table.Ball(i);
        if (i == ball || !other.OnTable) continue;
        float t = 0;
        // The other ball is taken as still, and t counts in lengths of d: for a 2 m segment t =
        // 0.25 is 0.5 m along. Values above 1 lie past the segment's end and still count, up to
        // 1000. On a tie the lower ball number stays.
        if (FindMeeting3d(w.physics.BallRadius, from, other.Position, d, Vec3{}, t) && t < best) {
            best = t;
            meet = Vec3Add(from, Vec3Scale(d, t));
            who = static_cast<int16_t>(i);
        }
    }
}

#include "rules/update_cue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "foundation/log.h"
#include "physics/cue_pose.h"
#include "rules/shot_control_state.h"
#include "physics/shot_record.h"
#include "foundation/clock.h"
#include "physics/cue_ball_placement.h"
#include "physics/guide_state.h"
#include "physics/guides.h"
#include "physics/physics_params.h"
#include "physics/segment_cast.h"
#include "physics/physics_world.h"
#include "physics/simulation_state.h"
#include "physics/table_in_play.h"
#include "physics/table_state.h"
#include "physics/physics_world.h"
#include "platform/system/program_error.h"
#include "rules/referee_calls.h"
#include "rules/referee_state.h"
#include "rules/rules_link.h"

namespace {

// The least time between two aim messages to the opponent, seconds.
constexpr double kAimSendInterval = 0.1;
// How far the butt rises at each step of a tilt over the table, metres.
constexpr float kTiltStep = 0.004f;
// How far, seen from above, the tilted cue's casts look beside its line for
// the parts of the table they can reach, metres: a millimetre to spare for
// rounding.
constexpr float kTiltSway = 0.001f;


// Whether the segment crosses the table: the cast lowers EarliestFraction
// from 1 to where it first crosses a face. No table loaded crosses nothing.
// With listed, the cast walks what listed holds of the table for the segment
// (SegmentCastList::Crosses: a crossing of the lifted cue leaves
// EarliestFraction at some face it crosses, which the lift's next step sets
// again; its last step crosses nothing).
bool CrossesTable(PhysicsWorld& w, const Segment& seg, SegmentCastList* listed = nullptr) {
    const TableInPlay& inPlay = w.inPlay;
    SimulationState& sim = w.simulation;
    sim.EarliestFraction = 1;
    if (!inPlay.Zone) return false;
    if (listed) return listed->Crosses(w, seg);
    sim.EarliestFraction = inPlay.Zone->CastSegment(w, seg, 1);
    return sim.EarliestFraction < 1;
}

Vec3 WithZ(Vec3 v, float z) {
    v.z = z;
    return v;
}

void UpdateGuides(PhysicsWorld& w, bool RefreshGuides, const ShotControlState& sc) {
    const CuePose& cue = w.cue;
    const ShotRecord& shot = w.Shot();
    const int16_t S = w.physics.SelectedCueBall;
    if (shot.CueMeetsBall && shot.Cueable && cue.CueVisible) {
        w.guides.SetVisible(S, true);
        if (!Vec3Equal(cue.RefPoint, sc.LastRefPointSent) || cue.Spin.x != sc.LastSpinSent.x ||
            cue.Spin.y != sc.LastSpinSent.y) {
            if ((cue.Spin.x == 0 && cue.Butt.z <= 0.4f) || !RefereeOf(w).TrueGuides) {
                MakeStraightguides(w);
            } else if (RefreshGuides) {
                StartTrueGuides(w, cue);
            }
        }
    } else {
        w.guides.SetVisible(S, false);
        w.guides.SetVisible(w.guides.GuideHitBall, false);
    }
}

void SendAim(PhysicsWorld& w, ShotControlState& sc) {
    CuePose& cue = w.cue;
    const RefereeState& referee = RefereeOf(w);
    if (referee.CurrentGame.OpponentIndex <= 0 || referee.CurrentPlayer != referee.IAmPlayer) return;
    // A trial's cue (the computer searching for the player on turn) is no aim
    // of the player's: the opponent sees only the live cue.
    if (!w.ReachesGame()) return;
    const double now = HighResClock();
    if (now - sc.LastAimSendTime <= kAimSendInterval) return;
    if (cue.Spin.x != sc.LastSpinSent.x || cue.Spin.y != sc.LastSpinSent.y)
        GameLink().QGameData(QStringLiteral("SPIN^") + Vec2ToText(cue.Spin) + QStringLiteral("]"));
    if (!Vec3Equal(cue.RefPoint, sc.LastRefPointSent) ||
        w.physics.SelectedCueBall != sc.LastBallSent)
        GameLink().QGameData(QStringLiteral("PP^") + Vec3ToText(cue.RefPoint) + QStringLiteral("]"));
    sc.LastAimSendTime = now;
}

// The cue as LiftCueClearOfBalls raises it, straight up, and the balls
// other than the struck one that it can touch at some height.
class BallsUnderCue {
public:
    // With spare, the balls listed are also those that the cue can touch
    // with its line seen from above moved across by up to spare.
    explicit BallsUnderCue(PhysicsWorld& w, float spare = 0)
        : cue_(w.cue), table_(w.table), R_(w.physics.BallRadius), c_(Axis(cue_)) {
        // Raising the cue moves it straight up, so a ball farther from the
        // cue's line seen from above than its own radius and the butt's can
        // touch it at no height: only the others are listed (with a
        // millimetre to spare for rounding). A cue standing upright has no
        // line seen from above: every ball is listed.
        const int16_t S = w.physics.SelectedCueBall;
        const float reach = std::max(cue_.TipRadius, cue_.ButtRadius) + R_ + 0.001f + spare;
        const float across = std::sqrt(c_.x * c_.x + c_.y * c_.y);
        for (int16_t i = 1; i <= table_.NumBalls; ++i) {
            if (i == S) continue;
            const Vec3& ball = table_.Ball(i).Position;
            const float side = (ball.x - cue_.Tip.x) * c_.y - (ball.y - cue_.Tip.y) * c_.x;
            if (across == 0 || std::fabs(side) < reach * across) near_[count_++] = i;
        }
    }

    // Whether ball i touches the cue raised by h.
    bool Touches(int16_t i, float h) const {
        const Vec3 ball = table_.Ball(i).Position;
        const Vec3 s = Vec3Add(cue_.Tip, Vec3{0, 0, h});
        const Vec3 e = Vec3Add(s, c_);
        const Vec3 p = ClosestPointOnLine(MakeSegment(s, e), ball);
        if (!(Vec3Dot(Vec3Sub(e, p), c_) > 0 && Vec3Dot(Vec3Sub(s, p), c_) < 0)) return false;
        const float t = Vec3Dist(s, p) / cue_.CueLength;
        if (!(t > 0 && t < 1)) return false;
        const float r = cue_.TipRadius + (cue_.ButtRadius - cue_.TipRadius) * t;
        return r + R_ > Vec3Dist(p, ball);
    }

    // Takes the cue as it stands now, its line seen from above still within
    // the spare it was listed with of the line it had then.
    void Follow() { c_ = Axis(cue_); }

    const int16_t* begin() const { return near_.data(); }
    const int16_t* end() const { return near_.data() + count_; }

private:
    static Vec3 Axis(const CuePose& cue) {
        return Vec3Scale(Vec3Normalize(Vec3Sub(cue.Butt, cue.Tip)), cue.CueLength);
    }

    const CuePose& cue_;
    const TableState& table_;
    const float R_;
    // The cue from tip to butt.
    Vec3 c_;
    std::array<int16_t, MaxBalls + 1> near_;
    size_t count_ = 0;
};

// Whether the cue touches none of balls where it stands: when balls lists
// every ball that LiftCueClearOfBalls would try, when it would lift it by 0.
bool ClearOfBalls(const BallsUnderCue& balls) {
    return std::none_of(balls.begin(), balls.end(), [&](int16_t i) { return balls.Touches(i, 0); });
}

// The cue tilted about spot (the chalk spot on the struck ball), its tip
// drawn back draw from it: the butt raised step by step from where it is
// until the whole cue clears the table and the other balls. RefPoint moves
// onto the tilted line (ball - RefPoint along the cue, its length kept), so
// that the stroke, which runs from RefPoint to the ball, carries the tip to
// the spot. False, and the cue as it was, when it clears nothing short of
// standing upright (the obstacle lies at the tip).
bool TiltCueOverTable(PhysicsWorld& w, const Vec3& ball, const Vec3& spot, float draw) {
    CuePose& cue = w.cue;
    const CuePose before = cue;
    const Vec3 butt = cue.Butt;
    const float reach = Vec3Dist(ball, cue.RefPoint);
    // Seen from above, every step's cue runs from a point between its tip's
    // place and spot away from spot as the cue did: each step's cast walks
    // only the parts of the table near that line.
    std::optional<SegmentCastList> near;
    if (w.inPlay.Zone) near.emplace(*w.inPlay.Zone, MakeSegment(spot, butt), w.table, kTiltSway);
    // The balls near that line too, listed once with kTiltSway to spare:
    // they hold every ball a step's cue would list for itself, and the
    // others among them lie too far from its line to touch it, so each step
    // finds the same.
    BallsUnderCue balls(w, kTiltSway);
    for (float rise = kTiltStep; rise <= cue.CueLength; rise += kTiltStep) {
        const Vec3 u = Vec3Normalize(Vec3Sub(spot, Vec3Add(butt, Vec3{0, 0, rise})));
        cue.Tip = Vec3Sub(spot, Vec3Scale(u, draw));
        cue.Butt = Vec3Sub(cue.Tip, Vec3Scale(u, cue.CueLength));
        Vec3 start = cue.Tip;
        Vec3 end = cue.Butt;
        start.z = start.z - cue.TipRadius;
        end.z = end.z - cue.ButtRadius;
        const Segment underside = MakeSegment(start, end);
        // A step whose cue touches a ball, but the last, only makes the
        // reports of its cast when the cast can make no other: whether it
        // crosses the table is not asked, and the next step casts again.
        balls.Follow();
        const bool clearOfBalls = ClearOfBalls(balls);
        if (!clearOfBalls && rise + kTiltStep <= cue.CueLength && near && near->ReportsOnly(underside)) continue;
        if (!CrossesTable(w, underside, near ? &*near : nullptr) && clearOfBalls) {
            cue.RefPoint = Vec3Sub(ball, Vec3Scale(u, reach));
            return true;
        }
    }
    cue = before;
    return false;
}

}  // namespace

Vec3 updatecue(PhysicsWorld& w, bool RefreshGuides) { return updatecue(w, RefreshGuides, ShotControl()); }

Vec3 updatecue(PhysicsWorld& w, bool RefreshGuides, ShotControlState& sc) {
    Vec3 lift;
    try {
        CuePose& cue = w.cue;
        ShotRecord& shot = w.Shot();
        TableState& table = w.table;
        const float R = w.physics.BallRadius;
        const int16_t S = w.physics.SelectedCueBall;
        const Vec3 B = table.Ball(S).Position;

        sc.DrawDistance = Vec3Dist(B, cue.RefPoint) - R;
        const Segment aim = OffsetCueBySpin(MakeSegment(cue.RefPoint, B), cue.Spin);
        if (sc.DrawDistance > 0 && SphereProbe(B, R, aim, shot.ChalkSpot)) {
            shot.ChalkNormal = Vec3Normalize(Vec3Sub(B, shot.ChalkSpot));
            if (shot.ChalkNormal.z == 1)
                ReportError(QStringLiteral("Chalkspot normal.z=1 again"));
        }

        // Where the cue meets the ball before any lift.
        const Vec3 spot = shot.ChalkSpot;
        sc.DrawFraction = sc.DrawDistance / sc.FullDraw;
        const Vec3 d = Vec3Normalize(Vec3Sub(B, cue.RefPoint));
        cue.Tip = Vec3Sub(shot.ChalkSpot, Vec3Scale(d, sc.DrawFraction * sc.FullDraw));
        cue.Butt = Vec3Sub(cue.Tip, Vec3Scale(d, cue.CueLength));

        // The cue's underside must clear the table: the tip end lowered by
        // the tip's radius, the butt end by the butt's. A step raises both
        // ends and nothing else, so the steps cast through the parts of the
        // table that the underside can reach at any height, listed at the
        // first.
        std::optional<SegmentCastList> underside;
        for (;;) {
            Vec3 start = Vec3Add(shot.ChalkSpot, lift);
            Vec3 end = Vec3Add(cue.Butt, lift);
            start.z = start.z - cue.TipRadius;
            end.z = end.z - cue.ButtRadius;
            const Segment seg = MakeSegment(start, end);
            if (!underside && w.inPlay.Zone) underside.emplace(*w.inPlay.Zone, seg, w.table);
            if (!CrossesTable(w, seg, underside ? &*underside : nullptr)) break;
            lift.z = lift.z + 0.001f;
        }
        if (!Vec3Equal(lift, Vec3{})) {
            cue.Tip = Vec3Add(cue.Tip, lift);
            cue.Butt = Vec3Add(cue.Butt, lift);
        }

        if (sc.DrawDistance > 0) {
            shot.CueMeetsBall = SphereProbe(B, R, MakeSegment(cue.Butt, cue.Tip), shot.ChalkSpot);
        } else {
            shot.CueMeetsBall = false;
        }
        shot.Cueable = false;

        if (shot.CueMeetsBall) {
            const Vec3 lift2 = LiftCueClearOfBalls(w);
            if (!Vec3Equal(lift2, Vec3{})) {
                cue.Tip = Vec3Add(cue.Tip, lift2);
                cue.Butt = Vec3Add(cue.Butt, lift2);
                lift = Vec3Add(lift, lift2);
            }
            Vec3 inner;
            if (sc.DrawDistance > 0 && SphereProbe(B, 0.9f * R, MakeSegment(cue.Butt, cue.Tip), inner)) {
                shot.CueMeetsBall = true;
                shot.ChalkNormal = Vec3Normalize(Vec3Sub(B, shot.ChalkSpot));
                shot.Cueable = cueable(w);
            } else {
                shot.CueMeetsBall = false;
            }
        }

        // Lifted so far that it no longer meets the ball (its tip would pass
        // over it) when it met it before, the cue tilts about the chalk spot
        // instead.
        Vec3 unliftedHit;
        if (!shot.CueMeetsBall && lift.z > 0 && sc.DrawDistance > 0 &&
            SphereProbe(B, 0.9f * R, MakeSegment(Vec3Sub(cue.Butt, lift), Vec3Sub(cue.Tip, lift)), unliftedHit)) {
            const CuePose lifted = cue;
            cue.Tip = Vec3Sub(cue.Tip, lift);
            cue.Butt = Vec3Sub(cue.Butt, lift);
            if (TiltCueOverTable(w, B, spot, sc.DrawFraction * sc.FullDraw)) {
                lift = Vec3{};
                shot.ChalkSpot = spot;
                Vec3 inner;
                shot.CueMeetsBall = SphereProbe(B, 0.9f * R, MakeSegment(cue.Butt, cue.Tip), inner);
                if (shot.CueMeetsBall) {
                    shot.ChalkNormal = Vec3Normalize(Vec3Sub(B, shot.ChalkSpot));
                    shot.Cueable = cueable(w);
                }
            } else {
                cue = lifted;
            }
        }

        RefereeState& referee = RefereeOf(w);
        const int32_t gameType = referee.CurrentGame.GameType;
        if (gameType != kPool && gameType != kNineBall) {
            sc.CueSideClear = false;
            const Vec3 u = Vec3Normalize(Vec3Sub(B, WithZ(cue.Butt, R)));
            const bool flag = referee.Player(referee.CurrentPlayer).Handicap;
            const Vec3 s = Vec3Cross(u, flag ? Vec3{0, 0, -1} : Vec3{0, 0, 1});
            sc.CueSidePoint = WithZ(Vec3Add(Vec3Lerp(cue.Tip, cue.Butt, 0.75f), Vec3Scale(s, 0.3f)), R);
            sc.CueSideClear = !CrossesTable(w, MakeSegment(B, sc.CueSidePoint));
        }

        // A trial's copy shows no guides: nobody would see them, and they
        // would ask the window how to draw them from the trial's thread.
        if (w.ReachesGame()) UpdateGuides(w, RefreshGuides, sc);
        SendAim(w, sc);

        sc.LastRefPointSent = cue.RefPoint;
        sc.LastSpinSent = cue.Spin;
        sc.LastBallSent = S;
    } catch (const ProgramError& e) {
        ReportError(e.Description() + QStringLiteral(" in updatecue at ") + QString::number(e.Line()),
                    true);
    }
    return lift;
}

Segment OffsetCueBySpin(const Segment& segment, const Vec2& spin) {
    const Vec3 d = Vec3Normalize(Vec3Sub(segment.end, segment.start));
    const Vec3 side = Vec3Normalize(Vec3Cross(d, Vec3{0, 0, 1}));
    const Vec3 up = Vec3Normalize(Vec3Cross(d, side));
    const Vec3 offset = Vec3Add(Vec3Scale(side, spin.x), Vec3Scale(up, spin.y));
    return MakeSegment(Vec3Add(segment.start, offset), Vec3Add(segment.end, offset));
}

void SetSpinFromChalkSpot(PhysicsWorld& w) {
    CuePose& cue = w.cue;
    const Vec3 B = w.table.Ball(w.physics.SelectedCueBall).Position;
    // The chalk spot seen from the ball's centre towards the butt, upside
    // down: that frame's x runs against OffsetCueBySpin's side axis, so it is
    // turned round here; the two then agree on which side is struck.
    Matrix look;
    D3DXMatrixLookAtLH(look, B, cue.Butt, Vec3{0, 0, -1});
    const Vec3 p = Vec3Transform(w.Shot().ChalkSpot, look);
    cue.Spin = MakeVec2(-p.x, p.y);
}

void ClampChalkSpot() {
    CuePose& cue = Cue();
    const float limit = 0.8f * Physics().BallRadius;
    if (Vec2Length(cue.Spin) > limit) cue.Spin = Vec2Scale(Vec2Normalize(cue.Spin), limit);
}

Vec3 LiftCueClearOfBalls(PhysicsWorld& w) {
    const BallsUnderCue balls(w);
    // The lift is the first of the 1.1 mm steps at which no ball touches the
    // cue. A ball that touches it raises it step by step until that ball is
    // clear; the balls are tried again at the new height until a whole pass
    // raises nothing. Every step is taken because some ball touches the cue
    // at the height before it, so the steps are those of trying every ball
    // at every height, without the passes over balls already clear.
    float h = 0;
    bool raised = true;
    while (raised) {
        raised = false;
        for (const int16_t i : balls) {
            while (balls.Touches(i, h)) {
                h = h + 0.0011f;
                raised = true;
            }
        }
    }
    return Vec3{0, 0, h};
}

Segment SwapSegmentEnds(const Segment& segment) { return MakeSegment(segment.end, segment.start); }

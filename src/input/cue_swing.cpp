/*
 * Turns mouse movement into a cue pose. SwingCue first changes Yaw, Draw and Pitch through
 * ApplySensitivity, then derives RefPoint from them, the power from RefPoint, and finally has the
 * cue rebuilt; each stage reads the result of the one before. RandomizePower moves RefPoint alone,
 * so a later swing, which computes RefPoint from Draw again, discards the spread.
 */
#include "input/cue_swing.h"
#include "foundation/interaction_modes.h"

#include <cmath>

#include "engine/camera_type.h"
#include "foundation/det_math.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "foundation/settings_table.h"
#include "input/pointer_views.h"
#include "rules/modes.h"
#include "platform/gfx/d3dx_math.h"
#include "physics/cue_pose.h"
#include "physics/cue_power.h"
#include "rules/shot_control_state.h"
#include "physics/shot_record.h"
#include "rules/update_cue.h"
#include "physics/physics_params.h"
#include "physics/table_state.h"
#include "physics/physics_world.h"
#include "rules/players.h"
#include "rules/referee_state.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// The opponent's turn.

float Sign(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

// Pitch lowered by the tilt sensitivity's share of the wheel, kept within
// [limit, 0.2].
void Tilt(CuePose& cue, float& wheel, float limit) {
    // With setting 5 at 99 the sensitivity factor is 1, so a wheel value of 10 lowers Pitch by 10
    // / 5000 = 0.002 radians.
    const float t = cue.Pitch - ApplySensitivity(wheel, 5, 10) / 5000;
    if (t > 0.2f) {
        cue.Pitch = 0.2f;
    } else if (t > limit) {
        cue.Pitch = t;
    } else {
        cue.Pitch = limit;
    }
}

}  // namespace

float ApplySensitivity(float& value, int settingIndex, float scale) {
    // Scale is the size that passes unchanged; smaller movements shrink and larger ones grow. With
    // scale 10, 20 becomes about 40.6 and 5 about 2.5. The sign survives because the power takes
    // the magnitude. The caller's variable is overwritten with this curved value, before the
    // setting is applied.
    value = static_cast<float>(value * det::pow(std::fabs(value) / scale, 1.02));
    // The added 0.01 keeps a setting of 0 from freezing the cue: 0 gives a factor of 0.01, 99
    // gives 1.
    return static_cast<float>(value * (Settings().at(static_cast<size_t>(settingIndex)).value / 100.0 + 0.01));
}

void SwingCue(const Vec3& delta, bool Force) {
    CuePose& cue = Cue();
    ShotControlState& sc = ShotControl();
    if (Modes().mode == kOpponentPlaying) ReportError(QStringLiteral("Swing Cue in Opponents turn"));
    if (Vec3LengthSq(delta) == 0 && !Force) return;

    const int32_t cameraType = ViewsUnderPointer().CurrentCameraType();
    Vec3 m;
    if (cameraType == CameraTypeCue) {
        m = delta;
    } else if (cameraType == CameraTypeOverhead) {
        // Mouse y grows towards the user while the camera's y points up, hence the minus. The
        // wheel goes in as minus z because ahead is down for a camera looking straight down: a
        // wheel of 5 becomes -5 ahead, which is +5 in world z, so m.z is the wheel again.
        m = ViewsUnderPointer().CurrentBillboard(Vec3{delta.x, -delta.y, -delta.z});
    }
    // Steepest cue: 60 degrees in snooker games, 72 in the others. Pitch is negative with the butt
    // raised, so this is a lower bound.
    const float limit = IsSnookerGame(Referee().CurrentGame.GameType) ? static_cast<float>(-kPi / 3)
                                                                     : static_cast<float>(-kPi / 2.5);
    const float R = Physics().BallRadius;
    const Vec3 ball = Table().Ball(Physics().SelectedCueBall).Position;

    Vec2 along;
    Vec2 across;
    if (cameraType == CameraTypeCue) {
        // The larger axis wins, so a shaky hand cannot change aim and power in one report: (8, 3)
        // only turns the cue, (3, 8) only draws it. A tie draws.
        if (std::fabs(m.x) > std::fabs(m.y)) {
            cue.Yaw = cue.Yaw - ApplySensitivity(m.x, 3, 10) / 5000;
        } else {
            cue.Draw = cue.Draw + ApplySensitivity(m.y, 4, 5) / 2000;
        }
        Tilt(cue, m.z, limit);
    } else if (cameraType == CameraTypeOverhead) {
        Tilt(cue, m.z, limit);
        // Points from the ball towards the butt, so movement along it draws the cue back and
        // movement against it pushes forward.
        const Vec2 CueDir2D = Vec2Normalize(Vec2{cue.RefPoint.x - ball.x, cue.RefPoint.y - ball.y});
        const Vec2 move{m.x, m.y};
        const float dot = Vec2Dot(CueDir2D, move);
        // Splits the movement: with the butt towards (1, 0), a move of (3, 4) gives along (3, 0)
        // and across (0, 4). Across is longer, so the cue turns.
        along = Vec2Scale(CueDir2D, dot);
        across = Vec2Sub(move, along);
        if (Vec2Length(along) < Vec2Length(across)) {
            float size = Vec2Length(across);
            const float a = ApplySensitivity(size, 3, 12) / 4;
            across = Vec2Scale(Vec2Normalize(across), a);
            if (across.x != 0 || across.y != 0) {
                // The sign tells on which side of the cue the pointer moved, so the butt follows
                // the pointer.
                const float turn = Vec2Cross(Vec3{across.x, across.y, 0}, Vec3{CueDir2D.x, CueDir2D.y, 0});
                cue.Yaw = static_cast<float>(cue.Yaw - det::atan(Vec2Length(across) / 1000.0) * Sign(turn));
            }
        }
        // Unlike in the Cue Cam, the draw also changes in a report that turned the cue.
        float power = Vec2Length(along) * Sign(dot);
        cue.Draw = cue.Draw + ApplySensitivity(power, 4, 21) / 1000;
    }

    // Pushing through the ball swaps the cue to its other side.
    if (2 * Vec2Length(across) < Vec2Length(along) && cue.Draw < -0.1f) {
        cue.Draw = -cue.Draw;
        if (cameraType == CameraTypeOverhead) cue.Yaw = static_cast<float>(cue.Yaw + kPi);
    }
    // A small push past the ball, down to -0.1, ends here at 0 instead of swapping sides.
    if (cue.Draw < 0) cue.Draw = 0;
    if (cue.Draw > 1) cue.Draw = 1;

    // A positive turn about the side axis lowers the butt, and a negative
    // Pitch must raise it.
    const Vec3 side = Vec3Normalize(Vec3Cross(Vec3Normalize(cue.BaseDir), Vec3{0, 0, 1}));
    Matrix turn;
    D3DXMatrixRotationAxis(turn, side, -cue.Pitch);
    Vec3 v;
    D3DXVec3TransformNormal(v, cue.BaseDir, turn);
    // Yaw comes after the tilt because the side axis was taken from the unturned BaseDir; in the
    // other order the cue would tilt about the wrong axis.
    D3DXMatrixRotationAxis(turn, Vec3{0, 0, 1}, cue.Yaw);
    D3DXVec3TransformNormal(v, v, turn);
    // With a BaseDir of unit length, Draw 0 puts the point on the ball's surface and Draw 1 puts
    // it FullDraw behind that.
    cue.RefPoint = Vec3Add(ball, Vec3Scale(v, cue.Draw * sc.FullDraw + R));
    if (cue.RefPoint.z < 1.05f * R) cue.RefPoint.z = 1.05f * R;

    // Saved after RefPoint has its final value, so the copies hold this swing's result.
    if (Physics().SelectedCueBall == 1) {
        sc.WhitePoseSaved = true;
        sc.WhitePose = cue;
        sc.WhiteRefPoint = cue.RefPoint;
        sc.WhiteSpin = cue.Spin;
    }

    // Measured from RefPoint and not taken from Draw, so the height limit above is included.
    Shot().PowerPercent = PowerPercentOfDraw(DrawFraction(ball, cue.RefPoint, R, sc.FullDraw));

    updatecue(Live(), true);
}

void RandomizePower(float pm) {
    CuePose& cue = Cue();
    const float R = Physics().BallRadius;
    const Vec3 ball = Table().Ball(Physics().SelectedCueBall).Position;
    const Vec3 v = Vec3Sub(cue.RefPoint, ball);
    // With pm 0.1 and a random number of 0.75 the factor is 0.9 + 0.15 = 1.05.
    float d = Vec3Length(v) * (1 - pm + 2 * pm * Rnd());
    if (d < R) d = 1.01f * R;
    cue.RefPoint = Vec3Add(ball, Vec3Scale(Vec3Normalize(v), d));
}

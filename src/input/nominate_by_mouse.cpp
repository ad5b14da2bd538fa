/*
 * Turns a pointer position into NominateBall calls, by testing the pick ray against the balls or a
 * point against the score panel's button rectangles. Nominatebymouse chooses between the two by
 * the current view's camera type, while HitTestBallButtons goes straight to the buttons. The table
 * route and HitTestBallButtons act only when NominationDue and MayNominate both hold.
 */
#include "input/nominate_by_mouse.h"
#include "foundation/interaction_modes.h"

#include "engine/camera_type.h"
#include "foundation/log.h"
#include "foundation/vector_math.h"
#include "input/pointer_views.h"
#include "input/pointer_window.h"
#include "rules/modes.h"
#include "rules/shot_control_state.h"
#include "physics/physics_params.h"
#include "physics/table_state.h"
#include "platform/system/program_error.h"
#include "rules/players.h"
#include "rules/referee_calls.h"
#include "rules/referee_state.h"

namespace {

// The score panel has buttons for balls up to this one.
constexpr int16_t kLastButton = 22;

bool NominationDue() {
    RefereeState& referee = Referee();
    return referee.Player(referee.CurrentPlayer).BallOn == kBallOnAnyColour || referee.FreeBallFlag;
}

// The user at this machine answers for the player on turn.
bool MayNominate() {
    RefereeState& referee = Referee();
    return BothHumanLocal(referee) || referee.CurrentPlayer == referee.IAmPlayer || referee.IAmPlayer == 0;
}

// Points on an edge are outside: with Left 10 and Right 20, x = 10 fails and 10.5 passes.
bool StrictlyInside(const RECT& r, float x, float y) {
    return static_cast<float>(r.Left) < x && x < static_cast<float>(r.Right) && static_cast<float>(r.Top) < y &&
           y < static_cast<float>(r.Bottom);
}

}  // namespace

void Nominatebymouse() {
    // Marks the last stage reached (0, 10, 20 or 30), which the report in the catch block gives as
    // the place of the fault.
    int line = 0;
    try {
        PointerViews& views = ViewsUnderPointer();
        const int32_t mode = Modes().mode;
        line = 10;
        if (mode == kRunningShot || mode == kOpponentPlaying || !views.HasCurrentView()) return;
        TableState& table = Table();
        const RefereeState& referee = Referee();
        const int32_t camera = views.CurrentCameraType();
        line = 20;
        if (camera == CameraTypeCue || camera == CameraTypeOverhead) {
            if (NominationDue() && MayNominate()) {
                const Segment ray = ShotControl().Mouse.ray;
                const float R = Physics().BallRadius;
                for (int16_t i = 1; i <= table.NumBalls; ++i) {
                    // Without a free ball only a Value above 1 qualifies; with one, each ball
                    // does.
                    if (!(table.Ball(i).Value > 1 || referee.FreeBallFlag)) continue;
                    Vec3 hit;
                    if (SphereProbe(table.Ball(i).Position, R, ray, hit)) NominateBall(Referee(), i);
                }
                WindowUnderPointer().SetMousePointer(0);
            }
        } else if (camera == CameraTypeScorePanel) {
            line = 30;
            // The buttons are compared in screen coordinates, so the view's pointer position is
            // converted first. HitTestBallButtons compares its x and y as given.
            const Vec2 p = views.CurrentViewToScreen(ShotControl().MousePoint);
            for (int16_t i = referee.NumReds + 1; i <= table.NumBalls; ++i) {
                RECT r;
                if (views.BallButton(i, r) && StrictlyInside(r, p.x, p.y)) {
                    NominateBall(Referee(), i);
                    break;
                }
            }
        }
    } catch (...) {
        const ProgramError e = AsProgramError(std::current_exception());
        ReportError(e.Description() + QStringLiteral(" in Nominatebynouse at ") + QString::number(line), true);
    }
}

bool IsOnBall(int16_t ball, float x, float y) {
    return Vec3Dist(Table().Ball(ball).Position, Vec3{x, y, 0}) < Physics().BallRadius;
}

void HitTestBallButtons(float x, float y) {
    if (!NominationDue() || !MayNominate()) return;
    for (int16_t i = 0; i <= kLastButton; ++i) {
        RECT r;
        // The rectangle is read only after BallButton has answered true, so a ball without a
        // button is passed over.
        if (ViewsUnderPointer().BallButton(i, r) && StrictlyInside(r, x, y)) NominateBall(Referee(), i);
    }
}

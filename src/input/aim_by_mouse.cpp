/*
 * Turns mouse reports into aiming, striking, dragging and editing. Dinput_MouseChange finds
 * presses and releases by comparing the buttons with those kept in ShotControl(), acts on them
 * according to the interaction mode, and then applies the movement in whatever mode results. A
 * left release in the swing or spin mode goes through Stroke, which warns, gives up the aim or
 * shoots. ReadDinputMouse separately copies the window's mouse totals into the shared mouse state.
 */
#include "input/aim_by_mouse.h"
#include "foundation/interaction_modes.h"

#include <cmath>

#include "engine/camera_type.h"
#include "foundation/clock.h"
#include "foundation/random.h"
#include "foundation/translation.h"
#include "foundation/window_services.h"
#include "input/pointer_views.h"
#include "input/pointer_window.h"
#include "input/editor_pointer.h"
#include "input/mode_changes.h"
#include "input/strike.h"
#include "rules/modes.h"
#include "rules/loop_state.h"
#include "engine/cls_grid.h"
#include "engine/camera_state.h"
#include "engine/aim_camera.h"
#include "rules/respotting.h"
#include "platform/gfx/d3dx_math.h"
#include "physics/cue_pose.h"
#include "input/cue_swing.h"
#include "input/dinput.h"
#include "rules/shot_control_state.h"
#include "physics/shot_record.h"
#include "rules/update_cue.h"
#include "online/link/ball_positions.h"
#include "physics/guide_state.h"
#include "physics/guides.h"
#include "physics/physics_params.h"
#include "physics/table_state.h"
#include "physics/physics_world.h"
#include "rules/players.h"
#include "rules/referee_state.h"
#include "rules/rules_link.h"

namespace {

// Interaction modes.

// The message box buttons of a warning.
constexpr long kWarningButtons = 680;
// A press shorter than this is a click, seconds.
constexpr float kClickTime = 0.2f;

void StoreButtons(const Dinput& d) {
    ShotControlState& sc = ShotControl();
    sc.PrevLeftButton = d.LeftButton;
    sc.PrevRightButton = d.RightButton;
}

// The English wording is what xlate looks up, so a reworded text needs its language file entry
// changed as well.
void Warn(const char* text, const char* title) {
    Window().MyMsgBox(xlate(QString::fromLatin1(text)), kWarningButtons, xlate(QString::fromLatin1(title)));
}

// Aim abandoned or finished without a stroke: the cursor is free again.
void FreePointer() {
    WindowUnderPointer().ArrowPointer();
    WindowUnderPointer().ReleaseCursor();
    // Clears a miss left by the abandoned aim, which Stroke would otherwise read as a miscue.
    Shot().CueMeetsBall = true;
}

// The release of the left button in the swing or spin mode. False when the
// handler ends here.
bool Stroke() {
    RefereeState& referee = Referee();
    const ShotRecord& shot = Shot();
    // A cue that misses the ball is a miscue only if there is power behind it; the mode then
    // stays, so the player can correct the cue. With zero power the release just gives up the aim.
    if (!shot.CueMeetsBall) {
        if (shot.PowerPercent != 0) {
            Warn("Raise the butt of the cue with the mousewheel - until the chalkspot is visible on the cueball",
                 "Miscue");
            WindowUnderPointer().Beep();
            WindowUnderPointer().Beep();
        } else {
            FreePointer();
            ModeChange().PopMode(3);
            AimCamPos = ViewsUnderPointer().PullCameraIn(Cue(), 0.6f, 0.6f);
        }
        return false;
    }
    // Tested before the power, so even a release without power asks for the missing nomination and
    // goes back to picking.
    const bool anyColour = referee.Player(referee.CurrentPlayer).BallOn == kBallOnAnyColour;
    if (referee.NominatedBall == 0 && (anyColour || referee.FreeBallFlag)) {
        if (referee.FreeBallFlag) {
            Warn("You must nominate a ball before taking your shot - aim at, or move the mouse cursor over a "
                 "ball to nominate it.",
                 "Nominate a ball");
        } else {
            Warn("You must nominate a colour before taking your shot. aim at, or move the mouse over a ball "
                 "to nominate it.",
                 "Nominate a colour");
        }
        ModeChange().Setmode(kPickCueBall, 0, true);
        return false;
    }
    // Giving up the aim here still returns true, so the caller goes on in the mode that PopMode
    // leaves.
    if (shot.PowerPercent <= 0) {
        FreePointer();
        ModeChange().PopMode(2);
        return true;
    }
    // A replay is excluded, so its stroke gets no random change.
    const bool breakShot = referee.Breakshot && !Loop().ActionReplay;
    if (breakShot) RandomizePower(0.03f);
    if (breakShot && shot.PowerPercent > 70) {
        // At 95 percent power the shift is Rnd() * 0.0006, at 80 percent Rnd() * 0.0003, and at 70
        // or below there is none. It is added when ball 1 has y above 0 and subtracted otherwise.
        const float spread = shot.PowerPercent > 90 ? 0.0006f : 0.0003f;
        CuePose& cue = Cue();
        if (Table().Ball(1).Position.y > 0) {
            cue.RefPoint.y = cue.RefPoint.y + Rnd() * spread;
        } else {
            cue.RefPoint.y = cue.RefPoint.y - Rnd() * spread;
        }
    }
    Shoot();
    return true;
}

}  // namespace

void Dinput_MouseChange(Dinput& d) {
    PointerViews& views = ViewsUnderPointer();
    PointerWindow& pointer = WindowUnderPointer();
    EditorPointer& editor = EditorUnderPointer();
    if (!views.HasSceneAndEngine()) return;
    ShotControlState& sc = ShotControl();
    // Taken before a new press overwrites LastMouseTime, so on a release it is the length of the
    // press.
    const float sincePress = static_cast<float>(HighResClock() - sc.LastMouseTime);
    Loop().EnergySave = false;

    // Copied before ResetCounters runs; the steps below work on this copy, with the wheel halved.
    Vec3 delta{d.mx, d.my, d.mz / 2};

    const int32_t mode = Modes().mode;
    if (editor.EditingTable() || mode == kDragBall) {
        if (mode == kDragBall) Grid().Minor = 0.1f;
        // Here wheel counts add up, while the other branch replaces the offset with each report.
        // With a grid step of 0.1, a count of 4 moves offset and depth by 4 * 0.1 * 5 = 2.
        const float amount = d.mz * Grid().Minor * 5;
        sc.WheelOffset = sc.WheelOffset + amount;
        Cameras().EditorGridDepth += amount;
        views.UpdatePointerRay();
    } else {
        sc.WheelOffset = d.mz;
        d.ResetCounters();
    }

    // The changes of the buttons since the last report, taken once: the
    // help line and the mode changes below let pending events run, and a
    // report handled meanwhile must not see the same press or release again
    // (a move right after the release that chose the spot would strike or
    // cancel the aim with it).
    const bool leftPressed = d.LeftButton != 0 && sc.PrevLeftButton == 0;
    const bool leftReleased = d.LeftButton == 0 && sc.PrevLeftButton != 0;
    const bool rightPressed = d.RightButton != 0 && sc.PrevRightButton == 0;
    const bool rightReleased = d.RightButton == 0 && sc.PrevRightButton != 0;
    StoreButtons(d);

    // Movement arriving in the same report as the press does not count, because the press clears
    // the flag just below.
    if (d.LeftButton != 0 && (std::fabs(delta.x) > 0 || std::fabs(delta.y) > 0)) sc.MovedSinceMouseDown = true;
    if (leftPressed) {
        sc.LastMouseTime = HighResClock();
        sc.MovedSinceMouseDown = false;
    }

    const RefereeState& referee = Referee();
    // The respot text stays up while the right button is held; the release restores the mode's own
    // help.
    if (rightPressed && mode == kPickCueBall && referee.NominatedBall != 0)
        pointer.ShowHelp(Respotinfo(referee.NominatedBall), QStringLiteral("help"));
    if (rightReleased && mode == kPickCueBall) pointer.ShowHelp(Modes().HelpTexts[static_cast<size_t>(kPickCueBall)], QStringLiteral("help"));

    // The cases test the mode the report began with, so one release takes one step: leaving the
    // chalk spot mode does not also strike.
    if (leftReleased) {
        // A drag that set the spin ends by leaving the mode: 0.5 s with movement pops it, whereas
        // a 0.1 s click falls through to Stroke.
        if (sincePress > kClickTime && mode == kSetSpin && sc.MovedSinceMouseDown && !sc.LegacySpin) {
            ModeChange().PopMode(1);
        } else if (mode == kChalkSpot) {
            ModeChange().Setmode(kSwingCue, 0, true);
        } else if (mode == kSetSpin || mode == kSwingCue) {
            if (!Stroke()) return;
        } else if (mode == kDragBall) {
            pointer.Beep();
            ModeChange().PopMode(1);
            sc.SetPickingCueBallAt = 0;
        }
    }

    // The mode may have changed above: each step reads it afresh.
    int32_t now = Modes().mode;
    const Vec2 pos = sc.Mouse.pos;
    if (now != kMovingView && now != kSizingView && now != kSwingCue) views.ViewAtPoint(pos);
    if (now == kPickCueBall || now == kBallInHand || editor.EditingTable() || Loop().PausedGame)
        views.ViewMouseDown(pos);

    now = Modes().mode;
    if (now == kSizingView && views.HasCurrentView() &&
        (pos.x != sc.MouseDownPos.x || pos.y != sc.MouseDownPos.y))
        views.SizeCurrentView(Vec2Sub(pos, sc.MouseDownPos));

    const int16_t S = Physics().SelectedCueBall;
    GuideState& guides = GuideSet();
    if (guides.GrowingGuide && Guide(S).Count > 1) {
        // Cleared first, so the true guides start once each time the flag has been set.
        guides.GrowingGuide = false;
        StartTrueGuides(Live(), Cue());
    }

    if (!views.HasCurrentView()) return;
    // The ray must be refreshed before it is copied for the steps below.
    views.UpdatePointerRay();
    now = Modes().mode;
    const Segment ray = sc.Mouse.ray;
    if (now == kEditorPick) {
        if (views.CurrentCameraType() == CameraTypeCue) editor.PickUnderMouse(ray);
    } else if (now == kEditorDrag) {
        sc.MousePoint = editor.SnapToVertex(ray);
        editor.DragSelected(Vec3Sub(sc.MousePoint, sc.PickPoint));
    } else if (now == kMovingTexture || now == kStretchingTexture) {
        Vec3 g;
        // Transformed as a direction, so the grid's translation does not enter. The difference is
        // pick point minus mouse point, opposite to the pointer's movement.
        D3DXVec3TransformNormal(g, Vec3Sub(sc.PickPoint, sc.MousePoint), Grid().WorldToGrid());
        if (now == kMovingTexture) {
            editor.MoveTexture(g);
        } else {
            editor.StretchTexture(g);
        }
    } else if (d.LeftButton != 0 && now == kDragBall && sc.SelectedBall != 0) {
        BallRecord& ball = Table().Ball(sc.SelectedBall);
        // Adds the whole offset since the pick to the starting position, so repeated reports do
        // not accumulate error. Start 1.0, pick 1.2 and mouse 1.5 give 1.3.
        ball.Position = Vec3Add(sc.BallDragStart, Vec3Sub(sc.MousePoint, sc.PickPoint));
        if (referee.CurrentGame.OpponentIndex > 0) GameLink().QGameData(BallPositionCommand(sc.SelectedBall));
    } else if (!pointer.ShiftKeyDown() && now == kSwingCue) {
        // With Shift held, the swing mode skips this branch and moves the contact spot in the next
        // one.
        SwingCue(delta, false);
        // True for a movement longer than 20: (16, 16, 0) gives 512. The guide is then capped at
        // 10 before updatecue runs; a lower limit is kept.
        if (Vec3LengthSq(delta) > 400) {
            GuideRecord& guide = Guide(S);
            if (guide.MaxCount > 10) guide.MaxCount = 10;
        }
        updatecue(Live(), true);
    } else if (now == kSwingCue || now == kSetSpin || now == kChalkSpot) {
        CuePose& cue = Cue();
        // A movement of 50 in x and 100 in y changes the spin by 0.01 and -0.02. The clamp must
        // follow the addition and precede updatecue.
        cue.Spin = Vec2Add(cue.Spin, Vec2{delta.x / 5000, -delta.y / 5000});
        ClampChalkSpot();
        // Already spent on the spin, so only the wheel part reaches SwingCue.
        delta.x = 0;
        delta.y = 0;
        SwingCue(delta, false);
        updatecue(Live(), true);
    }
}

void ReadDinputMouse() {
    MouseState& m = ShotControl().Mouse;
    const Vec3 totals = WindowUnderPointer().MouseTotals();
    // The totals overwrite the old ones, so a repeated call does not count movement twice.
    m.mx = totals.x;
    m.my = totals.y;
    m.mz = totals.z;
    WindowUnderPointer().ShowPointer();
}

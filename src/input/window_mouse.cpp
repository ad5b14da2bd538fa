/*
 * Turns mouse presses, moves and releases into play, view or editor actions, chosen by the current
 * interaction mode. A press stores the pointer, settles which view and text box are active, and
 * passes through any open boxes before it acts. A move previews a pick, the white or a view's new
 * place, and a release commits that or steps back. The handlers share the shot-control state: a
 * press works on the ball the moves selected, and a release measures from the point its press
 * stored. On line, the chosen ball and the white's place also go to the opponent.
 */
#include "input/window_mouse.h"
#include "foundation/interaction_modes.h"

#include <array>
#include <utility>

#include "engine/camera_type.h"
#include "foundation/clock.h"
#include "foundation/log.h"
#include "foundation/sound_engine.h"
#include "foundation/translation.h"
#include "foundation/window_services.h"
#include "input/aim_by_mouse.h"
#include "input/pointer_views.h"
#include "input/pointer_window.h"
#include "input/editor_pointer.h"
#include "input/mode_changes.h"
#include "rules/modes.h"
#include "rules/loop_state.h"
#include "engine/cls_grid.h"
#include "engine/aim_camera.h"
#include "physics/cue_pose.h"
#include "input/cue_swing.h"
#include "input/nominate_by_mouse.h"
#include "rules/shot_control_state.h"
#include "input/place_chalk_spot.h"
#include "rules/update_cue.h"
#include "online/link/ball_positions.h"
#include "physics/guide_state.h"
#include "physics/physics_params.h"
#include "physics/table_in_play.h"
#include "physics/table_state.h"
#include "physics/physics_world.h"
#include "platform/system/program_error.h"
#include "rules/players.h"
#include "rules/referee_state.h"
#include "rules/respotting.h"
#include "rules/rules_link.h"
#include "rules/white_placement.h"

namespace {

// Interaction modes.

constexpr int16_t kLeft = 1;
constexpr int16_t kRight = 2;
constexpr int16_t kArrow = 1;
constexpr int16_t kDefaultPointer = 0;
constexpr int16_t kBoxSound = 2;
constexpr long kMouseWarningNotice = 680;
constexpr long kNotice = 627;
// The cue starts tilted slightly down at the ball picked.
constexpr float kPickTilt = -0.075f;
// The cue starts further back for the break than for other strokes.
constexpr float kBreakDraw = 0.75f;
constexpr float kPickDraw = 0.5f;
// A right release nearer than this to its press is a click, pixels.
constexpr float kClickDistance = 3;

// The table editor's tool modes, whose presses the editor handles.
bool EditorToolMode(int32_t m) {
    // Both ends of a range belong to it: 43 and 45 are tool modes, while 44 falls in the gap and
    // is not. A new tool mode must be added here, or its press ends in the unhandled-mode report.
    static constexpr std::array<std::pair<int32_t, int32_t>, 16> kRanges{{{7, 8},
                                                                          {9, 10},
                                                                          {13, 16},
                                                                          {23, 26},
                                                                          {31, 32},
                                                                          {39, 43},
                                                                          {45, 46},
                                                                          {48, 50},
                                                                          {55, 57},
                                                                          {65, 70},
                                                                          {72, 75},
                                                                          {80, 81},
                                                                          {84, 85},
                                                                          {90, 95},
                                                                          {100, 102},
                                                                          {119, 120}}};
    for (const auto& [from, to] : kRanges)
        if (m >= from && m <= to) return true;
    return false;
}

bool OnLine() { return Referee().CurrentGame.OpponentIndex > 0; }

// Says nothing about being on line, so callers pair it with OnLine.
bool LocalTurn() { return Referee().CurrentPlayer == Referee().IAmPlayer; }

bool PlayingCamera(int32_t type) { return type == CameraTypeCue || type == CameraTypeOverhead; }

// Mode 1: the ball under the pointer becomes the ball to strike, the cue
// pointing at it from the Cue Cam's side.
void PickBallToStrike() {
    RefereeState& referee = Referee();
    if (referee.gameover) {
        Window().MyMsgBox(xlate(QStringLiteral("The Game is Over, Select, 'File','New Game' in the menus")),
                          kMouseWarningNotice, xlate(QStringLiteral("Game Over")));
        return;
    }
    // Out of turn is only reported here and the cue is still set up; Shoot is what refuses the
    // stroke.
    if (OnLine() && !LocalTurn()) ReportError(QStringLiteral("Not your turn - but you can cue!"), false);
    const int16_t S = Physics().SelectedCueBall;
    // Ball 0 means none has been picked yet. The pick itself was made by the moves before this
    // press.
    if (!PlayingCamera(ViewsUnderPointer().CurrentCameraType()) || S == 0) return;

    const Vec3 b = Table().Ball(S).Position;
    Vec3 c;
    // Without a Cue Cam the cue comes from the foot of the table.
    if (!ViewsUnderPointer().CueCamPosition(c)) c = Vec3Sub(b, InPlay().TableFrame.TableAxis);
    Vec3 a = Vec3Normalize(Vec3Sub(b, c));
    // The camera's own height is thrown away and a fixed tilt put in. A unit direction of (0, 0.6,
    // -0.8) becomes (0, 0.6, -0.075), and normalizing again gives about (0, 0.992, -0.124), so the
    // tilt grows a little when the camera looks down steeply.
    a.z = kPickTilt;
    a = Vec3Normalize(a);

    CuePose& cue = Cue();
    // The base direction runs from the ball back towards the player, opposite to the stroke, hence
    // the sign change.
    cue.BaseDir = Vec3Scale(a, -1);
    cue.Yaw = 0;
    cue.Pitch = 0;
    cue.Draw = referee.Breakshot ? kBreakDraw : kPickDraw;
    cue.Spin = {0, 0};
    // The pose is complete before the mode changes, so the chalk-spot mode does not start on the
    // previous stroke's cue.
    ModeChange().Setmode(kChalkSpot, 0, true);
    SwingCue(Vec3{0, 0, 0}, true);
    if (OnLine()) GameLink().QGameData(QStringLiteral("CUEBALL^") + QString::number(S) + QStringLiteral("]"));
}

// A right release in the swing or spin mode: back to the white's pose, or
// back to picking the ball. True when the release ends here.
bool CancelAim() {
    ShotControlState& sc = ShotControl();
    PhysicsParams& physics = Physics();
    sc.CameraBallPosition = Table().Ball(physics.SelectedCueBall).Position;
    AimCamPos = ViewsUnderPointer().PullCameraIn(Cue(), 0.6f, 0.6f);
    // Stepping back takes two releases when another ball was chosen over the white. The first
    // restores the white and keeps the mode; as ball 1 is then selected, the next one skips this
    // branch and leaves aiming.
    if (physics.SelectedCueBall != 1 && sc.WhitePoseSaved) {
        // Must run before the selection changes, since it names the ball whose guide is hidden.
        SetGuideVisible(physics.SelectedCueBall, false);
        physics.SelectedCueBall = 1;
        if (OnLine()) GameLink().QGameData(QStringLiteral("CUEBALL^1]"));
        CuePose& cue = Cue();
        cue = sc.WhitePose;
        // The reference point and spin have saves of their own and are written after the whole
        // pose, which would otherwise overwrite them.
        cue.RefPoint = sc.WhiteRefPoint;
        cue.Spin = sc.WhiteSpin;
        SetGuideVisible(1, true);
        return true;
    }
    WindowUnderPointer().SetMousePointer(kArrow);
    // Sent only by the player whose turn it is; someone cueing out of turn leaves the opponent's
    // display alone.
    if (OnLine() && LocalTurn()) GameLink().QGameData(QStringLiteral("HIDETRAJS]"));
    WindowUnderPointer().ReleaseCursor();
    sc.SetPickingCueBallAt = SecondsSinceMidnight();
    ModeChange().PopMode(1);
    // False lets RightRelease go on to its own pop, so a second mode comes off the stack unless
    // the game is paused.
    return false;
}

// The right release outside the modes with a release of their own.
void RightRelease() {
    EditorPointer& editor = EditorUnderPointer();
    ShotControlState& sc = ShotControl();
    const int32_t mode = Modes().mode;
    // The drag is undone before its mode is popped, and the skins are refreshed last so that they
    // show the restored shape.
    if (mode == kEditorDrag) {
        editor.EditorUndoDrag();
        ModeChange().PopMode(1);
        editor.UpdateSkins();
        return;
    }
    // Checked ahead of the slewing test, which needs a current camera to ask.
    if (!ViewsUnderPointer().HasCurrentView()) {
        ModeChange().PopMode(1);
        return;
    }
    if (editor.EditingTable()) editor.UpdateSkins();
    if (ViewsUnderPointer().CurrentCameraSlewing()) return;
    // Tells a click from a drag. Pressed at (100, 100) and released at (102, 102) the distance is
    // about 2.83, a click; released at (103, 100) it is exactly 3 and no longer one.
    if (Vec2Dist(sc.Mouse.pos, sc.MouseDownPos) < kClickDistance && mode == kEditorPick) {
        editor.EditUnderCursor();
        return;
    }
    if (mode == kAddFanVertex || mode == kZigZagStrip) editor.UpdateSkins();
    // With LegacySpin on, the right button leads from swinging to spin, so aiming is cancelled
    // only by a release in the spin mode.
    if (mode == kSwingCue && sc.LegacySpin) {
        ModeChange().Setmode(kSetSpin, 0, true);
        return;
    }
    if ((mode == kSwingCue || mode == kSetSpin) && CancelAim()) return;
    // While the game is paused the mode stays as it is.
    if (!Loop().PausedGame) ModeChange().PopMode(1);
}

// Mode 3: the white follows the pointer over the places it may stand.
void PreviewWhite() {
    RefereeState& referee = Referee();
    TableState& table = Table();
    // A computer player's white does not follow the mouse, and an empty table is ruled out before
    // ball 1 is touched.
    if (referee.Player(referee.CurrentPlayer).IsComputer || table.NumBalls == 0) return;
    ShotControlState& sc = ShotControl();
    const float R = Physics().BallRadius;
    sc.MousePoint.z = 0;
    // A refused point returns before the white is changed, so it stays at the last accepted place,
    // which is where PlaceWhite will put it down.
    if (!validwhitepositiom(sc.MousePoint)) return;
    // The free-space test is made at the ball's centre, one radius above the table plane.
    if (!IsPositionFree(Live(), Vec3Add(sc.MousePoint, Vec3{0, 0, R}), 1)) return;
    BallRecord& white = table.Ball(1);
    white.Position = sc.MousePoint;
    white.OnTable = true;
    // Set after the position is copied, because the copy brought a height of zero. With a radius
    // of 0.026 the centre ends at 0.027, just clear of the table plane.
    white.Position.z = R + 0.001f;
}

// Fixes the white where the preview left it. If that place is not allowed the mode does not
// change, so the player still has the ball in hand and can try again.
void PlaceWhite() {
    Vec3 eye;
    if (ViewsUnderPointer().CueCamPosition(eye)) AimCamPos = eye;
    BallRecord& white = Table().Ball(1);
    if (!validwhitepositiom(white.Position)) return;
    // Sent once the place has been checked, so the opponent does not receive a refused one.
    if (OnLine()) SendWhitePosition();
    white.Respot = false;
    white.OnTable = true;
    ModeChange().Setmode(kPickCueBall, 0, true);
}

}  // namespace

void ComposeBox_MouseDown() {
    ShotControlState& sc = ShotControl();
    sc.LastMouseTime = HighResClock();
    Loop().EnergySave = false;
    const int32_t mode = Modes().mode;
    // FocusCompose empties the box, so a press in a box that already has the focus must stop here
    // or it would wipe the text being typed. The welcome mode and a view being moved or sized also
    // keep the focus where it is.
    if (sc.ComposeHasFocus || mode == kWelcome || mode == kMovingView || mode == kSizingView) return;
    sc.ComposeHasFocus = true;
    WindowUnderPointer().FocusCompose();
}

void Form_MouseDown(int16_t Button, int16_t Shift, float X, float Y) {
    PointerViews& views = ViewsUnderPointer();
    PointerWindow& pointer = WindowUnderPointer();
    EditorPointer& editor = EditorUnderPointer();
    ShotControlState& sc = ShotControl();
    sc.LastMouseTime = HighResClock();
    Loop().EnergySave = false;
    // Taken before the press is handed on, so the undo step holds the table as it was before this
    // edit.
    if (editor.EditingTable() && views.HasCurrentView() && Button == kLeft) editor.SaveUndo();
    sc.Mouse.pos = Vec2{X, Y};
    // The anchor for the rest of the gesture: a view move takes its offset from it, and a right
    // release its click distance.
    sc.MouseDownPos = Vec2{X, Y};

    // Comes before the engine test, so the welcome boxes can be raised even when graphics have not
    // started.
    if (Modes().mode == kWelcome) {
        pointer.RaiseWelcomeBoxes();
        return;
    }
    if (!views.HasEngine()) {
        ReportError(QStringLiteral("User mouse click before graphics started"), false);
        return;
    }

    const int32_t mode = Modes().mode;
    // A press outside every view (in a gap between views) does nothing: the
    // view last under the pointer must not take it for a click on the table.
    if (mode != kMovingView && mode != kSizingView && !views.ViewUnderPoint(sc.Mouse.pos)) return;
    // While a shot runs or the opponent plays, a press does not reach the views unless the game is
    // paused.
    if (Button == kLeft && ((mode != kRunningShot && mode != kOpponentPlaying) || Loop().PausedGame))
        views.ViewPress(sc.Mouse.pos);

    // ViewPress may have made another view current and started a move or resize, so the camera
    // type and the mode are read afresh here instead of using the earlier copy.
    if (views.HasCurrentView()) {
        const int32_t type = views.CurrentCameraType();
        if (type != CameraTypeChat) {
            if (type == CameraTypeHelp) pointer.EnableHelpFrame();
            sc.ComposeHasFocus = false;
            pointer.FocusGame();
        } else if (Modes().mode != kMovingView && Modes().mode != kSizingView) {
            // A press inside the chat view goes to the compose box and ends here. One that began
            // moving or sizing that view passes on without changing the focus.
            sc.ComposeHasFocus = true;
            pointer.FocusCompose();
            return;
        }
    } else {
        sc.ComposeHasFocus = false;
        pointer.FocusGame();
    }

    // Follows ViewPress because the ray belongs to the current view, which the press may have
    // changed.
    views.UpdatePointerRay();
    Vec3 vertex;
    // A highlighted vertex wins over the point under the ray, so an editor tool works on the exact
    // vertex and not on a place close to it.
    if (editor.HighlitVertex(vertex)) {
        sc.PickPoint = vertex;
        sc.MousePoint = vertex;
        sc.PickPointOnGrid = Grid().ProjectOntoGrid(vertex);
    } else {
        sc.PickPoint = sc.MousePoint;
    }
    // Recorded before the box tests, so the held state is known even when a box ends the press.
    // The bit tests allow both: 3 sets the two flags.
    if ((Button & kLeft) != 0) sc.LeftButtonDown = true;
    if ((Button & kRight) != 0) sc.RightButtonDown = true;

    if (pointer.RaiseYesNoBox()) return;
    // Boxes that can be dropped are unloaded first, so only those that remain block the press.
    pointer.UnloadNonCriticalStacked();
    if (pointer.AnyBoxVisible()) return;

    if (Button == kRight) {
        ReadDinputMouse();
    } else {
        processleftmousedown(Shift);
    }
}

void processleftmousedown(int16_t Shift) {
    if (!ViewsUnderPointer().HasCurrentView()) return;
    ShotControlState& sc = ShotControl();
    const Vec3 totals = WindowUnderPointer().MouseTotals();
    sc.Mouse.mx = totals.x;
    sc.Mouse.my = totals.y;
    sc.Mouse.mz = totals.z;

    const int32_t mode = Modes().mode;
    if (mode == kMoveBalls) {
        // Zero means no ball lay under the pointer at the last move, and then no drag starts.
        if (sc.SelectedBall != 0) {
            sc.BallDragStart = Table().Ball(sc.SelectedBall).Position;
            ModeChange().Setmode(kDragBall, 0, true);
            sc.WheelOffset = 0;
        }
    } else if (mode == kPickCueBall) {
        PickBallToStrike();
    } else if (mode == kSwingCue) {
        ModeChange().Setmode(kSetSpin, 0, true);
    } else if (mode == kBallInHand || mode == kChalkSpot || mode == kMovingView || mode == kSizingView) {
        // The release, the movement or the input control does the work.
    } else if (EditorToolMode(mode)) {
        EditorUnderPointer().EditorToolPress(mode, Shift);
    } else if ((mode == kRunningShot && !Loop().PausedGame) || mode == kComputerThinking) {
        WindowUnderPointer().Beep();
    } else if (mode == kOpponentPlaying) {
        // A press in a view with another camera, such as the chat or help, brings no warning.
        if (PlayingCamera(ViewsUnderPointer().CurrentCameraType()))
            Window().MyMsgBox(xlate(QStringLiteral("It's not your go !")), kMouseWarningNotice,
                              xlate(QStringLiteral("Attention")));
    } else if (mode == kReplayComplete) {
        Window().MyMsgBox(xlate(QStringLiteral("Replay complete - Press 'Esc' to return to the game ")), kNotice,
                          QString());
    } else {
        ReportError(QStringLiteral("Unhandled mode:") + QString::number(mode) +
                        QStringLiteral(" in processleftmousedown"),
                    false);
    }
}

void Form_MouseMove(int16_t /*Button*/, int16_t /*Shift*/, float X, float Y) {
    int line = 0;
    try {
        PointerViews& views = ViewsUnderPointer();
        EditorPointer& editor = EditorUnderPointer();
        ShotControlState& sc = ShotControl();
        Loop().EnergySave = false;
        // Returning here leaves the stored pointer position and ray at their earlier values.
        if (WindowUnderPointer().MaterialEditorVisible() || Loop().ResizedAt != 0 || !views.HasEngine()) return;

        line = 10;
        sc.Mouse.pos = Vec2{X, Y};
        const bool view = views.HasCurrentView();
        // The ray must be current before the editor's pick and the zone probe below use it.
        if (view) views.UpdatePointerRay();
        const int32_t mode = Modes().mode;
        const int32_t type = view ? views.CurrentCameraType() : 0;

        line = 20;
        if (editor.EditingTable() && mode != kEditorDrag && PlayingCamera(type)) editor.PickUnderMouse(sc.Mouse.ray);
        // Over a chat or help view the picking modes stop, so reading there does not change the
        // ball or the aim.
        if ((type == CameraTypeChat || type == CameraTypeHelp) && mode >= kPickCueBall && mode <= kChalkSpot) return;

        line = 30;
        RefereeState& referee = Referee();
        switch (mode) {
            case kPickCueBall: {
                if (view) {
                    const int16_t b = PlaceChalkSpot(true, true);
                    // Zero leaves the earlier choice standing, so the press still finds the last
                    // ball the pointer touched. The ball-moving mode differs: it stores the zero,
                    // and a press off a ball then does nothing.
                    if (b != 0) Physics().SelectedCueBall = b;
                }
                line = 40;
                // Nominating by pointer is offered only when the player may choose, on any colour
                // or with a free ball.
                if (referee.Player(referee.CurrentPlayer).BallOn == kBallOnAnyColour || referee.FreeBallFlag)
                    Nominatebymouse();
                break;
            }
            case kMoveBalls:
                if (view) sc.SelectedBall = PlaceChalkSpot(false, false);
                break;
            case kMoveGrabbedPoint:
            case kTurnTexture:
            case kStretchTextureAspect:
                editor.EditorTextureMove(mode);
                break;
            case kBallInHand:
                line = 50;
                PreviewWhite();
                break;
            case kMovingView:
                // The offset is the whole way from the press, not the step since the last move:
                // pressed at (50, 50) with the pointer now at (70, 45), it is (20, -5).
                if (view) views.MoveCurrentView(Vec2Sub(sc.Mouse.pos, sc.MouseDownPos));
                break;
            case kProbingZones:
                // The zones exist once a table has loaded.
                if (const auto& zone = InPlay().Zone) zone->PickTriangles(sc.Mouse.ray, true, Live());
                break;
            default:
                break;
        }
    } catch (...) {
        const ProgramError e = AsProgramError(std::current_exception());
        ReportError(e.Description() + QStringLiteral(" in holder_mousemove as ") + QString::number(line), false);
    }
}

void Form_MouseUp(int16_t Button, int16_t /*Shift*/, float X, float Y) {
    int line = 0;
    try {
        PointerViews& views = ViewsUnderPointer();
        ShotControlState& sc = ShotControl();
        Loop().EnergySave = false;
        if (!views.HasEngine()) return;

        line = 10;
        // Cleared before the early returns for boxes and turns, so a button does not stay marked
        // as held once it is up.
        if ((Button & kRight) != 0) sc.RightButtonDown = false;
        if ((Button & kLeft) != 0) sc.LeftButtonDown = false;
        if (WindowUnderPointer().AnyBoxVisible()) {
            playpooledsound(kBoxSound, 100, 1);
            playpooledsound(kBoxSound, 100, 1);
            return;
        }

        line = 20;
        sc.Mouse.pos = Vec2{X, Y};
        const bool view = views.HasCurrentView();
        if (view) views.UpdatePointerRay();
        // On line out of turn a left release goes no further, which keeps it from placing the
        // white. Right releases and those over the chat view carry on.
        if (OnLine() && !LocalTurn() && Button == kLeft && !(view && views.CurrentCameraType() == CameraTypeChat))
            return;

        line = 30;
        const int32_t mode = Modes().mode;
        // These modes end on the release of either button, which is why they are tested before the
        // right button's general handling.
        if (mode == kDragBall) {
            ModeChange().PopMode(1);
            sc.SetPickingCueBallAt = 0;
        } else if (mode == kBallInHand) {
            line = 40;
            PlaceWhite();
        } else if (mode == kMovingView || mode == kSizingView) {
            views.FinishViewMove();
        } else if (Button == kRight) {
            line = 50;
            RightRelease();
        }
    } catch (...) {
        // Turns whatever was thrown into one error type, so no exception leaves the handler from
        // the steps above.
        const ProgramError e = AsProgramError(std::current_exception());
        ReportError(e.Description() + QStringLiteral(" in holder_mouseup at ") + QString::number(line), true);
    }
}

#pragma once
// The shot control's share of the main window's state: the cue's derived
// values, the last aim sent to the opponent, the white's
// saved pose and the pointer. The game context owns one and installs it;
// code reaches it through ShotControl().
#include <QString>
#include <cstdint>

#include "foundation/mouse_state.h"
#include "foundation/vector_math.h"
#include "physics/cue_pose.h"

struct ShotControlState {
    // The draw-back of full power, metres.
    float FullDraw = 0.12f;
    // |ball - RefPoint| - BallRadius, metres, and that over FullDraw.
    float DrawDistance = 0;
    float DrawFraction = 0;
    // The point beside the cue's butt end and whether the table is clear
    // between the struck ball and it (snooker family only).
    Vec3 CueSidePoint;
    bool CueSideClear = false;

    // The aim as last sent to (or, within the throttle, last seen for) the
    // opponent, and when it was sent (HighResClock seconds).
    Vec2 LastSpinSent;
    Vec3 LastRefPointSent;
    int16_t LastBallSent = 0;
    double LastAimSendTime = 0;

    // The white's pose kept at every swing of the white, for a cancel.
    CuePose WhitePose;
    Vec3 WhiteRefPoint;
    Vec2 WhiteSpin;
    bool WhitePoseSaved = false;

    // The setting "LegacySpin" is "Y".
    bool LegacySpin = false;
    // The struck ball's position at the strike; the automatic cameras follow it.
    Vec3 CameraBallPosition;
    // The ball picked for a drag or a move (mode 115, 117).
    int16_t SelectedBall = 0;
    // Time of day (seconds) when picking the ball to strike began again; 0 none.
    float SetPickingCueBallAt = 0;

    // The pointer: position (pos), pick ray (ray) and the mouse totals taken
    // at a press (mx, my, mz, the MouseDownTotals).
    MouseState Mouse;
    // The 3-D point under the pointer and what the latest press picked.
    Vec3 MousePoint;
    Vec2 MouseDownPos;
    Vec3 PickPoint;
    Vec3 PickPointOnGrid;
    Vec3 BallDragStart;
    float WheelOffset = 0;
    bool LeftButtonDown = false;
    bool RightButtonDown = false;
    // The chat compose box has the keyboard focus.
    bool ComposeHasFocus = false;
    // A key other than a plain Enter went to the compose box since the
    // game-link timer last counted the typing.
    bool ComposeEdited = false;
    // Who said the last line shown in the chat history; "You" for own lines.
    QString whoSpokeLast;
    // HighResClock seconds at the latest press.
    double LastMouseTime = 0;
    // The button bytes seen at the end of the previous mouse report.
    int16_t PrevLeftButton = 0;
    int16_t PrevRightButton = 0;
    // The mouse moved while the left button was down.
    bool MovedSinceMouseDown = false;
};

ShotControlState& ShotControl();
// Installs a state (nullptr restores the built-in one). The caller keeps ownership.
void InstallShotControl(ShotControlState* state);

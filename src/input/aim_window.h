#pragma once
// What the aiming code asks of the main window: its mode and the mode
// changes, the pointer and clipping, beeps, help lines, the views under the
// pointer and the current view's camera, the table editor's pointer tools,
// the strike and the automatic camera. The main window implements it; until
// one is installed a stand-in with no scene, no engine and no view answers.
// Message boxes go through WindowServices (foundation/window_services.h).
#include <QString>
#include <cstdint>

#include "foundation/vector_math.h"
#include "physics/cue_pose.h"
#include "rules/strike_window.h"
#include "platform/gfx/device_records.h"

class AimWindow : public StrikeWindow {
public:
    virtual ~AimWindow() = default;

    // A scene and a graphics engine exist.
    virtual bool HasSceneAndEngine() const = 0;
    virtual int32_t mode() const = 0;
    virtual void Setmode(int32_t newMode, int32_t detail, bool force) = 0;
    virtual void PopMode(int32_t fallback) = 0;
    virtual bool EditingTable() const = 0;
    virtual bool PausedGame() const = 0;
    // Any mouse activity wakes the drawing (EnergySave := False).
    virtual void ClearEnergySave() = 0;

    // The window's pointer becomes the arrow.
    virtual void ArrowPointer() = 0;
    // The system pointer is shown.
    virtual void ShowPointer() = 0;
    // ClipCursor with no rectangle.
    virtual void ReleaseCursor() = 0;
    virtual void Beep() = 0;
    // A Shift key is held now.
    virtual bool ShiftKeyDown() const = 0;
    // A line in the help view, of a css class.
    virtual void ShowHelp(const QString& text, const QString& cssClass) = 0;
    // The help line of a mode.
    virtual void ShowModeHelp(int32_t mode) = 0;

    // The engine's views: which visible view lies under p; a press-less
    // mouse-down on p (makes the view under it current); whether a current
    // view exists; resizing the current view by delta; the current view's
    // pick ray for p (into the pointer state: ray and MousePoint).
    virtual void ViewAtPoint(const Vec2& p) = 0;
    virtual void ViewMouseDown(const Vec2& p) = 0;
    virtual bool HasCurrentView() const = 0;
    virtual void SizeCurrentView(const Vec2& delta) = 0;
    virtual void UpdatePointerRay() = 0;
    // The current view's camera: its type, its position, and v given in its
    // axes (x right, y up, z ahead) in world axes.
    virtual int32_t CurrentCameraType() const = 0;
    virtual Vec3 CurrentCameraPosition() const = 0;
    virtual Vec3 CurrentBillboard(const Vec3& v) const = 0;
    // p projected to the current view's pixels.
    virtual Vec2 CurrentViewToScreen(const Vec3& p) const = 0;
    // The score panel's button of ball i (0..32): false while it is not
    // shown (or no panel exists); else its rectangle in the panel's pixels.
    virtual bool BallButton(int16_t i, RECT& rect) const = 0;

    // The table editor.
    virtual float GridMinor() const = 0;
    virtual void SetGridMinor(float minor) = 0;
    // Adds to the grid's offset along its normal.
    virtual void AddGridOffset(float amount) = 0;
    virtual void PickUnderMouse(const Segment& ray) = 0;
    // The scene vertex nearest ray.
    virtual Vec3 SnapToVertex(const Segment& ray) = 0;
    virtual void DragSelected(const Vec3& offset) = 0;
    // v turned as a direction into grid axes (z along the grid normal).
    virtual Vec3 WorldToGrid(const Vec3& v) = 0;
    virtual void MoveTexture(const Vec3& amount) = 0;
    virtual void StretchTexture(const Vec3& amount) = 0;

    // ------------------------------------------ the window's mouse events
    // The graphics engine exists.
    virtual bool HasEngine() const = 0;
    // The material editor window is visible.
    virtual bool MaterialEditorVisible() const = 0;
    // The rebuild request of the frame drawing (0 none pending).
    virtual double ResizedAt() const = 0;
    // The editor's undo snapshot.
    virtual void SaveUndo() = 0;
    // Every open four-way question box to the front, its top-left corner
    // at 1000, 1000 twips of the screen.
    virtual void RaiseWelcomeBoxes() = 0;
    // A press on p: one on a view's edge or top bar starts a resize (mode
    // 21) or a move (mode 20).
    virtual void ViewPress(const Vec2& p) = 0;
    // The help frame enabled.
    virtual void EnableHelpFrame() = 0;
    // The keyboard focus to the game: the compose box looks inactive,
    // ComposeHasFocus off, the text box focused.
    virtual void FocusGame() = 0;
    // The keyboard focus to the chat: the chat frame enabled, the compose
    // box focused and white, ComposeHasFocus on, the compose box emptied.
    virtual void FocusCompose() = 0;
    // The scene's highlit vertex: true and its position when one is highlit.
    virtual bool HighlitVertex(Vec3& position) = 0;
    virtual Vec3 ProjectOntoGrid(const Vec3& p) = 0;
    // The first visible Yes/No box to the front; false when none is open.
    virtual bool RaiseYesNoBox() = 0;
    virtual void UnloadNonCriticalStacked() = 0;
    // Some message box is visible.
    virtual bool AnyBoxVisible() const = 0;
    // The input control's running totals tmx, tmy, tmz.
    virtual Vec3 MouseTotals() const = 0;
    // The camera position of the first Cue Cam view; false when there is none.
    virtual bool CueCamPosition(Vec3& position) const = 0;
    // A press in one of the table editor's tool modes.
    virtual void EditorToolPress(int32_t mode, int16_t Shift) = 0;
    // A pointer move in the editor's texture-projection modes (92, 94, 95).
    virtual void EditorTextureMove(int32_t mode) = 0;
    // The collision triangles crossed by ray (when the zones exist).
    virtual void PickTriangles(const Segment& ray) = 0;
    // The current view moved by delta from where the move began.
    virtual void MoveCurrentView(const Vec2& delta) = 0;
    // A view move or resize ends: the current view clipped into the
    // window, drawing resumed, one mode popped, the rebuild requested for
    // the next frame, the browser views placed again, the panel redrawn.
    virtual void FinishViewMove() = 0;
    // The editor's drag undone: the selection back at its drag start, the
    // highlight set with code 3.
    virtual void EditorUndoDrag() = 0;
    virtual void UpdateSkins() = 0;
    // The current view's camera is slewing.
    virtual bool CurrentCameraSlewing() const = 0;
    // The editor dialog of the light or skin under the pointer.
    virtual void EditUnderCursor() = 0;

    // The rules: the help text for the nominated ball.
    virtual QString Respotinfo(int16_t ball) = 0;
    // The person's strike.
    virtual void Shoot() = 0;
    // What the strike asks besides: the window's pointer (11 the hourglass),
    // one datagram to the news server, one pass of the game-command timer
    // (the queued shot leaves at once), the on-line shot clock's timer
    // switched on, the input control's movement counters reset, every
    // ball's trail emptied.
    virtual void SetMousePointer(int16_t shape) = 0;
    virtual void SendNewsSocketData(const QString& data) = 0;
    virtual void CQTimer_Timer() = 0;
    // The automatic camera's eye behind the cue ball, and where the camera
    // glides to.
    virtual Vec3 PullCameraIn(const CuePose& cue, float back, float height) = 0;
    virtual void SetAimCamPos(const Vec3& eye) = 0;
};

AimWindow& AimHost();
// nullptr restores the stand-in. The caller keeps ownership.
void InstallAimWindow(AimWindow* window);

#pragma once
// The main window as the shot control sees it: the views under the pointer,
// its pointer, boxes and focus, the editor's tools that need the window and
// what the strike asks of it. The main window owns one and installs it in each
// of those places (InstallHolderAim).
#include "input/editor_pointer.h"
#include "input/pointer_views.h"
#include "input/pointer_window.h"
#include "rules/strike_window.h"

class Holder;

class HolderAim : public PointerViews,
                  public PointerWindow,
                  public EditorPointer,
                  public StrikeWindow {
public:
    explicit HolderAim(Holder& holder) : h_(holder) {}

    // PointerViews
    void ViewAtPoint(const Vec2& p) override;
    void ViewMouseDown(const Vec2& p) override;
    void ViewPress(const Vec2& p) override;
    bool HasCurrentView() const override;
    bool ViewUnderPoint(const Vec2& p) const override;
    void SizeCurrentView(const Vec2& delta) override;
    void MoveCurrentView(const Vec2& delta) override;
    void FinishViewMove() override;
    void UpdatePointerRay() override;
    int32_t CurrentCameraType() const override;
    Vec3 CurrentCameraPosition() const override;
    Vec3 CurrentBillboard(const Vec3& v) const override;
    Vec2 CurrentViewToScreen(const Vec3& p) const override;
    bool CurrentCameraSlewing() const override;
    bool CueCamPosition(Vec3& position) const override;
    Vec3 PullCameraIn(const CuePose& cue, float back, float height) override;
    bool BallButton(int16_t i, RECT& rect) const override;

    // PointerWindow
    void ArrowPointer() override;
    void ShowPointer() override;
    void SetMousePointer(int16_t shape) override;
    void ReleaseCursor() override;
    void Beep() override;
    bool ShiftKeyDown() const override;
    Vec3 MouseTotals() const override;
    void ShowHelp(const QString& text, const QString& cssClass) override;
    bool MaterialEditorVisible() const override;
    void RaiseWelcomeBoxes() override;
    bool RaiseYesNoBox() override;
    void UnloadNonCriticalStacked() override;
    bool AnyBoxVisible() const override;
    void EnableHelpFrame() override;
    void FocusGame() override;
    void FocusCompose() override;

    // EditorPointer
    bool EditingTable() const override;
    void PickUnderMouse(const Segment& ray) override;
    Vec3 SnapToVertex(const Segment& ray) override;
    void EditorToolPress(int32_t mode, int16_t Shift) override;
    void EditUnderCursor() override;

    // StrikeWindow
    void StartShotClock() override;
    void ResetCounters() override;
    void ResetTrails() override;
    void SendNewsSocketData(const QString& data) override;

private:
    Holder& h_;
};

// Installs aim in every place the shot control reaches the window; nullptr
// restores the stand-ins.
void InstallHolderAim(HolderAim* aim);

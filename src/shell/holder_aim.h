#pragma once
// The main window as the shot control sees it: its mode, pointer, views,
// message boxes, focus and the input control, for the aiming, the strike
// and the window's own mouse events. The main window owns one and installs
// it (InstallAimWindow).
#include "input/aim_window.h"

class Holder;

class HolderAim : public AimWindow {
public:
    explicit HolderAim(Holder& holder) : h_(holder) {}

    bool HasSceneAndEngine() const override;
    int32_t mode() const override;
    void Setmode(int32_t newMode, int32_t detail, bool force) override;
    void PopMode(int32_t fallback) override;
    bool EditingTable() const override;
    bool PausedGame() const override;
    bool ActionReplay() const override;
    void ClearEnergySave() override;
    void ArrowPointer() override;
    void ShowPointer() override;
    void ReleaseCursor() override;
    void Beep() override;
    bool ShiftKeyDown() const override;
    void ShowHelp(const QString& text, const QString& cssClass) override;
    void ShowModeHelp(int32_t mode) override;

    void ViewAtPoint(const Vec2& p) override;
    void ViewMouseDown(const Vec2& p) override;
    bool HasCurrentView() const override;
    void SizeCurrentView(const Vec2& delta) override;
    void UpdatePointerRay() override;
    int32_t CurrentCameraType() const override;
    Vec3 CurrentCameraPosition() const override;
    Vec3 CurrentBillboard(const Vec3& v) const override;
    Vec2 CurrentViewToScreen(const Vec3& p) const override;
    bool BallButton(int16_t i, RECT& rect) const override;

    float GridMinor() const override;
    void SetGridMinor(float minor) override;
    void AddGridOffset(float amount) override;
    void PickUnderMouse(const Segment& ray) override;
    Vec3 SnapToVertex(const Segment& ray) override;
    void DragSelected(const Vec3& offset) override;
    Vec3 WorldToGrid(const Vec3& v) override;
    void MoveTexture(const Vec3& amount) override;
    void StretchTexture(const Vec3& amount) override;

    bool HasEngine() const override;
    bool MaterialEditorVisible() const override;
    double ResizedAt() const override;
    void SaveUndo() override;
    void RaiseWelcomeBoxes() override;
    void ViewPress(const Vec2& p) override;
    void EnableHelpFrame() override;
    void FocusGame() override;
    void FocusCompose() override;
    bool HighlitVertex(Vec3& position) override;
    Vec3 ProjectOntoGrid(const Vec3& p) override;
    bool RaiseYesNoBox() override;
    void UnloadNonCriticalStacked() override;
    bool AnyBoxVisible() const override;
    Vec3 MouseTotals() const override;
    bool CueCamPosition(Vec3& position) const override;
    void EditorToolPress(int32_t mode, int16_t Shift) override;
    void EditorTextureMove(int32_t mode) override;
    void PickTriangles(const Segment& ray) override;
    void MoveCurrentView(const Vec2& delta) override;
    void FinishViewMove() override;
    void EditorUndoDrag() override;
    void UpdateSkins() override;
    bool CurrentCameraSlewing() const override;
    void EditUnderCursor() override;

    QString Respotinfo(int16_t ball) override;
    void Shoot() override;
    void SetMousePointer(int16_t shape) override;
    void SendNewsSocketData(const QString& data) override;
    void CQTimer_Timer() override;
    void StartShotClock() override;
    void ResetCounters() override;
    void ResetTrails() override;
    Vec3 PullCameraIn(const CuePose& cue, float back, float height) override;
    void SetAimCamPos(const Vec3& eye) override;

private:
    Holder& h_;
};

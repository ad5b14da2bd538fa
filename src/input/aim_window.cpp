#include "input/aim_window.h"

namespace {

// Overrides the pure virtual functions so that g_none can be constructed. A new pure virtual
// function in AimWindow or its base needs a neutral answer here too, or this file stops compiling.
class NoAimWindow : public AimWindow {
public:
    bool HasSceneAndEngine() const override { return false; }
    int32_t mode() const override { return 0; }
    void Setmode(int32_t, int32_t, bool) override {}
    void PopMode(int32_t) override {}
    bool EditingTable() const override { return false; }
    bool PausedGame() const override { return false; }
    bool ActionReplay() const override { return false; }
    void ClearEnergySave() override {}
    void ArrowPointer() override {}
    void ShowPointer() override {}
    void ReleaseCursor() override {}
    void Beep() override {}
    bool ShiftKeyDown() const override { return false; }
    void ShowHelp(const QString&, const QString&) override {}
    void ShowModeHelp(int32_t) override {}
    void ViewAtPoint(const Vec2&) override {}
    void ViewMouseDown(const Vec2&) override {}
    bool HasCurrentView() const override { return false; }
    void SizeCurrentView(const Vec2&) override {}
    void UpdatePointerRay() override {}
    int32_t CurrentCameraType() const override { return 0; }
    Vec3 CurrentCameraPosition() const override { return {}; }
    // The camera's axes are taken as the world's: (1, 2, 3) comes back as (1, 2, 3).
    Vec3 CurrentBillboard(const Vec3& v) const override { return v; }
    // Drops z and takes world units as pixels.
    Vec2 CurrentViewToScreen(const Vec3& p) const override { return {p.x, p.y}; }
    bool BallButton(int16_t, RECT&) const override { return false; }
    // Stays 0.1 whatever SetGridMinor was given.
    float GridMinor() const override { return 0.1f; }
    void SetGridMinor(float) override {}
    void AddGridOffset(float) override {}
    void PickUnderMouse(const Segment&) override {}
    Vec3 SnapToVertex(const Segment& ray) override { return ray.start; }
    void DragSelected(const Vec3&) override {}
    Vec3 WorldToGrid(const Vec3& v) override { return v; }
    void MoveTexture(const Vec3&) override {}
    void StretchTexture(const Vec3&) override {}
    bool HasEngine() const override { return false; }
    bool MaterialEditorVisible() const override { return false; }
    double ResizedAt() const override { return 0; }
    void SaveUndo() override {}
    void RaiseWelcomeBoxes() override {}
    void ViewPress(const Vec2&) override {}
    void EnableHelpFrame() override {}
    void FocusGame() override {}
    void FocusCompose() override {}
    // Leaves the caller's position untouched, so it may be read only after a true result.
    bool HighlitVertex(Vec3&) override { return false; }
    Vec3 ProjectOntoGrid(const Vec3& p) override { return p; }
    bool RaiseYesNoBox() override { return false; }
    void UnloadNonCriticalStacked() override {}
    bool AnyBoxVisible() const override { return false; }
    Vec3 MouseTotals() const override { return {}; }
    bool CueCamPosition(Vec3&) const override { return false; }
    void EditorToolPress(int32_t, int16_t) override {}
    void EditorTextureMove(int32_t) override {}
    void PickTriangles(const Segment&) override {}
    void MoveCurrentView(const Vec2&) override {}
    void FinishViewMove() override {}
    void EditorUndoDrag() override {}
    void UpdateSkins() override {}
    bool CurrentCameraSlewing() const override { return false; }
    void EditUnderCursor() override {}
    QString Respotinfo(int16_t) override { return {}; }
    void Shoot() override {}
    void SetMousePointer(int16_t) override {}
    void SendNewsSocketData(const QString&) override {}
    void CQTimer_Timer() override {}
    void StartShotClock() override {}
    void ResetCounters() override {}
    void ResetTrails() override {}
    Vec3 PullCameraIn(const CuePose&, float, float) override { return {}; }
    void SetAimCamPos(const Vec3&) override {}
};

NoAimWindow g_none;
AimWindow* g_window = &g_none;

}  // namespace

AimWindow& AimHost() { return *g_window; }

void InstallAimWindow(AimWindow* window) {
    g_window = window ? window : &g_none;
    InstallStrikeWindow(window);
}

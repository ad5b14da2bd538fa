#include "input/pointer_window.h"

namespace {

// Stands in while no window is installed: does nothing, answers nothing.
class PointerWindowStandIn final : public PointerWindow {
public:
    void ArrowPointer() override {}
    void ShowPointer() override {}
    void SetMousePointer(int16_t /*shape*/) override {}
    void ReleaseCursor() override {}
    void Beep() override {}
    bool ShiftKeyDown() const override { return false; }
    Vec3 MouseTotals() const override { return {}; }
    void ShowHelp(const QString& /*text*/, const QString& /*cssClass*/) override {}
    bool MaterialEditorVisible() const override { return false; }
    void RaiseWelcomeBoxes() override {}
    bool RaiseYesNoBox() override { return false; }
    void UnloadNonCriticalStacked() override {}
    bool AnyBoxVisible() const override { return false; }
    void EnableHelpFrame() override {}
    void FocusGame() override {}
    void FocusCompose() override {}
};

PointerWindowStandIn g_noPointerWindow;
PointerWindow* g_window = &g_noPointerWindow;

}  // namespace

PointerWindow& WindowUnderPointer() { return *g_window; }

void InstallPointerWindow(PointerWindow* window) { g_window = window ? window : &g_noPointerWindow; }

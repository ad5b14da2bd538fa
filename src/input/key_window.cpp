#include "input/key_window.h"

#include "engine/cls_d3d_engine.h"
#include "input/aim_by_mouse.h"
#include "input/dinput.h"

bool KeyWindow::EngineExists() const { return static_cast<bool>(Engine); }

// Without a window the keys drive an input control of their own.
Dinput& KeyWindow::Input() {
    static Dinput input;
    return input;
}

void KeyWindow::MouseChange() { Dinput_MouseChange(Input()); }

namespace {

// Stands in while no window is installed: does nothing, answers nothing.
class KeyWindowStandIn final : public KeyWindow {
public:
    bool EditingTable() const override { return false; }
    void Beep() override {}
    void ShowHelp(const QString& /*text*/, const QString& /*cssClass*/) override {}
    void Notice(const QString& /*text*/) override {}
    QString InputBox(const QString& /*prompt*/, const QString& /*title*/, const QString& /*Default*/) override {
        return {};
    }
    void SystemMessage(const QString& /*text*/) override {}
    void UnloadNonCriticalStacked() override {}
};

KeyWindowStandIn g_noKeyWindow;
KeyWindow* g_keyWindow = &g_noKeyWindow;

}  // namespace

KeyWindow& KeyHost() { return *g_keyWindow; }

void InstallKeyWindow(KeyWindow* window) { g_keyWindow = window ? window : &g_noKeyWindow; }

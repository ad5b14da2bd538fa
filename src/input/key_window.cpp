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

KeyWindow g_none;
KeyWindow* g_current = &g_none;

}  // namespace

KeyWindow& KeyHost() { return *g_current; }

void InstallKeyWindow(KeyWindow* window) { g_current = window ? window : &g_none; }

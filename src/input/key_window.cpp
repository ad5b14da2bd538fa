#include "input/key_window.h"

#include "input/dinput.h"

// Without a window the keys drive an input control of their own.
Dinput& KeyWindow::Input() {
    static Dinput input;
    return input;
}

namespace {

KeyWindow g_none;
KeyWindow* g_current = &g_none;

}  // namespace

KeyWindow& KeyHost() { return *g_current; }

void InstallKeyWindow(KeyWindow* window) { g_current = window ? window : &g_none; }

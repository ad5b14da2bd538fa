#include "input/pointer_window.h"

namespace {

PointerWindow g_none;
PointerWindow* g_window = &g_none;

}  // namespace

PointerWindow& WindowUnderPointer() { return *g_window; }

void InstallPointerWindow(PointerWindow* window) { g_window = window ? window : &g_none; }

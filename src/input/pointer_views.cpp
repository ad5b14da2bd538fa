#include "input/pointer_views.h"

namespace {

PointerViews g_none;
PointerViews* g_views = &g_none;

}  // namespace

PointerViews& ViewsUnderPointer() { return *g_views; }

void InstallPointerViews(PointerViews* views) { g_views = views ? views : &g_none; }

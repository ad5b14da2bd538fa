#include "input/pointer_views.h"

#include "engine/cls_d3d_engine.h"
#include "physics/table_in_play.h"
#include "scene/cls_scene.h"

namespace {

PointerViews g_none;
PointerViews* g_views = &g_none;

}  // namespace

bool PointerViews::HasEngine() const { return static_cast<bool>(Engine); }

bool PointerViews::HasSceneAndEngine() const { return InPlay().Scene && Engine; }

PointerViews& ViewsUnderPointer() { return *g_views; }

void InstallPointerViews(PointerViews* views) { g_views = views ? views : &g_none; }

#include "input/pointer_views.h"

#include "engine/cls_d3d_engine.h"
#include "physics/table_in_play.h"
#include "scene/cls_scene.h"

namespace {

// Stands in while no window is installed: does nothing, answers nothing.
class PointerViewsStandIn final : public PointerViews {
public:
    void ViewAtPoint(const Vec2& /*p*/) override {}
    void ViewMouseDown(const Vec2& /*p*/) override {}
    void ViewPress(const Vec2& /*p*/) override {}
    bool HasCurrentView() const override { return false; }
    bool ViewUnderPoint(const Vec2& /*p*/) const override { return false; }
    void SizeCurrentView(const Vec2& /*delta*/) override {}
    void MoveCurrentView(const Vec2& /*delta*/) override {}
    void FinishViewMove() override {}
    void UpdatePointerRay() override {}
    int32_t CurrentCameraType() const override { return 0; }
    Vec3 CurrentCameraPosition() const override { return {}; }
    // Handing v and p back unchanged gives callers finite numbers to work on without a camera.
    Vec3 CurrentBillboard(const Vec3& v) const override { return v; }
    Vec2 CurrentViewToScreen(const Vec3& p) const override { return {p.x, p.y}; }
    bool CurrentCameraSlewing() const override { return false; }
    // The position is left untouched, so callers must test the result before they read it.
    bool CueCamPosition(Vec3& /*position*/) const override { return false; }
    Vec3 PullCameraIn(const CuePose& /*cue*/, float /*back*/, float /*height*/) override { return {}; }
    bool BallButton(int16_t /*i*/, RECT& /*rect*/) const override { return false; }
};

PointerViewsStandIn g_noPointerViews;
PointerViews* g_views = &g_noPointerViews;

}  // namespace

// The cast is needed where a type's bool conversion is explicit: a return does not apply one,
// whereas && does.
bool PointerViews::HasEngine() const { return static_cast<bool>(Engine); }

bool PointerViews::HasSceneAndEngine() const { return InPlay().Scene && Engine; }

PointerViews& ViewsUnderPointer() { return *g_views; }

void InstallPointerViews(PointerViews* views) { g_views = views ? views : &g_noPointerViews; }

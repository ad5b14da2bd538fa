#include "render/redraw.h"

#include <QWidget>

#include "engine/cls_d3d_engine.h"
#include "engine/view_set.h"
#include "foundation/clock.h"
#include "foundation/hive.h"
#include "foundation/log.h"
#include "foundation/profiler.h"
#include "physics/simulation_tick.h"
#include "platform/system/program_error.h"

namespace {

constexpr double kNextFrame = 1.0;
constexpr double kNextFrameWithTableCameras = 0.15;

// The line of the step running, for the report.
struct Line {
    int at = 10;
};

void Rebuild(RedrawWindow& w, Line& line) {
    line.at = 20;
    WriteLog(QStringLiteral("Needs rebuilding"));
    bool useTableCameras = w.ResizedAt() == kNextFrameWithTableCameras;
    w.SetResizedAt(0);
    w.SetRedrawPaused(true);
    if (Engine) Hive().SetValue(QStringLiteral("layout"), QString::number(Engine->CurrentLayout));
    w.HidePanels();
    if (Engine) {
        line.at = 30;
        w.MoveViewWindowsAway();
        line.at = 40;
        w.DoEvents();
    }
    line.at = 50;
    if (Engine) {
        if (ClsViewSet* set = w.ViewSet()) set->CurrentViewIndex = 0;
    } else {
        w.MakeEngine();
        useTableCameras = true;
    }
    line.at = 60;
    Engine->ResetDevice();
    line.at = 70;
    w.LoadLayout(useTableCameras);
    w.ReapplyMode();
    line.at = 90;
    w.MakeResources();
    line.at = 110;
    w.PlaceViewWindows();
    line.at = 120;
    w.AfterRebuild();
    w.SetRedrawPaused(false);
}

}  // namespace

bool RebuildDue(double ResizedAt, double now) {
    if (ResizedAt == 0) return false;
    if (ResizedAt == kNextFrame || ResizedAt == kNextFrameWithTableCameras) return true;
    return now - ResizedAt > 0.3;
}

void redraw(RedrawWindow& w, bool DontCycle) {
    ProfileStart(ProfileId::Redraw);
    Line line;
    try {
        if (RebuildDue(w.ResizedAt(), HighResClock()) && !w.Minimised()) Rebuild(w, line);
        if (Engine) {
            line.at = 150;
            Engine->BeginScene();
            line.at = 170;
            if (!w.Minimised())
                if (ClsViewSet* set = w.ViewSet()) set->DrawViews();
            line.at = 180;
            Engine->EndScene();
            Engine->Present();
            if (w.mode() == 22) {
                line.at = 220;
                if (DontCycle || w.PausedGame())
                    w.DoEvents();
                else
                    cycle();
            }
        }
        line.at = 231;
        ProfileStop(ProfileId::Redraw);
    } catch (...) {
        const ProgramError e = AsProgramError(std::current_exception());
        ReportError(e.Description() + QStringLiteral(" in Redraw at ") + QString::number(line.at), true);
        if (line.at == 170)
            ReportError(QStringLiteral("This error is sometimes caused by an invalid window layout... "
                                       "Please select 'Layout','Reset' in the menus."));
    }
}

/*
 * Runs one frame as separate steps that share the loop flags, the engine and the frame's last
 * shown values. A due rebuild comes first, since it makes the engine that the later steps use
 * without a check; then the pictures are refreshed, the scene begun, the views drawn, and the
 * frame saved and presented. BeginFrame and DrawAndPresent must get the same drawing value, or the
 * scene's begin and end no longer pair. Each step writes its number to line.at before the work it
 * covers, so a thrown fault can be placed.
 */
#include "render/redraw.h"
#include "foundation/interaction_modes.h"

#include <QWidget>
#include <cmath>

#include "engine/camera_type.h"
#include "engine/cls_d3d_engine.h"
#include "engine/cls_view.h"
#include "engine/device_switches.h"
#include "engine/view_set.h"
#include "foundation/clock.h"
#include "foundation/hive.h"
#include "foundation/log.h"
#include "foundation/window_services.h"
#include "physics/cue_pose.h"
#include "physics/shot_record.h"
#include "platform/system/program_error.h"
#include "rules/loop_state.h"
#include "rules/modes.h"
#include "rules/players.h"
#include "rules/referee_state.h"

namespace {

constexpr double kNextFrame = 1.0;
// Also makes Rebuild pass true to LoadLayout, which the marker 1 does only when the engine is new.
constexpr double kNextFrameWithTableCameras = 0.15;
constexpr int32_t kGamePool = 4;
constexpr int32_t kGameNineBall = 5;

void Rebuild(RedrawWindow& w, RedrawLine& line) {
    line.at = 20;
    WriteLog(QStringLiteral("Needs rebuilding"));
    // Read before the next line clears the marker. Clearing it this early means a rebuild that
    // throws is not started again on the next frame by the same request.
    bool useTableCameras = Loop().ResizedAt == kNextFrameWithTableCameras;
    Loop().ResizedAt = 0;
    // Cleared only on the last line, so a throw anywhere between leaves it set and FrameDraws sees
    // it.
    Loop().RedrawPaused = true;
    if (Engine) Hive().SetValue(QStringLiteral("layout"), QString::number(Engine->CurrentLayout));
    w.HidePanels();
    if (Engine) {
        line.at = 30;
        w.MoveViewWindowsAway();
        line.at = 40;
        Window().DoEvents();
    }
    line.at = 50;
    if (Engine) {
        if (ClsViewSet* set = w.ViewSet()) set->CurrentViewIndex = 0;
    } else {
        // Has to set Engine, which is used unchecked from ResetDevice on.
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
    // No real percentage equals -1, so the next PercentagePicture makes its texture again after
    // the rebuild.
    w.Frame().LastShownPower = -1;
    line.at = 110;
    w.PlaceViewWindows();
    line.at = 120;
    w.AfterRebuild();
    Loop().RedrawPaused = false;
}

// The ball and object pictures of the views that show balls close up.
void RefreshPictures(FramePictures& w, ClsViewSet& set, int32_t mode) {
    // With NoJerk on, the pictures stay as they were during these three modes.
    if (Switches().NoJerk && (mode == kRunningShot || mode == kSwingCue || mode == kChalkSpot)) return;
    const int32_t game = Referee().CurrentGame.GameType;
    for (int16_t i = 1; i <= set.Views(); ++i) {
        ClsView& v = set.view(i);
        if (!v.visible) continue;
        const int32_t type = v.camera.CameraType;
        if (type == CameraTypeCue || type == CameraTypeFree ||
            (type == CameraTypeOverhead && (game == kGamePool || game == kGameNineBall))) {
            w.RefreshBallPictures(i);
            w.RefreshObjectPictures(i);
        }
    }
}

void PercentagePicture(FramePictures& w) {
    FrameState& f = w.Frame();
    const CuePose& cue = Cue();
    // A vertical cue has no angle: the old picture and both last shown values stay, even if the
    // power changed.
    if (!CueElevation(cue.Tip, cue.Butt, f.CueAngle)) return;
    const int16_t power = Shot().PowerPercent;
    // The texture is made only on a change: 57% at 12° twice running makes it once.
    if (power != f.LastShownPower || f.CueAngle != f.LastShownAngle)
        w.MakePercTex(PercentageText(power, f.CueAngle, IsSnookerGame(Referee().CurrentGame.GameType),
                                     w.ShowAngleChecked()));
    f.LastShownPower = power;
    f.LastShownAngle = f.CueAngle;
}

void CaptureFrame(FrameCapture& w, FrameState& f, bool paused) {
    if (paused || !w.RecordingFrames()) return;
    const QString number = QStringLiteral("%1").arg(f.FrameNo, 5, 10, QLatin1Char('0'));
    // A failed save leaves FrameNo alone, so the next frame tries the same number. After
    // frame00007.bmp is saved the count shown is 00008.
    if (!w.SaveCurrentView(w.FrameOutPath() + QStringLiteral("\\frame") + number + QStringLiteral(".bmp"))) return;
    ++f.FrameNo;
    w.ShowFrameCount(QStringLiteral("%1").arg(f.FrameNo, 5, 10, QLatin1Char('0')));
}

}  // namespace

bool RebuildDue(double ResizedAt, double now) {
    if (ResizedAt == 0) return false;
    // Exact comparison works because the markers are stored constants, not computed times.
    if (ResizedAt == kNextFrame || ResizedAt == kNextFrameWithTableCameras) return true;
    return now - ResizedAt > 0.3;
}

// A tip below the butt gives a positive angle: 1 m across and 0.2126 m down is 12 degrees. On
// false, angle is left untouched.
bool CueElevation(const Vec3& Tip, const Vec3& Butt, int16_t& angle) {
    const double x = Tip.x - Butt.x, y = Tip.y - Butt.y, z = Tip.z - Butt.z;
    if (x == 0 && y == 0) return false;
    const double degrees = -std::atan(z / std::sqrt(x * x + y * y)) / (2 * 3.1415927) * 360;
    angle = static_cast<int16_t>(std::nearbyint(degrees));
    return true;
}

QString PercentageText(int16_t PowerPercent, int16_t CueAngle, bool snooker, bool showAngle) {
    QString t = QString::number(PowerPercent) + QStringLiteral("%");
    if (!snooker && showAngle) t += QStringLiteral("\r\n") + QString::number(CueAngle) + QStringLiteral("°");
    return t;
}

void RebuildWhenDue(RedrawWindow& w, RedrawLine& line) {
    if (RebuildDue(Loop().ResizedAt, HighResClock()) && !w.Minimised()) Rebuild(w, line);
}

// The pause flag alone does not stop drawing: in other modes, or with the game paused, the frame
// still draws.
bool FrameDraws() {
    return !(Loop().RedrawPaused && Modes().mode == kRunningShot && !Loop().PausedGame);
}

void BeginFrame(RedrawWindow& w, bool drawing, RedrawLine& line) {
    ClsViewSet* set = w.ViewSet();
    line.at = 130;
    if (drawing && set) RefreshPictures(w, *set, Modes().mode);
    line.at = 150;
    if (drawing) Engine->BeginScene();
    line.at = 160;
    const int32_t mode = Modes().mode;
    if (drawing && (mode == kSwingCue || mode == kComputerThinking)) PercentagePicture(w);
}

void DrawAndPresent(RedrawWindow& w, bool drawing, RedrawLine& line) {
    line.at = 170;
    // A minimised window skips the views only; the scene is still ended and presented, because
    // BeginFrame began it.
    if (drawing && !w.Minimised()) w.DrawViews();
    line.at = 180;
    if (!drawing) return;
    Engine->EndScene();
    CaptureFrame(w, w.Frame(), Loop().PausedGame);
    Engine->Present();
}

void ReProjectInTextureModes(RedrawWindow& w, RedrawLine& line) {
    line.at = 230;
    const int32_t mode = Modes().mode;
    if (mode == kMoveGrabbedPoint || mode == kTurnTexture) w.ReProjectTexture();
}

// Call it from inside a catch block, where std::current_exception still holds the fault.
void ReportRedrawFault(const RedrawLine& line) {
    const ProgramError e = AsProgramError(std::current_exception());
    ReportError(e.Description() + QStringLiteral(" in Redraw at ") + QString::number(line.at), true);
    if (line.at == 170)
        ReportError(QStringLiteral("This error is sometimes caused by an invalid window layout... "
                                   "Please select 'Layout','Reset' in the menus."));
}

/*
 * Supplies the base for tests of the shot control: a window double that answers questions from
 * plain fields and writes requests to a text log, and a fixture that installs it together with a
 * game link and a clock. A test sets the fields, runs the input code and then compares the log,
 * the link's sends or the cue pose in the context. The constructor hands out pointers to the
 * fixture's own members and the destructor replaces them with null, so two live fixtures would
 * overwrite each other. AimFrom reads the position of ball 1, which has to be placed first.
 */
#pragma once
// The walled test table with the shot control's state, a recording main
// window, a recording game link, a fixed clock and the cue of the drawing
// resources: radii 0.006 to 0.018, 1.6 m long.
#include <QStringList>
#include <cmath>
#include <functional>
#include <map>
#include <gtest/gtest.h>

#include "physics/cue_pose.h"
#include "rules/loop_state.h"
#include "engine/camera_state.h"
#include "engine/cls_grid.h"
#include "engine/aim_camera.h"
#include "input/editor_pointer.h"
#include "input/mode_changes.h"
#include "input/pointer_views.h"
#include "input/pointer_window.h"
#include "rules/modes.h"
#include "rules/strike_window.h"
#include "rules/shot_control_state.h"
#include "physics/tick_fixture.h"
#include "platform/system/clock.h"
#include "rules/rules_link.h"
#include "rules/rules_recorders.h"

// Records what the shot control asks of the main window, in every place
// the window installs itself.
class RecordingAimWindow : public PointerViews,
                           public PointerWindow,
                           public EditorPointer,
                           public ModeChanges,
                           public StrikeWindow {
public:
    bool HasSceneAndEngine() const override { return sceneAndEngine; }
    // The entry is logged before the mode changes and before the callback runs, so whatever the
    // callback logs comes after it and sees the new mode. The bool prints as 0 or 1: Setmode(9, 1,
    // false) gives "Setmode 9 1 0".
    void Setmode(int32_t m, int32_t detail, bool force) override {
        log << QStringLiteral("Setmode %1 %2 %3").arg(m).arg(detail).arg(force);
        Modes().mode = m;
        // A mode change shows its help line, which lets pending events run.
        if (duringModeChange) duringModeChange();
    }
    // Empty unless a test assigns it. Setmode checks it first because calling an empty
    // std::function throws.
    std::function<void()> duringModeChange;
    // Logs without touching the mode, unlike Setmode, so a test that needs the earlier mode
    // afterwards has to set it.
    void PopMode(int32_t fallback) override { log << QStringLiteral("PopMode %1").arg(fallback); }
    bool EditingTable() const override { return editing; }
    void ArrowPointer() override { log << QStringLiteral("ArrowPointer"); }
    void ShowPointer() override { log << QStringLiteral("ShowPointer"); }
    void ReleaseCursor() override { log << QStringLiteral("ReleaseCursor"); }
    void Beep() override { log << QStringLiteral("Beep"); }
    bool ShiftKeyDown() const override { return shift; }
    void ShowHelp(const QString& text, const QString& cssClass) override {
        log << QStringLiteral("ShowHelp %1 %2").arg(text, cssClass);
    }
    void ViewAtPoint(const Vec2&) override {}
    void ViewMouseDown(const Vec2&) override {}
    bool HasCurrentView() const override { return currentView; }
    // The pointer lies on the current view unless a test puts it in a gap.
    bool ViewUnderPoint(const Vec2&) const override { return currentView && !inGap; }
    bool inGap = false;
    void SizeCurrentView(const Vec2&) override {}
    void UpdatePointerRay() override {}
    int32_t CurrentCameraType() const override { return cameraType; }
    Vec3 CurrentCameraPosition() const override { return cameraPosition; }
    Vec3 CurrentBillboard(const Vec3& v) const override {
        // An overhead camera looking down with screen up along +y.
        return Vec3{v.x, v.y, -v.z};
    }
    // A hundred screen units to one world unit with z dropped: (0.5, -0.2, 1) lands on (50, -20).
    Vec2 CurrentViewToScreen(const Vec3& p) const override { return {p.x * 100, p.y * 100}; }
    // Leaves rect untouched when the ball has no entry, so the caller has to look at the result
    // first. In a const method find is needed, as operator[] could insert an entry.
    bool BallButton(int16_t i, RECT& rect) const override {
        const auto it = ballButtons.find(i);
        if (it == ballButtons.end()) return false;
        rect = it->second;
        return true;
    }
    void PickUnderMouse(const Segment&) override {}
    // Gives back the far end of the ray, so no vertex is ever found and the result depends on the
    // segment alone.
    Vec3 SnapToVertex(const Segment& ray) override { return ray.end; }
    void DragSelected(const Vec3&) override {}
    void MoveTexture(const Vec3& d) override {
        log << QStringLiteral("MoveTexture %1 %2 %3").arg(double(d.x)).arg(double(d.y)).arg(double(d.z));
    }
    void StretchTexture(const Vec3& d) override {
        log << QStringLiteral("StretchTexture %1 %2 %3").arg(double(d.x)).arg(double(d.y)).arg(double(d.z));
    }
    bool HasEngine() const override { return sceneAndEngine; }
    bool MaterialEditorVisible() const override { return stripForm; }
    void SaveUndo() override { log << QStringLiteral("SaveUndo"); }
    void RaiseWelcomeBoxes() override { log << QStringLiteral("RaiseWelcomeBoxes"); }
    void ViewPress(const Vec2& p) override { log << QStringLiteral("ViewPress %1 %2").arg(p.x).arg(p.y); }
    void EnableHelpFrame() override { log << QStringLiteral("EnableHelpFrame"); }
    void FocusGame() override { log << QStringLiteral("FocusGame"); }
    void FocusCompose() override { log << QStringLiteral("FocusCompose"); }
    // Writes position even when the answer is false, so a caller that ignores the result works
    // with highlitVertex all the same.
    bool HighlitVertex(Vec3& position) override {
        position = highlitVertex;
        return hasHighlitVertex;
    }
    bool RaiseYesNoBox() override {
        if (yesNoBox) log << QStringLiteral("RaiseYesNoBox");
        return yesNoBox;
    }
    // Closes the notice but leaves boxVisible alone, so AnyBoxVisible stays true afterwards if a
    // test has set that flag.
    void UnloadNonCriticalStacked() override {
        log << QStringLiteral("UnloadNonCriticalStacked");
        noticeOpen = false;
    }
    bool AnyBoxVisible() const override { return boxVisible || noticeOpen; }
    Vec3 MouseTotals() const override { return totals; }
    bool CueCamPosition(Vec3& position) const override {
        position = cueCam;
        return hasCueCam;
    }
    // The parameter shift hides the member of that name: the log shows the argument, not the flag
    // that ShiftKeyDown returns.
    void EditorToolPress(int32_t m, int16_t shift) override {
        log << QStringLiteral("EditorToolPress %1 %2").arg(m).arg(shift);
    }
    void EditorTextureMove(int32_t m) override { log << QStringLiteral("EditorTextureMove %1").arg(m); }
    void MoveCurrentView(const Vec2& d) override { log << QStringLiteral("MoveCurrentView %1 %2").arg(d.x).arg(d.y); }
    void FinishViewMove() override { log << QStringLiteral("FinishViewMove"); }
    void EditorUndoDrag() override { log << QStringLiteral("EditorUndoDrag"); }
    void UpdateSkins() override { log << QStringLiteral("UpdateSkins"); }
    bool CurrentCameraSlewing() const override { return slewing; }
    void EditUnderCursor() override { log << QStringLiteral("EditUnderCursor"); }
    void SetMousePointer(int16_t shape) override { log << QStringLiteral("Pointer %1").arg(shape); }
    void SendNewsSocketData(const QString& data) override { log << QStringLiteral("News ") + data; }
    void StartShotClock() override { log << QStringLiteral("ShotClockTimer"); }
    void ResetCounters() override { log << QStringLiteral("ResetCounters"); }
    void ResetTrails() override { log << QStringLiteral("ResetTrails"); }
    // The point (1, 2, 3) is returned whatever the arguments, so a test can recognise it where the
    // result was used.
    Vec3 PullCameraIn(const CuePose&, float back, float height) override {
        log << QStringLiteral("PullCameraIn %1 %2").arg(double(back)).arg(double(height));
        return Vec3{1, 2, 3};
    }

    // Calls in the order they were made, over all the interfaces. Nothing in this class clears it,
    // so a test with several steps does that itself.
    QStringList log;
    bool sceneAndEngine = true;
    bool editing = false;
    bool shift = false;
    // When false, ViewUnderPoint is false too, whatever inGap says.
    bool currentView = true;
    int32_t cameraType = 3;
    Vec3 cameraPosition{0, -3, 1};
    bool stripForm = false;
    bool hasHighlitVertex = false;
    Vec3 highlitVertex;
    bool yesNoBox = false;
    bool boxVisible = false;
    bool noticeOpen = false;
    Vec3 totals;
    bool hasCueCam = true;
    Vec3 cueCam{0, -3, 1};
    bool slewing = false;
    // The score panel's shown buttons by ball.
    std::map<int16_t, RECT> ballButtons;
};

// The TickFixture base is built before the constructor body runs, so ctx can be filled in there.
class AimFixture : public TickFixture, public ::testing::Test {
protected:
    AimFixture() {
        InstallShotControl(&sc);
        InstallAim(&aim);
        Modes().mode = 2;
        // The editor grid's minor step.
        Grid().Minor = 0.05f;
        AimCamPos = {};
        InstallGameLink(&link);
        platform::SetClock(&clock);
        CuePose& cue = ctx.cuePose;
        SetCueDimensions(cue);
        cue.CueVisible = true;
        for (int i = 3; i <= 5; ++i) ctx.settings[static_cast<size_t>(i)].value = 50;
        ctx.referee.CurrentGame.GameType = 2;
    }
    // Runs before the members are destroyed, so the hooks set in the constructor stop pointing at
    // sc, aim, link and clock while these still exist.
    ~AimFixture() {
        platform::SetClock(nullptr);
        InstallGameLink(nullptr);
        InstallAim(nullptr);
        InstallShotControl(nullptr);
    }

    // One object stands behind the five interfaces, so one log keeps the order of calls across
    // them. A null argument converts to a null base pointer and so reaches each of the five.
    static void InstallAim(RecordingAimWindow* w) {
        InstallPointerViews(w);
        InstallPointerWindow(w);
        InstallEditorPointer(w);
        InstallModeChanges(w);
        InstallStrikeWindow(w);
    }

    // The cue aimed at ball 1 from the direction base (unit, ball to butt),
    // drawn back by draw, no spin.
    void AimFrom(const Vec3& base, float draw) {
        // Yaw, pitch and spin are zeroed so that BaseDir alone gives the direction and agrees with
        // the reference point set below.
        CuePose& cue = ctx.cuePose;
        cue.BaseDir = base;
        cue.Yaw = 0;
        cue.Pitch = 0;
        cue.Draw = draw;
        cue.Spin = {};
        // A draw of 0 puts the point one ball radius from the centre, on the surface; a draw of 1
        // adds the whole FullDraw. The distance is right only for a base of length 1.
        cue.RefPoint = Vec3Add(Ball(1).Position,
                               Vec3Scale(base, draw * sc.FullDraw + ctx.physics.BallRadius));
    }

    // What was queued for the opponent, in order.
    QStringList Queued() const {
        QStringList queued;
        // The prefix "opponent: " is ten characters long, which mid(10) cuts off; sends with
        // another prefix, such as "relay: ", are passed over.
        for (const QString& s : link.sends)
            if (s.startsWith(QStringLiteral("opponent: "))) queued << s.mid(10);
        return queued;
    }

    ShotControlState sc;
    RecordingAimWindow aim;
    RecordingLink link;
    platform::FixedClock clock;
};

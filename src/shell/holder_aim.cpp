/*
 * Answers the shot control's requests by passing them to the main window, its view set, the engine
 * and the stacked boxes. Calls that need a view look up the current one first and, where there is
 * none, do nothing or return a neutral value such as zero or the vector passed in. Pointer data
 * travels through the shared ShotControl state: UpdatePointerRay writes the grid points there, and
 * SnapToVertex later starts from one of them. InstallHolderAim registers a single object under its
 * four interfaces.
 */
#include "shell/holder_aim.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTimer>

#include "engine/cls_grid.h"
#include "editor/scene_edits.h"
#include "editor/scene_picking.h"
#include "editor/tool_steps.h"
#include "foundation/error_trap.h"
#include "engine/camera_state.h"
#include "engine/camera_type.h"
#include "engine/cls_d3d_engine.h"
#include "engine/cls_view.h"
#include "foundation/mouse_state.h"
#include "engine/view_set.h"
#include "rules/shot_control_state.h"
#include "physics/table_in_play.h"
#include "platform/gfx/d3dx_math.h"
#include "platform/gfx/drawing_area.h"
#include "platform/web/web_browser.h"
#include "scene/cls_scene.h"
#include "render/ball_trails.h"
#include "render/pull_camera_in.h"
#include "shell/editor_dialogs.h"
#include "shell/holder.h"
#include "shell/holder_editor.h"
#include "shell/holder_keys.h"
#include "shell/message_boxes.h"
#include "rules/modes.h"
#include "shell/stack_form.h"

namespace {

constexpr int16_t kArrow = 1;
// Screen twips per pixel.
constexpr int kTwipsPerPixel = 15;
// In twips; the whole-number division 1000 / 15 puts the box 66 pixels from the left and from the
// top.
constexpr int kWelcomeBoxTwips = 1000;

ClsView* CurrentView(Holder& h) {
    ClsViewSet* views = h.ViewSet();
    return views ? views->Currentview() : nullptr;
}

// Works on a copy of the shared mouse state: the position is replaced, the other fields go along
// as they are, and the shared state is not written.
MouseState PointerAt(const Vec2& p) {
    MouseState m = ShotControl().Mouse;
    m.pos = p;
    return m;
}

// Walks the stacked boxes from index 1, skipping empty slots, until visit returns true. Slot 0 is
// never visited. The test against the list's size stops the walk when Stacked reaches beyond it:
// with Stacked 3 and three slots, only indexes 1 and 2 are looked at.
template <class Visit>
void ForEachBox(Visit&& visit) {
    StackedBoxes& boxes = Boxes();
    for (int i = 1; i <= boxes.Stacked && i < static_cast<int>(boxes.StackedForms.size()); ++i)
        if (StackForm* box = boxes.StackedForms[static_cast<size_t>(i)]) {
            if (visit(*box)) return;
        }
}

}  // namespace

bool HolderAim::EditingTable() const { return h_.EditingTable(); }
void HolderAim::ArrowPointer() { h_.SetMousePointer(kArrow); }
void HolderAim::ShowPointer() { h_.Area()->unsetCursor(); }
void HolderAim::ReleaseCursor() { h_.ClipCursor(nullptr); }
void HolderAim::Beep() { QApplication::beep(); }
// Asks for the state of the keys at this moment, where keyboardModifiers() would give the state as
// of the last event handled.
bool HolderAim::ShiftKeyDown() const { return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier; }
void HolderAim::ShowHelp(const QString& text, const QString& cssClass) { h_.ShowHelp(text, cssClass); }

void HolderAim::ViewAtPoint(const Vec2& p) {
    if (ClsViewSet* views = h_.ViewSet()) views->ViewAtPoint(PointerAt(p));
}
void HolderAim::ViewMouseDown(const Vec2& p) {
    if (ClsViewSet* views = h_.ViewSet()) views->ViewMouseDown(PointerAt(p), false);
}
// Differs from ViewMouseDown only in the flag handed to the view set.
void HolderAim::ViewPress(const Vec2& p) {
    if (ClsViewSet* views = h_.ViewSet()) views->ViewMouseDown(PointerAt(p), true);
}
bool HolderAim::HasCurrentView() const { return CurrentView(h_) != nullptr; }
bool HolderAim::ViewUnderPoint(const Vec2& p) const {
    ClsViewSet* views = h_.ViewSet();
    return views && views->AnyViewAt(p);
}
void HolderAim::SizeCurrentView(const Vec2& delta) {
    if (ClsView* v = CurrentView(h_)) v->Size(delta, false);
}
void HolderAim::UpdatePointerRay() {
    ClsView* v = CurrentView(h_);
    if (!v) return;
    if (Engine) {
        // The world transform is set back to identity before the ray is taken, so that one left
        // over from drawing an object is not in force.
        Matrix identity;
        Engine->SetWorld(0, *D3DXMatrixIdentity(identity));
    }
    ShotControlState& sc = ShotControl();
    v->MouseRay(sc.Mouse);
    // The point under the pointer on the grid raised by the wheel's height
    // (the bed while not editing), and its foot on the grid.
    Grid().MouseToGrid(*v, sc.Mouse.pos, sc.WheelOffset, sc.MousePoint, sc.PickPointOnGrid);
}
int32_t HolderAim::CurrentCameraType() const {
    const ClsView* v = CurrentView(h_);
    return v ? v->camera.CameraType : 0;
}
Vec3 HolderAim::CurrentCameraPosition() const {
    const ClsView* v = CurrentView(h_);
    return v ? v->camera.GetPosition() : Vec3{};
}
Vec3 HolderAim::CurrentBillboard(const Vec3& v) const {
    ClsView* view = CurrentView(h_);
    return view ? view->BillboardMatrix(v) : v;
}
Vec2 HolderAim::CurrentViewToScreen(const Vec3& p) const {
    ClsView* v = CurrentView(h_);
    if (!v) return {};
    const Vec3 s = v->Toscreen(p);
    return {s.x, s.y};
}
// The score panel's buttons come with the panel.
bool HolderAim::BallButton(int16_t i, RECT& rect) const {
    // Buttons count from 0. rect is written only when the answer is true, so it holds nothing new
    // after a false.
    if (i < 0 || i >= static_cast<int16_t>(h_.Panel().BallButtons.size())) return false;
    const BallButtonRecord& button = h_.Panel().BallButtons[static_cast<size_t>(i)];
    if (!button.Shown) return false;
    rect = button.Rect;
    return true;
}

void HolderAim::PickUnderMouse(const Segment& ray) {
    clsscene* scene = InPlay().Scene.get();
    ClsView* v = CurrentView(h_);
    if (!scene || !v) return;
    TrapErrors(QStringLiteral("PickUnderMouse"),
               [&] { ::PickUnderMouse(*scene, ray, v->camera, h_.showskins, Cameras().MarkerRadius); });
}
Vec3 HolderAim::SnapToVertex(const Segment& ray) {
    // The shared point is also the answer when there is no scene or no view. The snapping works on
    // this copy, so ShotControl keeps its own value.
    Vec3 point = ShotControl().MousePoint;
    clsscene* scene = InPlay().Scene.get();
    ClsView* v = CurrentView(h_);
    if (scene && v)
        TrapErrors(QStringLiteral("SnapToVertex"),
                   [&] { ::SnapToVertex(*scene, point, ray, v->camera, Cameras().MarkerRadius); });
    return point;
}

bool HolderAim::MaterialEditorVisible() const { return h_.StripFormVisible(); }
void HolderAim::RaiseWelcomeBoxes() {
    // Returning false keeps the walk going, so each box with this tag is raised and moved to the
    // same place.
    ForEachBox([](StackForm& box) {
        if (box.Tag == QStringLiteral("4way")) {
            box.raise();
            box.move(kWelcomeBoxTwips / kTwipsPerPixel, kWelcomeBoxTwips / kTwipsPerPixel);
        }
        return false;
    });
}
void HolderAim::EnableHelpFrame() { h_.helpframe->setEnabled(true); }
void HolderAim::FocusGame() {
    // The compose page is greyed only when its document and body exist; the focus goes to the text
    // box in either case.
    auto* compose = qobject_cast<platform::WebBrowser*>(h_.chatPanel.compose);
    if (compose && compose->Document() && compose->Document()->Body())
        compose->Document()->Body()->setStyle(QStringLiteral("backgroundColor"), QStringLiteral("#a0a0a0"));
    h_.textbox->setFocus();
}
void HolderAim::FocusCompose() { HolderKeys(h_).FocusCompose(); }
bool HolderAim::RaiseYesNoBox() {
    bool raised = false;
    // Only the first visible yes/no box in stacking order is raised; returning true then ends the
    // walk.
    ForEachBox([&](StackForm& box) {
        if (!box.isVisible() || box.Buttons != kYesNoBox) return false;
        box.raise();
        raised = true;
        return true;
    });
    return raised;
}
void HolderAim::UnloadNonCriticalStacked() { ::UnloadNonCriticalStacked(); }
bool HolderAim::AnyBoxVisible() const {
    // Looks through the application's top-level windows and not through the Boxes() list, so a
    // visible box counts even if it is not in that list.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<StackForm*>(w) && w->isVisible()) return true;
    return false;
}
Vec3 HolderAim::MouseTotals() const { return h_.MouseTotals(); }
bool HolderAim::CueCamPosition(Vec3& position) const {
    ClsViewSet* views = h_.ViewSet();
    if (!views) return false;
    const int16_t i = views->FindView(CameraTypeCue);
    // Views are numbered from 1, so 0 means that no Cue Cam was found; position is then left
    // untouched.
    if (i == 0) return false;
    position = views->view(i).camera.GetPosition();
    return true;
}
// The step of the editor tool whose mode is current.
void HolderAim::EditorToolPress(int32_t mode, int16_t Shift) {
    clsscene* scene = InPlay().Scene.get();
    if (!scene) return;
    // The adapter holds nothing but the reference to the window, so a fresh one for each press
    // loses no state.
    HolderEditor editor(h_);
    EditorToolStep(editor, *scene, mode, Shift);
}
void HolderAim::MoveCurrentView(const Vec2& delta) {
    if (ClsView* v = CurrentView(h_)) v->Move(delta);
}
// Only Clip depends on a current view. The steps after it run regardless, so the redraw pause is
// lifted and a mode is popped even when there is no view to clip.
void HolderAim::FinishViewMove() {
    if (ClsView* v = CurrentView(h_)) v->Clip();
    h_.State().RedrawPaused = false;
    ::PopMode(1);
    h_.State().ResizedAt = 1.0;
    if (ClsViewSet* views = h_.ViewSet()) views->RefreshTextviews();
    h_.SetRefreshPanel();
}
bool HolderAim::CurrentCameraSlewing() const {
    const ClsView* v = CurrentView(h_);
    return v && !Vec3Equal(v->camera.SlewVec(), Vec3{});
}
void HolderAim::EditUnderCursor() {
    // The highlight is set before the dialog is asked for; the dialog call is made even without a
    // scene.
    if (clsscene* scene = InPlay().Scene.get())
        TrapErrors(QStringLiteral("EditUnderCursor"), [&] { SetHighlight(*scene, 1); });
    h_.Dialogs().EditUnderCursor();
}

void HolderAim::SetMousePointer(int16_t shape) { h_.SetMousePointer(shape); }
void HolderAim::SendNewsSocketData(const QString& data) { h_.SendNewsSocketData(data); }
// Starting a QTimer that is already running begins its interval again, so the clock counts from
// this call.
void HolderAim::StartShotClock() { h_.TimeOutTimer->start(); }
void HolderAim::ResetCounters() { h_.Input().ResetCounters(); }
void HolderAim::ResetTrails() { ::ResetTrails(); }
Vec3 HolderAim::PullCameraIn(const CuePose& cue, float back, float height) {
    ClsViewSet* views = h_.ViewSet();
    if (!views) return {};
    return ::PullCameraIn(*views, ShotControl().CameraBallPosition, cue, back, height);
}

// The four places are switched together, so that none of them keeps an earlier receiver.
void InstallHolderAim(HolderAim* aim) {
    InstallPointerViews(aim);
    InstallPointerWindow(aim);
    InstallEditorPointer(aim);
    InstallStrikeWindow(aim);
}

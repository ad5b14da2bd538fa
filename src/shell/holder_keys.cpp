// The main window's keyboard: every key of the window and its controls
// reaches the keyboard commands first, then goes on to the control that
// has the focus; the window's side of the commands and of design mode.
#include "shell/holder_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "engine/cls_grid.h"
#include "editor/scene_edits.h"
#include "editor/scene_picking.h"
#include "editor/structural_edits.h"
#include "editor/texturing.h"
#include "editor/undo_ring.h"
#include "engine/cls_d3d_engine.h"
#include "engine/view_set.h"
#include "foundation/error_trap.h"
#include "foundation/hive.h"
#include "foundation/translation.h"
#include "input/aim_by_mouse.h"
#include "rules/shot_control_state.h"
#include "online/chat/compose_box.h"
#include "online/link/link_state.h"
#include "physics/ball_checks.h"
#include "physics/simulation_tick.h"
#include "physics/table_in_play.h"
#include "platform/gfx/d3dx_math.h"
#include "platform/input/key_codes.h"
#include "platform/web/web_browser.h"
#include "render/light_models.h"
#include "rules/frames.h"
#include "scene/cls_scene.h"
#include "scene/selection_transforms.h"
#include "scene/skin_selection.h"
#include "shell/editor_dialogs.h"
#include "shell/holder.h"
#include "shell/holder_aim.h"
#include "shell/message_boxes.h"
#include "shell/option_menus.h"

namespace {

// The compose box's background while it has the focus.
const QString kComposeActive = QStringLiteral("#FFFFFF");

platform::WebBrowser* Browser(QWidget* w) { return qobject_cast<platform::WebBrowser*>(w); }

ClsView* CurrentView(Holder& h) {
    ClsViewSet* views = h.ViewSet();
    return views ? views->Currentview() : nullptr;
}

clsscene* Scene() { return InPlay().Scene.get(); }

}  // namespace

bool HolderKeys::EngineExists() const { return h_.EngineExists(); }
void HolderKeys::ClearEnergySave() { h_.State().EnergySave = false; }
int32_t HolderKeys::moving() const { return h_.State().moving; }
void HolderKeys::SetMoving(int32_t bits) { h_.State().moving = bits; }
int32_t HolderKeys::mode() const { return Modes().mode; }
void HolderKeys::Setmode(int32_t m, int16_t NewPointer, bool SaveUndo) { ::Setmode(m, NewPointer, SaveUndo); }
void HolderKeys::PopMode(int16_t n) { ::PopMode(n); }
bool HolderKeys::EditingTable() const { return h_.EditingTable(); }
bool HolderKeys::PausedGame() const { return h_.PausedGame(); }
void HolderKeys::SetPausedGame(bool v) { h_.SetPausedGame(v); }
bool HolderKeys::ActionReplay() const { return h_.ActionReplay(); }
void HolderKeys::Beep() { QApplication::beep(); }
void HolderKeys::ShowHelp(const QString& text, const QString& cssClass) { h_.ShowHelp(text, cssClass); }
void HolderKeys::Notice(const QString& text) { h_.MyMsgBox(xlate(text), kNotice, QString()); }
QString HolderKeys::InputBox(const QString& prompt, const QString& title, const QString& Default) {
    return h_.InputBox(prompt, title, Default);
}
void HolderKeys::SystemMessage(const QString& text) { h_.ShowMessage(text, QApplication::applicationName()); }

Dinput& HolderKeys::Input() { return h_.Input(); }
void HolderKeys::MouseChange() { Dinput_MouseChange(h_.Input()); }

bool HolderKeys::ComposeBody(QString& html) {
    platform::WebBrowser* compose = Browser(h_.chatPanel.compose);
    if (!compose || !compose->Document() || !compose->Document()->Body()) return false;
    html = compose->Document()->Body()->innerHTML();
    return true;
}
void HolderKeys::ClearCompose() { ::ClearCompose(Browser(h_.chatPanel.compose)); }
void HolderKeys::FocusCompose() {
    h_.chatPanel.ChatFrame->setEnabled(true);
    platform::WebBrowser* compose = Browser(h_.chatPanel.compose);
    if (!compose) return;
    compose->setFocus();
    if (compose->Document() && compose->Document()->Body()) {
        platform::HtmlNode& body = *compose->Document()->Body();
        // The focused compose box is edited in place.
        body.setContentEditable(QStringLiteral("True"));
        body.setStyle(QStringLiteral("backgroundColor"), kComposeActive);
    }
    ::ClearCompose(compose);
}
void HolderKeys::AppendChat(const QString& html) {
    platform::WebBrowser* chat = Browser(h_.chatPanel.chat);
    if (!chat || !chat->Document() || !chat->Document()->Body()) return;
    platform::HtmlNode& body = *chat->Document()->Body();
    body.setInnerHTML(body.innerHTML() + html);
    body.setScrollTop(1000000);
}
bool HolderKeys::HideChatTicked() const { return h_.MenuChecked(QStringLiteral("mnuHideChat")); }
QString HolderKeys::Iam() const { return h_.Iam(); }

// The gallery-id request itself comes with the game server's client.
void HolderKeys::StartGalleryUpload() { h_.Tmr_GetGalleryID->start(); }
void HolderKeys::SetupDraw() { ::SetupDraw(); }
void HolderKeys::SendTestNotFound() {
    Link().Winsocket.SetRemoteHost(Link().ServerIP);
    h_.SendWinSocketData(QStringLiteral("TESTNOTFOUND]"));
}
void HolderKeys::Computergo() { h_.Computergo(); }
void HolderKeys::SetQuitComputerGo() { h_.State().QuitComputerGo = true; }
// Shown at the current view's top-left corner, 60 pixels (900 twips) lower.
void HolderKeys::ShowReplayWindow() {
    ReplayForm& form = h_.LoadReplayForm();
    constexpr int kBelowViewTop = 60;
    QPoint corner = h_.frameGeometry().topLeft();
    if (ClsView* v = CurrentView(h_)) {
        const RECT r = v->FormRect();
        corner += QPoint(r.Left, r.Top);
    }
    form.move(corner + QPoint(0, kBelowViewTop));
    form.show();
}
void HolderKeys::SetHeadOffset(float metres) {
    h_.startup.HeadOffset = metres;
    Hive().SetValue(QStringLiteral("HeadOffset"), QString::number(metres));
}
bool HolderKeys::NoJerk() const { return h_.NoJerk(); }
void HolderKeys::SetNoJerk(bool v) { h_.Game().switches.NoJerk = v; }
void HolderKeys::ToggleRecord() { h_.LoadReplayForm().ToggleRecord(); }
void HolderKeys::cycle() { ::cycle(); }
void HolderKeys::MnuHalo_Click() { ::MnuHalo_Click(); }
void HolderKeys::MnuRetake_Click() { ::MnuRetake_Click(h_); }
void HolderKeys::SetLegacySpin(bool v) {
    ShotControl().LegacySpin = v;
    Hive().SetValue(QStringLiteral("LegacySpin"), v ? QStringLiteral("Y") : QStringLiteral("N"));
}
void HolderKeys::NextReplay() { ::NextReplay(h_); }
void HolderKeys::EndActionReplay() { ::EndActionReplay(h_); }
void HolderKeys::ReleasePointer() { h_.ReleasePointer(); }
void HolderKeys::CheckOverlap() { ::CheckOverlap(); }
void HolderKeys::UnloadNonCriticalStacked() { ::UnloadNonCriticalStacked(); }
void HolderKeys::ReacquireInput() {
    const QString caption = h_.windowTitle();
    h_.setWindowTitle(QStringLiteral("Re-acquiring mouse"));
    if (h_.dx8) h_.Input().init(*h_.dx8, &h_.InputArea());
    h_.setWindowTitle(caption);
}
void HolderKeys::SetCurrentLayout(int16_t layout) { SelectLayout(layout); }
void HolderKeys::ViewTo640x400() {
    ClsView* v = CurrentView(h_);
    if (!v) return;
    v->SetViewRect(0, 0, 640 / h_.ScaleWidth(), 400 / h_.ScaleHeight());
    v->UpdatePB();
}
void HolderKeys::ShowObjectList() { h_.Dialogs().ShowObjectList(); }
// The league comes with the waiting room.
int32_t HolderKeys::CurrentLeague() const { return 0; }

void HolderKeys::SlideTexture(const Vec2& delta) {
    if (clsscene* s = Scene()) ::SlideTexture(*s, delta);
}
void HolderKeys::ScaleTexture(const Vec2& factors) {
    if (clsscene* s = Scene()) ::ScaleTexture(*s, factors);
}
void HolderKeys::SelectAll(bool v) {
    if (clsscene* s = Scene()) ::SelectAll(*s, v);
}
void HolderKeys::ScaleSelection(float factor) {
    clsscene* s = Scene();
    if (!s) return;
    Matrix m;
    D3DXMatrixScaling(m, factor, factor, factor);
    TransformSelected(*s, m, false, false, 0);
}
void HolderKeys::ToggleShowAllVerts() { h_.ShowAllVerts = !h_.ShowAllVerts; }
void HolderKeys::GridAtHeight(float height) {
    ClsGrid& grid = Grid();
    grid.Setup(grid.Major, grid.Minor, {0, 0, height}, {0, 0, height + 1}, {0, 1, height});
}
void HolderKeys::ToggleSnap(bool& nowOn) {
    ClsGrid& grid = Grid();
    grid.SnapOn = !grid.SnapOn;
    nowOn = grid.SnapOn;
}
bool HolderKeys::HighlitSkin(int16_t& skin) const {
    const clsscene* s = Scene();
    skin = s ? ::HighlitSkin(*s) : int16_t{0};
    return skin != 0;
}
void HolderKeys::RewindSkin(int16_t skin) {
    if (clsscene* s = Scene()) ::RewindSkin(*s, skin);
}
void HolderKeys::DeleteHighlitAndSelected() {
    clsscene* s = Scene();
    if (!s) return;
    SetHighlight(*s, 1);
    DeleteSelectedSkins(*s);
}
void HolderKeys::ProjectCyl() {
    if (clsscene* s = Scene()) ::ProjectCyl(*s, ShotControl().MousePoint, 0.1f, 5);
}
void HolderKeys::CutAtTriangle() {
    clsscene* s = Scene();
    ClsView* v = CurrentView(h_);
    if (s && v)
        TrapErrors(QStringLiteral("CutAtTriangle"), [&] { ::CutAtTriangle(*s, ShotControl().Mouse.ray, v->camera); });
}
void HolderKeys::SelectVertsOnGrid() {
    if (clsscene* s = Scene()) ::SelectVertsOnGrid(*s);
}
void HolderKeys::ProjectSelectedOntoGrid() {
    if (clsscene* s = Scene()) ::ProjectSelectedOntoGrid(*s);
}
void HolderKeys::growbuds(int16_t daysold) {
    if (clsscene* s = Scene()) TrapErrors(QStringLiteral("growbuds"), [&] { ::growbuds(*s, daysold); });
}
void HolderKeys::GrabTexture(int16_t skin) {
    if (clsscene* s = Scene()) TrapErrors(QStringLiteral("GrabTexture"), [&] { ::GrabTexture(*s, skin); });
}
void HolderKeys::UndoStep(int16_t direction) { ::UndoStep(direction); }
void HolderKeys::ApplyCamera() {
    if (ClsView* v = CurrentView(h_); v && Engine) Engine->ApplyCamera(v->camera, false);
}
void HolderKeys::EnterDesignMode() { ::EnterDesignMode(*this); }
void HolderKeys::LeaveDesignMode() { ::LeaveDesignMode(*this); }

void HolderKeys::ClearWheel() { h_.Input().mz = 0; }
void HolderKeys::EnableLoadTable() { h_.SetMenuEnabled(QStringLiteral("mnuLoadTable"), true); }
void HolderKeys::LoadLightModels() { LightModelSet().LoadLightModels(); }
void HolderKeys::SetEditingTable(bool v) { h_.SetEditingTable(v); }
void HolderKeys::ShowDesignMenu(bool v) {
    if (QAction* design = h_.Item(QStringLiteral("MnuDesign"))) design->setVisible(v);
}
void HolderKeys::MakeResources() { h_.MakeResources(); }

// ------------------------------------------------------------ key preview

namespace {

// Sees each key of the window before the control it goes to.
class KeyPreview : public QObject {
public:
    explicit KeyPreview(Holder& holder) : QObject(&holder), h_(holder) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || w->window() != &h_) return false;
        // A key travels from the window's focus widget up to its parents:
        // take it once, where it starts.
        QWidget* focus = h_.focusWidget();
        if (w != (focus ? focus : static_cast<QWidget*>(&h_))) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const int16_t KeyCode = platform::VirtualKeyFromNative(key->nativeScanCode());
        const int16_t Shift = platform::ShiftFromModifiers(key->modifiers());
        HolderKeys keys(h_);
        if (event->type() == QEvent::KeyPress) {
            Form_KeyDown(keys, KeyCode, Shift);
        } else if (!key->isAutoRepeat()) {
            Form_KeyUp(keys, KeyCode, Shift);
        }
        return false;
    }

private:
    Holder& h_;
};

}  // namespace

void InstallKeyPreview(Holder& holder) { qApp->installEventFilter(new KeyPreview(holder)); }

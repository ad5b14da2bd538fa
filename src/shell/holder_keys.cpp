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

#include "editor/structural_edits.h"
#include "engine/cls_d3d_engine.h"
#include "engine/view_set.h"
#include "foundation/error_trap.h"
#include "foundation/hive.h"
#include "foundation/translation.h"
#include "rules/shot_control_state.h"
#include "online/chat_windows/compose_box.h"
#include "physics/table_in_play.h"
#include "platform/input/key_codes.h"
#include "platform/web/web_browser.h"
#include "render/light_models.h"
#include "scene/cls_scene.h"
#include "shell/editor_dialogs.h"
#include "shell/holder.h"
#include "shell/holder_aim.h"
#include "shell/message_boxes.h"
#include "shell/option_menus.h"

namespace {

// The compose box's background while it has the focus.
const QString kComposeActive = QStringLiteral("#FFFFFF");
// The chat scrolled to its end.
constexpr int kChatScrollEnd = 1000000;

// The cast gives null for a missing widget and for one of another class alike, so callers need
// only the one null test.
platform::WebBrowser* Browser(QWidget* w) { return qobject_cast<platform::WebBrowser*>(w); }

// Null when there is no view set and also when the set has no current view. The callers below test
// the result before using it.
ClsView* HolderCurrentView(Holder& h) {
    ClsViewSet* views = h.ViewSet();
    return views ? views->Currentview() : nullptr;
}

// A borrowed pointer: the table in play keeps ownership, and the result is null while it holds no
// scene, so fetch it afresh for each command.
clsscene* Scene() { return InPlay().Scene.get(); }

}  // namespace

bool HolderKeys::EditingTable() const { return h_.EditingTable(); }
void HolderKeys::Beep() { QApplication::beep(); }
void HolderKeys::ShowHelp(const QString& text, const QString& cssClass) { h_.ShowHelp(text, cssClass); }
// The text goes through xlate here, whereas SystemMessage shows its text as given.
void HolderKeys::Notice(const QString& text) { h_.MyMsgBox(xlate(text), kNotice, QString()); }
QString HolderKeys::InputBox(const QString& prompt, const QString& title, const QString& Default) {
    return h_.InputBox(prompt, title, Default);
}
void HolderKeys::SystemMessage(const QString& text) { h_.ShowMessage(text, QApplication::applicationName()); }

Dinput& HolderKeys::Input() { return h_.Input(); }

// False means there is no body to read, and html is then left untouched. An empty compose box
// still returns true, with whatever markup its body holds.
bool HolderKeys::ComposeBody(QString& html) {
    platform::WebBrowser* compose = Browser(h_.chatPanel.compose);
    if (!compose || !compose->Document() || !compose->Document()->Body()) return false;
    html = compose->Document()->Body()->innerHTML();
    return true;
}
void HolderKeys::ClearCompose() { ::ClearCompose(Browser(h_.chatPanel.compose)); }
// The frame is enabled first because Qt gives no focus to a disabled widget, and a disabled parent
// disables its children. The box is emptied last, even when its document has no body yet.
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
void HolderKeys::AppendChat(const QString& html) { h_.AppendChatLine(html, kChatScrollEnd); }
bool HolderKeys::HideChatTicked() const { return h_.MenuChecked(QStringLiteral("mnuHideChat")); }
QString HolderKeys::Iam() const { return h_.Iam(); }

// Shown at the current view's top-left corner, 60 pixels (900 twips) lower.
void HolderKeys::ShowReplayWindow() {
    ReplayForm& form = h_.LoadReplayForm();
    constexpr int kBelowViewTop = 60;
    // Falls back to the window's own corner when there is no current view. With the frame at (100,
    // 50) and a view at Left 200, Top 30, the form lands at (300, 140); without a view, at (100,
    // 110).
    QPoint corner = h_.frameGeometry().topLeft();
    if (ClsView* v = HolderCurrentView(h_)) {
        const RECT r = v->FormRect();
        corner += QPoint(r.Left, r.Top);
    }
    form.move(corner + QPoint(0, kBelowViewTop));
    form.show();
}
// Memory and the hive are written together so that they agree. QString::number keeps six
// significant digits, so 0.1234567 is stored as 0.123457 while the value in memory stays as
// passed.
void HolderKeys::SetHeadOffset(float metres) {
    h_.startup.HeadOffset = metres;
    Hive().SetValue(QStringLiteral("HeadOffset"), QString::number(metres));
}
void HolderKeys::ToggleRecord() { h_.LoadReplayForm().ToggleRecord(); }
// The :: is essential in these forwarders: without it the name would find the member itself, which
// here would call itself without end.
void HolderKeys::MnuHalo_Click() { ::MnuHalo_Click(); }
void HolderKeys::MnuRetake_Click() { ::MnuRetake_Click(h_); }
void HolderKeys::NextReplay() { ::NextReplay(h_); }
void HolderKeys::EndActionReplay() { ::EndActionReplay(h_); }
void HolderKeys::ReleasePointer() { h_.ReleasePointer(); }
void HolderKeys::UnloadNonCriticalStacked() { ::UnloadNonCriticalStacked(); }
// The title bar serves as a progress message, so the caption is saved before and put back after
// init. Without dx8 no init takes place and the title simply returns to what it was.
void HolderKeys::ReacquireInput() {
    const QString caption = h_.windowTitle();
    h_.setWindowTitle(QStringLiteral("Re-acquiring mouse"));
    if (h_.dx8) h_.Input().init(*h_.dx8, &h_.InputArea());
    h_.setWindowTitle(caption);
}
void HolderKeys::SetCurrentLayout(int16_t layout) { SelectLayout(layout); }
void HolderKeys::ViewTo640x400() {
    ClsView* v = HolderCurrentView(h_);
    if (!v) return;
    v->SetViewRect(0, 0, 640 / h_.ScaleWidth(), 400 / h_.ScaleHeight());
    v->UpdatePB();
}
void HolderKeys::ShowObjectList() { h_.Dialogs().ShowObjectList(); }

void HolderKeys::ToggleShowAllVerts() { h_.ShowAllVerts = !h_.ShowAllVerts; }
// Does nothing unless there is both a scene and a current view. The ray is the one already stored
// in the shot control state; nothing here works it out again from the pointer.
void HolderKeys::CutAtTriangle() {
    clsscene* s = Scene();
    ClsView* v = HolderCurrentView(h_);
    if (s && v)
        TrapErrors(QStringLiteral("CutAtTriangle"), [&] { ::CutAtTriangle(*s, ShotControl().Mouse.ray, v->camera); });
}
void HolderKeys::ApplyCamera() {
    if (ClsView* v = HolderCurrentView(h_); v && Engine) Engine->ApplyCamera(v->camera, false);
}
// Passes itself on as the window, so that design mode can work through the DesignWindow overrides
// below, such as SetEditingTable and ShowDesignMenu.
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

// One object serves four interfaces, and all four places must change together, or some commands
// would keep a pointer to the old one. A null HolderKeys pointer converts to null for each base.
void InstallHolderKeys(HolderKeys* keys) {
    InstallKeyWindow(keys);
    InstallComposeKeys(keys);
    InstallPlayKeys(keys);
    InstallEditorKeys(keys);
}

// ------------------------------------------------------------ key preview

namespace {

// Sees each key of the window before the control it goes to.
class KeyPreview : public QObject {
public:
    // The holder is the parent, so Qt deletes this filter along with the window. keys_ is fully
    // built before the body runs, so the installed pointer refers to a finished object.
    explicit KeyPreview(Holder& holder) : QObject(&holder), h_(holder), keys_(holder) { InstallHolderKeys(&keys_); }
    ~KeyPreview() override {
        // Uninstalls only if this object's keys are still the installed ones, so a later
        // installation is kept. When the window deletes its children, Holder's own members are
        // already gone, so h_ must not be used here.
        if (&KeyHost() == &keys_) InstallHolderKeys(nullptr);
    }

    // Every path returns false, which lets the key go on to its control after the commands have
    // seen it. Returning true would stop typing in the text boxes.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
        auto* w = qobject_cast<QWidget*>(watched);
        // An application-wide filter also sees events for objects that are not widgets and for
        // other windows such as dialogs; both are passed over here.
        if (!w || w->window() != &h_) return false;
        // A key travels from the window's focus widget up to its parents:
        // take it once, where it starts.
        QWidget* focus = h_.focusWidget();
        // When nothing has the focus, the window itself counts as the starting point. Without this
        // test, a key that the focus widget ignores would run its command again at each parent.
        if (w != (focus ? focus : static_cast<QWidget*>(&h_))) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const int16_t KeyCode = platform::VirtualKeyFromNative(key->nativeScanCode());
        const int16_t Shift = platform::ShiftFromModifiers(key->modifiers());
        // Holding a key that arrives as press, repeated release, repeated press, final release
        // gives two Form_KeyDown calls and one Form_KeyUp.
        if (event->type() == QEvent::KeyPress) {
            Form_KeyDown(KeyCode, Shift);
        } else if (!key->isAutoRepeat()) {
            Form_KeyUp(KeyCode, Shift);
        }
        return false;
    }

private:
    Holder& h_;
    HolderKeys keys_;
};

}  // namespace

// The filter sits on the application because one on the window would miss keys sent straight to
// its child controls. Call this once per window: a second filter would run each command twice.
void InstallKeyPreview(Holder& holder) { qApp->installEventFilter(new KeyPreview(holder)); }

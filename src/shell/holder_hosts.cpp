// What the main window does for the code below it: the frame loop, the
// frame drawing, the engine and its views, the referee, the tick and the
// guides.
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include "engine/camera_host.h"
#include "engine/camera_type.h"
#include "engine/cls_d3d_engine.h"
#include "engine/device_switches.h"
#include "engine/view_host.h"
#include "foundation/error_trap.h"
#include "foundation/hive.h"
#include "foundation/sound_engine.h"
#include "foundation/translation.h"
#include "online/link/link_state.h"
#include "online/link/news_socket.h"
#include "online/link/result_reports.h"
#include "online/link/result_socket.h"
#include "online/chat_windows/chat_form.h"
#include "opponent/ai_opponent.h"
#include "physics/guide_state.h"
#include "physics/table_in_play.h"
#include "physics/table_state.h"
#include "physics/physics_world.h"
#include "platform/gfx/drawing_area.h"
#include "platform/gfx/view_surface.h"
#include "platform/web/web_browser.h"
#include "rules/rules_link.h"
#include "rules/start_game.h"
#include "scene/cls_scene.h"
#include "shell/game_frame.h"
#include "shell/holder.h"
#include "online/room/lobby_calls.h"
#include "online/room/room_commands.h"
#include "online/room/room_window.h"
#include "shell/holder_room.h"
#include "shell/quitting.h"
#include "engine/cls_grid.h"
#include "editor/light_models.h"
#include "engine/engine_fonts.h"
#include "engine/screen_overlays.h"
#include "engine/texture_pool.h"
#include "render/light_models.h"
#include "shell/message_boxes.h"
#include "rules/modes.h"
#include "shell/option_menus.h"

namespace {

// One control of the shutdown: a fault is reported and the next goes on.
template <class Body>
void Guarded(Body&& body) {
    TrapErrors(
        std::forward<Body>(body),
        [](const ProgramError& e) { return e.Description() + QStringLiteral(" in main at 0"); }, true);
}

}  // namespace

// Hands the layers below the addresses of this window, of its members and of the shared chat
// forms. Because these are addresses, RemoveHosts has to take them back before the window goes; an
// Install call added here needs its counterpart there.
void Holder::InstallHosts() {
    InstallEngineHost(this);
    InstallRulesWindow(this);
    InstallTickWindow(this);
    InstallGuideWindow(this);
    InstallSmashReport(this);
    InstallModeWindow(this);
    InstallLeavingCalls(&leaving_);
    InstallComputerWindow(&computerHost_);
    computerHost_.replay = this;
    InstallActionCalls(this);
    scorePanel_.sendscores = [] { ::sendscores(); };
    InstallOpponentCalls(&computerHost_.calls);
    InstallLoadDrawing(&tableDrawing_);
    InstallLinkWindow(&linkWindow_);
    // Made on the first call and kept, so a repeated call installs the same object again.
    if (!roomWindow_) roomWindow_ = std::make_unique<HolderRoomWindow>(*this);
    InstallRoomWindow(roomWindow_.get());
    InstallLobbyCalls(&lobbyCalls_);
    InstallChatWindows(&ChatForms());
    InstallResponder(&responder_);
    InstallChallengeWords(&challengeLife_);
    Boxes().owner = this;
    viewPasses_.cameras = &cameras_.cameras;
}

// Takes back only what is still this window's. Each slot is compared by address first, so a host
// that another object has installed in the meantime stays in place.
void Holder::RemoveHosts() {
    if (&TheEngineHost() == this) InstallEngineHost(nullptr);
    if (&RulesUi() == this) InstallRulesWindow(nullptr);
    if (&TickHost() == this) InstallTickWindow(nullptr);
    if (&GuideHost() == this) InstallGuideWindow(nullptr);
    if (&SmashReport() == this) InstallSmashReport(nullptr);
    if (&ModeHost() == this) InstallModeWindow(nullptr);
    if (&Leaving() == &leaving_) InstallLeavingCalls(nullptr);
    if (&ComputerUi() == &computerHost_) InstallComputerWindow(nullptr);
    if (&Actions() == this) InstallActionCalls(nullptr);
    if (&Opponent() == &computerHost_.calls) InstallOpponentCalls(nullptr);
    if (&LoadDrawing() == &tableDrawing_) InstallLoadDrawing(nullptr);
    if (&LinkWin() == &linkWindow_) InstallLinkWindow(nullptr);
    if (&RoomWin() == roomWindow_.get()) InstallRoomWindow(nullptr);
    if (&LobbyCall() == &lobbyCalls_) InstallLobbyCalls(nullptr);
    if (&ChatWindows() == &ChatForms()) InstallChatWindows(nullptr);
    if (&TheResponder() == &responder_) InstallResponder(nullptr);
    if (&RoomChallengeWords() == &challengeLife_) InstallChallengeWords(nullptr);
    // The light models come from MakeEngine and not from InstallHosts, so they may not exist; the
    // null test keeps an absent set from being compared.
    if (lightModels_ && &LightModelSet() == lightModels_.get()) InstallLightModels(nullptr);
}

// ------------------------------------------------------------ WindowServices

long Holder::MyMsgBox(const QString& prompt, long buttons, const QString& title,
                      const MsgBoxOptions& options) {
    // The leading :: selects the free function. Without it the name would find this member, which
    // would call itself without end. The same holds for the other methods here that share a name
    // with a free function.
    return ::MyMsgBox(prompt, buttons, title, options);
}

// Uses Qt's own modal box and not the stacked ones, so the call returns only after the user has
// dismissed it.
void Holder::PlainMessage(const QString& text, const QString& title) {
    QMessageBox::information(this, title, text);
}

void Holder::SetHelpLine(const QString& text) { statusBar()->showMessage(text); }

void Holder::ClearMessage(const QString& title) { ::ClearMessage(title); }

void Holder::LanguageChanged() { TranslateMenus(this); }

// Answers false as long as the menu item has not been made.
bool Holder::SoundMenuChecked() const { return mnuPlaySounds && mnuPlaySounds->isChecked(); }

int32_t Holder::mode() const { return Modes().mode; }

// ------------------------------------------------------------------ MainHost

void Holder::Show() { PlaceAndShow(); }

QString Holder::StartTable() { return Hive().GetValue(QStringLiteral("StartTable"), QStringLiteral("snooker7.scn")); }

void Holder::SetAIOppoid() { ::SetAIOppoid(); }

void Holder::StartGame(const QString& Venue, const QString& P1Name, const QString& p2name,
                       int16_t whostarts, bool ResetTheScores) {
    ::StartGame(Venue, P1Name, p2name, whostarts, ResetTheScores);
}

int Holder::FramesPerSecond() const { return game_.foundation.FramesPerSecond; }

bool Holder::NoSave() const { return game_.switches.NoSave; }

bool Holder::Spectating() const { return GameLink().Spectating(); }

bool Holder::GrowingGuide() const { return game_.guides.GrowingGuide; }

// Draws first and looks at the engine afterwards, because a failure to make the device shows only
// once drawing has been tried. The flag is set here but never cleared, so a later successful
// redraw does not take the ending back.
void Holder::redraw(bool DontCycle) {
    ::redraw(*this, DontCycle);
    // The device could not be made and the user was told: the program ends.
    if (Engine && Engine->ProgramEnding()) loop_.ProgramEnding = true;
}

void Holder::GrowTrueGuides(int16_t cycs) { ::GrowTrueGuides(Live(), cycs); }

// Lifts what could keep the user from seeing or using the screen: painting switched off, a mouse
// grab held by this window and a cursor set on it.
void Holder::ReleaseWindowLocks() {
    setUpdatesEnabled(true);
    releaseMouse();
    unsetCursor();
}

void Holder::SendNewsSocketData(const QString& data) { ::SendNewsSocketData(NewsSocket, data); }

void Holder::ReleaseSounds() { ::ReleaseSounds(); }

// Takes down what MakeEngine built, users before the things they use. The view set, drawing
// objects and renderer go first, then the resource context, then fonts and textures, and only then
// the engine they were made with. Resetting Engine earlier would leave the remaining objects with
// references to a destroyed one.
void Holder::ReleaseDx8() {
    // The hosts are compared while viewSet_ still holds its address; after the reset below there
    // would be nothing to recognise them by.
    if (&TheViewHost() == viewSet_.get()) InstallViewHost(nullptr);
    if (&TheCameraHost() == viewSet_.get()) InstallCameraHost(nullptr);
    viewSet_.reset();
    if (lightModels_ && &LightModelSet() == lightModels_.get()) InstallLightModels(nullptr);
    lightModels_.reset();
    viewDrawing_.reset();
    renderer_.reset();
    // These members live on after the engine, so their pointers to the resource context are
    // cleared before it is destroyed.
    tableDrawing_.SetContext(nullptr);
    viewPasses_.SetContext(nullptr);
    viewPasses_.SetReflections(nullptr, nullptr);
    sceneImposters_.SetContext(nullptr);
    scorePanel_.SetContext(nullptr);
    resourceContext_.reset();
    tableTargets_.ReleaseDeviceResources();
    // The engine holds addresses of these objects too. They are cleared before the fonts and the
    // texture pool are destroyed, so that the engine has no stale ones while it is itself torn
    // down.
    if (Engine) {
        Engine->SetTableResources(nullptr);
        Engine->SetFonts(nullptr);
        Engine->SetTexturePool(nullptr);
        Engine->SetViews(nullptr);
    }
    fonts_.reset();
    pool_.reset();
    Engine.reset();
    MasterD3D.reset();
    dx8.reset();
}

void Holder::StopTimersAndSockets() {
    // findChildren searches the whole tree below each top-level window, so nested timers are found
    // as well; a timer without such a parent is not. Each stop is guarded separately, so a failure
    // leaves the others to be stopped.
    for (QWidget* window : QApplication::topLevelWidgets())
        for (QTimer* t : window->findChildren<QTimer*>()) Guarded([t] { t->stop(); });
    // The UDP socket is held through a smart pointer that can be empty, which is why each entry is
    // tested before it is closed.
    for (platform::DatagramSocket* s : {&Link().Winsocket, &NewsSocket, &Link().ArSocket, Link().UDPsocket.get()})
        if (s) Guarded([s] { s->Close(); });
}

void Holder::UnloadWindows() {
    // The list of windows is taken once, before the first close, so a window that appears while
    // others are closing is not visited. This main window is itself in the list if it is visible.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible()) Guarded([window] { window->close(); });
}

// -------------------------------------------------------------- RedrawWindow

void Holder::HidePanels() {
    helpframe->hide();
    chatPanel.ChatFrame->hide();
    chatPanel.chat->hide();
    chatPanel.compose->hide();
}

void Holder::MoveViewWindowsAway() {
    // The windows are pushed out of sight to the left and not hidden: a surface at x 200 goes to
    // -2800. PlaceViewWindows later sets x outright from the view's rectangle, so calling this
    // twice does not spoil the way back. Unloaded slots are null and are skipped.
    for (std::vector<QWidget*>* list : {&surfs_, &borders_})
        for (QWidget* w : *list)
            if (w) w->move(w->x() - 3000, w->y());
    for (QWidget* w : {Hgrab, Vgrab, GrabBar, static_cast<QWidget*>(PbClose)}) w->hide();
}

// Builds from the bottom up, because each object takes references to earlier ones: the engine,
// then textures and fonts, the renderer, the view drawing, the view set and the resource context.
// Addresses are handed to the longer-lived members as soon as the objects exist. Whatever is added
// here has to be released or unhooked in ReleaseDx8 as well.
ClsViewSet& Holder::MakeEngine() {
    // A Direct3D object already held in MasterD3D is used again; one is made only when there is
    // none.
    Engine = std::make_unique<ClsD3dEngine>(MasterD3D ? MasterD3D : platform::MakeGlDirect3D());
    pool_ = std::make_unique<PooledTextures>(*Engine);
    fonts_ = std::make_unique<EngineFontSet>(*Engine);
    Engine->SetTexturePool(pool_.get());
    Engine->SetFonts(fonts_.get());
    renderer_ = std::make_unique<TableRenderer>(FrameParts{*Engine, *pool_, drawingResources_, tableMarks_, *this,
                                                           viewPasses_, sceneImposters_, switches.WithReflections});
    viewDrawing_ = std::make_unique<GameViewDrawing>(*renderer_, scorePanel_);
    viewSet_ = std::make_unique<ClsViewSet>(*Engine, *this, *viewDrawing_);
    viewSet_->SetGridHost(&gridHost_);
    // Holds references to the engine, pool, fonts and view set, so it can be made only after all
    // four.
    resourceContext_ = std::make_unique<ResourceContext>(ResourceContext{*Engine, *pool_, *fonts_, *viewSet_});
    // The resource context owns the atlas size from here: a 512 atlas that
    // cannot be made drops it to 256.
    resourceContext_->WithReflections = switches.WithReflections;
    resourceContext_->BallTextureSize = switches.BallTextureSize;
    resourceContext_->compose = qobject_cast<platform::WebBrowser*>(chatPanel.compose);
    resourceContext_->imposters = &sceneImposters_;
    tableDrawing_.SetContext(resourceContext_.get());
    viewPasses_.SetContext(resourceContext_.get());
    viewPasses_.SetReflections(renderer_.get(), &tableTargets_);
    sceneImposters_.SetContext(resourceContext_.get());
    Engine->SetTableResources(&tableTargets_);
    scorePanel_.SetContext(resourceContext_.get());
    lightModels_ = std::make_unique<EditorLightModels>(*Engine);
    InstallLightModels(lightModels_.get());
    Engine->SetViews(viewSet_.get());
    // One view set answers as both view host and camera host. ReleaseDx8 therefore checks and
    // clears the two separately.
    InstallViewHost(viewSet_.get());
    InstallCameraHost(viewSet_.get());
    return *viewSet_;
}

void Holder::LoadLayout(bool useTableCameras) {
    // Needs the view set, so MakeEngine must have run first. The scene may be null here, as it is
    // passed on as a plain pointer.
    viewSet_->LoadLayout(game_.table.BaulkPoint, game_.inPlay.TableFrame.TableAxis, game_.inPlay.Scene.get(),
                         useTableCameras);
}

void Holder::MakeResources() {
    // Skins are updated before the resources are made, and only when a scene is loaded. The
    // resource context must already exist.
    if (game_.inPlay.Scene) game_.inPlay.Scene->UpdateSkins(true);
    ::MakeResources(drawingResources_, *resourceContext_);
}

void Holder::DrawViews() {
    if (viewSet_) viewSet_->DrawViews();
}

bool Holder::SaveCurrentView(const QString& file) {
    ClsView* v = viewSet_ ? viewSet_->Currentview() : nullptr;
    if (!v) return false;
    // The view's own back buffer is made the render target before the picture is saved, and it
    // remains the target afterwards. The result tells whether there was a current view, not how
    // the saving went.
    Engine->d3ddevice->SetRenderTarget(v->BackBuffer(), Engine->MyZbuffer);
    v->SaveToFile(file, *Engine->d3ddevice);
    return true;
}

void Holder::RefreshBallPictures(int16_t i) {
    if (game_.inPlay.Scene) tableDrawing_.RefreshImposterballs(i, *game_.inPlay.Scene);
}

void Holder::RefreshObjectPictures(int16_t i) {
    // Object pictures exist for views 1 to 5 only.
    if (i <= 5)
        sceneImposters_.MakeImposters(drawingResources_.TableMesh, drawingResources_.MaterialInUse, i, false);
}

bool Holder::ShowAngleChecked() const { return MenuChecked(QStringLiteral("MnuShowAngle")); }

bool Holder::HaloChecked() const { return MenuChecked(QStringLiteral("MnuHalo")); }

void Holder::MakePercTex(const QString& t) {
    // Lighting is switched off before the texture is made and is not switched on again here, so
    // later drawing that needs it has to turn it on.
    Engine->Lighting(false);
    ::MakePercTex(*Engine, *pool_, *fonts_, t);
}

// Brings back what MoveViewWindowsAway pushed aside. Only x is set, from the view's rectangle, and
// y is kept; views that are not visible are passed over, so their windows stay where they are.
void Holder::PlaceViewWindows() {
    for (int16_t i = 1; i <= viewSet_->Views(); ++i) {
        ClsView& v = viewSet_->view(i);
        if (!v.visible) continue;
        const int left = v.FormRect().Left;
        if (QWidget* pb = Surf(i)) pb->move(left, pb->y());
        // The border starts one pixel further left than the surface: for a view at 200 the surface
        // is put at 200 and the border at 199.
        if (QWidget* b = Border(i)) b->move(left - 1, b->y());
        if (v.camera.CameraType == CameraTypeChat) {
            chatPanel.ChatFrame->move(left, chatPanel.ChatFrame->y());
            // HidePanels hid both browsers, so the view that carries them shows them again.
            chatPanel.chat->show();
            chatPanel.compose->show();
        } else if (v.camera.CameraType == CameraTypeHelp) {
            helpframe->move(left, helpframe->y());
            Wbhelp->show();
        }
    }
}

// Flags the score panel for redrawing and starts the timer that slews the current camera before
// the news and the question are put to the user.
void Holder::AfterRebuild() {
    drawingResources_.RefreshPanel = true;
    Slewtimer->start();
    ShowNews();
    WelcomeQuestion();  // in mode 116 only
}

// ---------------------------------------------------------------- EngineHost

float Holder::ScaleWidth() const { return area_ ? static_cast<float>(area_->width()) : 0; }

// Zero until the drawing area exists.
float Holder::ScaleHeight() const { return area_ ? static_cast<float>(area_->height()) : 0; }

platform::RenderWindow* Holder::hWnd() { return area_; }

// Views are numbered from 1 and the list from 0. The slot is emptied, not erased, so the other
// views keep their numbers; only empty slots at the end are dropped. With four surfaces, unloading
// 3 leaves four slots, and unloading 4 after that leaves two.
void Holder::UnloadSurf(int16_t i) {
    if (i < 1 || i > SurfUBound()) return;
    delete surfs_[i - 1];
    surfs_[i - 1] = nullptr;
    while (!surfs_.empty() && !surfs_.back()) surfs_.pop_back();
}

void Holder::UnloadBorder(int16_t i) {
    // Checked against the borders' own list, because trimming can leave the two lists with
    // different lengths.
    if (i < 1 || i > static_cast<int16_t>(borders_.size())) return;
    delete borders_[i - 1];
    borders_[i - 1] = nullptr;
    while (!borders_.empty() && !borders_.back()) borders_.pop_back();
}

QString Holder::myGUID() const { return Link().myGUID; }

QString Holder::email() const { return Link().email; }

void Holder::SendStartupReport(const QString& datagram) {
    // The shared socket is pointed at the server before the report is sent, and it keeps that
    // address afterwards.
    Link().Winsocket.SetRemoteHost(Link().ServerIP);
    ::SendWinSocketData(datagram);
}

// --------------------------------------------------------------- ViewSetHost

void Holder::LoadSurf(int16_t i) {
    while (static_cast<int16_t>(surfs_.size()) < i) surfs_.push_back(nullptr);
    while (static_cast<int16_t>(borders_.size()) < i) borders_.push_back(nullptr);
    // The lists have just been padded with nulls up to i, so views can be loaded in any order. An
    // existing widget is kept, which makes a repeated call for the same view harmless. i must be
    // at least 1, since the slot is i - 1.
    if (!surfs_[i - 1]) {
        surfs_[i - 1] = new platform::ViewSurface(area_);
        surfs_[i - 1]->setObjectName(QStringLiteral("Surf%1").arg(i));
    }
    if (!borders_[i - 1]) {
        borders_[i - 1] = new platform::ViewBorder(area_, QColor(Qt::white));
        borders_[i - 1]->setObjectName(QStringLiteral("Border%1").arg(i));
    }
}

// Null for a number outside the list and also for a slot inside it that has been unloaded, so
// callers have to test the result.
QWidget* Holder::Surf(int16_t i) { return i >= 1 && i <= SurfUBound() ? surfs_[i - 1] : nullptr; }

QWidget* Holder::Border(int16_t i) {
    return i >= 1 && i <= static_cast<int16_t>(borders_.size()) ? borders_[i - 1] : nullptr;
}

// Copies pointers, not controls; the widgets stay with the window.
ViewControls Holder::Controls() {
    ViewControls c;
    c.Hgrab = Hgrab;
    c.Vgrab = Vgrab;
    c.GrabBar = GrabBar;
    c.PbClose = PbClose;
    c.helpframe = helpframe;
    c.Wbhelp = Wbhelp;
    c.chat = chatPanel.chat;
    c.compose = chatPanel.compose;
    return c;
}

platform::WebDocument* Holder::HelpDocument() { return helpDocument_.get(); }

// This overload takes the pointer shape as 32 bits and the other one as 16. Both end in the same
// free function, so a mode set by either way is treated alike.
void Holder::Setmode(int32_t m, int32_t NewPointer, bool SaveUndo) {
    ::Setmode(m, static_cast<int16_t>(NewPointer), SaveUndo);
}

void Holder::ReleasePointer() { unsetCursor(); }

// --------------------------------------------------------------- RulesWindow

void Holder::Setmode(int32_t m, int16_t NewPointer, bool SaveUndo) { ::Setmode(m, NewPointer, SaveUndo); }

// Mega Snooker stays enabled whatever the game does.
void Holder::EnableGames(bool v) {
    for (const char* name : {"MnuTestSnooker", "ShortSnooker", "FullSnooker", "Pool", "NineBall"})
        if (QAction* a = Item(QString::fromLatin1(name))) a->setEnabled(v);
}

void Holder::SetMenuEnabled(const QString& item, bool enabled) {
    // A name that matches no menu item is ignored.
    if (QAction* a = Item(item)) a->setEnabled(enabled);
}

void Holder::SetMenuChecked(const QString& item, bool checked) {
    if (QAction* a = Item(item)) a->setChecked(checked);
}

bool Holder::MenuChecked(const QString& item) const {
    const QAction* a = Item(item);
    // An unknown item reads as unchecked, so the methods built on this one, such as HaloChecked,
    // answer false for it.
    return a && a->isChecked();
}

void Holder::NewGame_Click() { ::NewGame_Click(); }

void Holder::FocusTextbox() { textbox->setFocus(); }

QString Holder::Iam() const { return Hive().GetValue(QStringLiteral("Name"), QString()); }

bool Holder::BallTrailsChecked() const { return MenuChecked(QStringLiteral("MnuTrails")); }

bool Holder::ObjectBallPathChecked() const { return MenuChecked(QStringLiteral("MnuObjectBallPath")); }

void Holder::SendWinSocketData(const QString& datagram) { ::SendWinSocketData(datagram); }

// ---------------------------------------------------------------- ModeWindow

void Holder::ShowHelp(const QString& text, const QString& cssClass) {
    // Without a view set there is nowhere to show the text, and it is dropped.
    if (viewSet_) viewSet_->ShowHelp(text, cssClass);
}

float Holder::GridMinor() const { return Grid().Minor; }

void Holder::SetMousePointer(int16_t shape) {
    constexpr int16_t kHourglass = 11;
    // The custom pointer needs a loaded picture in Image1. Without one, as for any shape not
    // handled here, the window's own cursor is removed and the default shows.
    if (shape == kCustomPointer && Image1 && !Image1->pixmap().isNull())
        setCursor(QCursor(Image1->pixmap()));
    else if (shape == kHourglass)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void Holder::UseImage1Icon() {}

RECT Holder::WindowRect() const {
    const QRect r = frameGeometry();
    RECT out;
    out.Left = r.left();
    out.Top = r.top();
    // Right and Bottom lie one past the last pixel, whereas QRect::right() is the last pixel
    // itself. A frame at 100 that is 800 wide gives 900 here, where r.right() would give 899.
    out.Right = r.left() + r.width();
    out.Bottom = r.top() + r.height();
    return out;
}

bool Holder::CurrentViewRect(RECT& rect) const {
    // Index 0 means that no view is current; rect is then left as it was.
    if (!viewSet_ || viewSet_->CurrentViewIndex == 0) return false;
    rect = viewSet_->view(viewSet_->CurrentViewIndex).FormRect();
    // The view's rectangle is measured from the drawing area, so the area's place inside the
    // window is added. If the area begins 24 pixels down, a Top of 10 becomes 34. The result is
    // relative to this window, while WindowRect gives screen coordinates.
    const QPoint offset = area_->mapTo(this, QPoint(0, 0));
    rect.Left += offset.x();
    rect.Right += offset.x();
    rect.Top += offset.y();
    rect.Bottom += offset.y();
    return true;
}

void Holder::ShowCurrentViewBorder() {
    if (viewSet_ && viewSet_->CurrentViewIndex != 0) viewSet_->view(viewSet_->CurrentViewIndex).Bordervisible(true);
}

long Holder::MyMsgBox3(const QString& prompt, const QString& title, long op1, const QString& t1, long op2,
                       const QString& t2, long op3, const QString& t3) {
    return ::MyMsgBox3(prompt, title, op1, t1, op2, t2, op3, t3);
}

void Holder::ConfirmQuit(bool quit) { ::ConfirmQuit(quit); }

// Qt shows the alert only while the window is not the active one; with no duration given, it lasts
// until the window is activated.
void Holder::FlashTaskbar() { QApplication::alert(this); }

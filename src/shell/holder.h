#pragma once
// The main window. It holds the game context, the drawing area with the
// views' picture boxes and their panels, the timers and the sockets, and
// implements what the code below it asks of the window: the frame loop's
// calls (MainHost), the frame drawing's (RedrawWindow), the layout's, the
// engine's and the view set's, the referee's, the tick's and the guides'.
//
// Construction (holder.cpp) runs the start of the run in order and ends
// with the load step and the window's placement; the menu bar is built in
// holder_menus.cpp, the interfaces in holder_hosts.cpp.
#include <QHash>
#include <QMainWindow>
#include <QStringList>
#include <array>
#include <memory>

#include "editor/light_models.h"
#include "engine/draw_views.h"
#include "engine/engine_fonts.h"
#include "engine/texture_pool.h"
#include "engine/engine_host.h"
#include "engine/view_set.h"
#include "foundation/sound_engine.h"
#include "foundation/window_services.h"
#include "input/dinput.h"
#include "physics/glass_smash.h"
#include "physics/guides.h"
#include "physics/tick_window.h"
#include "platform/gfx/d3dx_utility.h"
#include "platform/gfx/gfx_device.h"
#include "platform/input/direct_input.h"
#include "platform/input/input_window.h"
#include "platform/net/datagram_socket.h"
#include "render/frame_parts.h"
#include "render/make_resources.h"
#include "render/redraw.h"
#include "render/scene_imposters.h"
#include "render/scene_drawing.h"
#include "render/score_panel.h"
#include "render/table_drawing.h"
#include "render/table_markings.h"
#include "render/table_targets.h"
#include "render/view_passes.h"
#include "render/view_renderer.h"
#include "rules/rules_window.h"
#include "shell/action_calls.h"
#include "shell/action_replay.h"
#include "shell/command_line.h"
#include "shell/computer_host.h"
#include "shell/editor_grid_host.h"
#include "context/game_context.h"
#include "shell/game_passes.h"
#include "shell/game_view_drawing.h"
#include "shell/holder_cameras.h"
#include "shell/holder_link.h"
#include "online/chat/challenge_life.h"
#include "shell/holder_lobby.h"
#include "shell/main_loop.h"
#include "shell/news_replies.h"
#include "rules/modes.h"
#include "shell/quitting.h"
#include "shell/replay_window.h"
#include "shell/gallery_form.h"
#include "shell/startup_state.h"
#include "shell/window_layout.h"

class QAction;
class QLabel;
class QLineEdit;
class QLockFile;
class QMenu;
class QPainter;
class QPushButton;
class QTimer;
class EditorDialogs;
class HolderAim;
class InGameChat;
class ChatPanelWindow;
class HolderRoomWindow;
class RoomConnect;
class waiting;

namespace platform {
class DrawingArea;
class WebBrowser;
class WebDocument;
}  // namespace platform

class Holder : public QMainWindow,
               public WindowServices,
               public SoundWindow,
               public MainHost,
               public RedrawWindow,
               public LayoutWindow,
               public EngineHost,
               public ViewSetHost,
               public RulesWindow,
               public TickWindow,
               public GuideWindow,
               public SmashReportLink,
               public ModeWindow,
               public ReplayWindow,
               public DrawingWindow,
               public SceneDrawingWindow,
               public ActionCalls {
    Q_OBJECT
public:
    // args: the command line without the program name; programDir: the
    // folder of the program file. Runs the construction up to and including
    // the hive (step 18); Show runs the load step and the placement.
    Holder(const QStringList& args, const QString& programDir);
    ~Holder() override;

    GameContext& Game() { return game_; }
    LoopState& State() { return loop_; }
    bool ProgramEnding() const { return loop_.ProgramEnding; }
    // The update switch ended the construction: no window is to be shown.
    bool Updating() const { return updating_; }

    // The main window's load step (form_load.cpp).
    void Form_Load();
    // A second copy on the same data folder was refused by the construction:
    // nothing more runs.
    bool Ended() const { return ended_; }
    // The values the load step sets (form_load.cpp and the files it calls).
    StartupState startup;
    // The DirectX root object, the D3DX utility object and the Direct3D
    // object: made by the load step, released at shutdown.
    std::unique_ptr<platform::DirectX8> dx8;
    std::unique_ptr<platform::D3DX8> D3DX;
    std::shared_ptr<platform::Direct3D> MasterD3D;
    // Steps 19 and 20 of the construction: the load step, then the window
    // shown at its stored placement, then the help page.
    void PlaceAndShow();
    // Shows the window at the placement stored when it was last moved or
    // sized (maximised by default); the load step shows it this way too, so
    // that its first size is never stored in place of the player's.
    void ShowAtStoredPlacement();
    // The load step's input control: the keyboard and mouse devices on the
    // drawing area (safe to call again).
    void InitInput(platform::DirectX8& dx8);
    ::Dinput& Input() { return dinput_; }
    platform::InputWindow& InputArea() { return *inputWindow_; }

    // --------------------------------------------------------- controls
    platform::DrawingArea* Area() const { return area_; }
    QWidget* BuffMeter = nullptr;
    QLineEdit* textbox = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* NonMessage = nullptr;
    QWidget* helpframe = nullptr;
    platform::WebBrowser* Wbhelp = nullptr;
    QWidget* Hgrab = nullptr;
    QWidget* Vgrab = nullptr;
    QWidget* GrabBar = nullptr;
    QPushButton* PbClose = nullptr;
    ChatPanel chatPanel;
    // The chat panel's strip, options and handlers (holder_chat.cpp).
    InGameChat* inGameChat = nullptr;
    // Adds one entry (a line, with its speaker's header when it has one) to
    // the in-game chat as a block of its own, so lines never run together,
    // and scrolls it; false when the chat has no document or body.
    bool AppendChatLine(const QString& html, int scrollTop);

    QTimer* CQTimer = nullptr;
    QTimer* SoundTimer = nullptr;
    QTimer* SendData = nullptr;
    QTimer* UDPKeepAlive = nullptr;
    QTimer* Slewtimer = nullptr;
    QTimer* TimeOutTimer = nullptr;
    QTimer* Tmr_GGID = nullptr;
    QTimer* getgametimer = nullptr;
    QTimer* Tmr_GetGalleryID = nullptr;
    QTimer* SendGameTimer = nullptr;
    QTimer* RefocusTimer = nullptr;
    // Slewtimer's event: in mode 2 the Up and Down keys are dropped from
    // moving, then the current view's camera slews (holder_cameras.cpp).
    void Slewtimer_Timer();

    // The result server's, the game server's and the relay's sockets are
    // the link's (Link().Winsocket, ArSocket, UDPsocket).
    platform::DatagramSocket NewsSocket;
    // Each datagram from the news server (holder_news.cpp).
    void NewsSocket_DataArrival(int bytesTotal);
    // The news line, the rank last reported (news_replies.h); the line is
    // drawn along the bottom edge by ShowNews.
    NewsReplyState newsReplies;
    void ShowNews();
    // Writes unil into the notice box NonMessage.
    void ShowNonMessage(const QString& unil);
    // The score panel and its ball buttons.
    ScorePanel& Panel() { return scorePanel_; }

    // The replay window "Camera/Record", made (loaded, not shown) on first
    // use; it stays loaded for the run.
    ReplayForm& LoadReplayForm();
    ReplayForm* replayForm() const { return replayForm_; }
    // The gallery form "Send to Gallery" on ArSocket, made on first use.
    GalleryForm& LoadGalleryForm();
    // The table editor's dialogs (material, light, object list, table from
    // parameters), each made on first use.
    EditorDialogs& Dialogs();
    // The texture pool while the engine exists, else nullptr.
    PooledTextures* Pool() const { return pool_.get(); }

    // Menu items by control name (objectName) or caption.
    QAction* Item(const QString& nameOrCaption) const;
    QAction* MnuSettings = nullptr;
    QAction* MnuLanguage = nullptr;
    QAction* mnuTranslator = nullptr;
    QAction* mnuPlaySounds = nullptr;
    QAction* MnuViewLogs = nullptr;
    QAction* MnuShowWarn = nullptr;

    // Values of the construction.
    CommandSwitches switches;
    int64_t Frequency = 0;
    bool showskins = true;
    bool ShowAllVerts = true;

    // Event handlers of the layout.
    void PbClose_Click();
    // The help page has loaded: ShowHelp writes into its document from now on.
    void Wbhelp_DocumentComplete(const QString& URL);
    // Load step 4: a chat view pane (a browser) opens its page; a failure to
    // load it is reported once, shown, naming the page, the pane and the
    // error, as the load step's statement at line.
    void OpenPane(QWidget* pane, const QString& url, int line);
    void textbox_GotFocus();

    // ---------------------------------------------------- WindowServices
    long MyMsgBox(const QString& prompt, long buttons, const QString& title,
                  const MsgBoxOptions& options = {}) override;
    void PlainMessage(const QString& text, const QString& title) override;
    // Pending events, then the deferred deletions they left.
    void DoEvents() override;
    void SetHelpLine(const QString& text) override;
    void ClearMessage(const QString& title) override;
    void LanguageChanged() override;

    // ------------------------------------------------------- SoundWindow
    bool SoundMenuChecked() const override;
    int32_t mode() const override;

    // ---------------------------------------------------------- MainHost
    void Show() override;
    QString StartTable() override;
    void SetAIOppoid() override;
    void StartGame(const QString& Venue, const QString& P1Name, const QString& p2name,
                   int16_t whostarts, bool ResetTheScores) override;
    // The link's queues (holder_link.cpp).
    void ResetQuePointers() override;
    void ResetODGQue() override;
    void PumpEvents() override { DoEvents(); }
    bool EditingTable() const override { return editingTable_; }
    void SetEditingTable(bool v) { editingTable_ = v; }
    int FramesPerSecond() const override;
    bool NoSave() const override;
    bool Spectating() const override;
    bool GrowingGuide() const override;
    void CheckPaused() override {}
    void redraw(bool DontCycle) override;
    void GrowTrueGuides(int16_t cycs) override;
    void Computergo() override { ::Computergo(); }
    void ReleaseWindowLocks() override;
    QString NewsRemoteHost() const override { return NewsSocket.RemoteHost(); }
    void SendNewsSocketData(const QString& data) override;
    void InputShutdown() override;
    void ReleaseSounds() override;
    void ReleaseDx8() override;
    void StopTimersAndSockets() override;
    void UnloadWindows() override;

    // ------------------------------------------------------ RedrawWindow
    double ResizedAt() const override { return loop_.ResizedAt; }
    void SetResizedAt(double v) override { loop_.ResizedAt = v; }
    void SetRedrawPaused(bool v) override { loop_.RedrawPaused = v; }
    bool Minimised() const override;
    bool PausedGame() const override { return loop_.PausedGame; }
    void SetPausedGame(bool v) { loop_.PausedGame = v; }
    void HidePanels() override;
    void MoveViewWindowsAway() override;
    ClsViewSet& MakeEngine() override;
    ClsViewSet* ViewSet() override { return viewSet_.get(); }
    // The table rendering; none before the engine is made.
    TableRenderer* Renderer() { return renderer_.get(); }
    void LoadLayout(bool useTableCameras) override;
    void MakeResources() override;
    void PlaceViewWindows() override;
    void AfterRebuild() override;
    void DrawViews() override;
    bool SaveCurrentView(const QString& file) override;
    FrameState& Frame() override { return frame_; }
    void RefreshBallPictures(int16_t i) override;
    void RefreshObjectPictures(int16_t i) override;
    bool ShowAngleChecked() const override;
    void MakePercTex(const QString& t) override;
    // The replay window's REC, folder and counter (holder_replay.cpp).
    bool RecordingFrames() const override;
    QString FrameOutPath() const override;
    void ShowFrameCount(const QString& text) override;
    void ReProjectTexture() override { viewPasses_.ReProjectTexture(); }

    // ----------------------------------------------------- DrawingWindow
    bool SkinsShown() const override { return showskins; }
    bool HaloChecked() const override;

    // ------------------------------------------------ SceneDrawingWindow
    // The material editor is on screen.
    bool StripFormVisible() const override;

    // ------------------------------------------------------ LayoutWindow
    int Width() const override { return width(); }
    int Height() const override { return height(); }
    bool Maximised() const override { return isMaximized(); }
    QRect OuterRect() const override { return frameGeometry(); }
    QRect ScreenRect() const override;
    bool EngineExists() const override;
    void PlaceBuffMeter(int width) override;
    void PaintBottomStrip() override;

    // -------------------------------------------------------- EngineHost
    float ScaleWidth() const override;
    float ScaleHeight() const override;
    platform::RenderWindow* hWnd() override;
    void SetResizedAt(float value) override { loop_.ResizedAt = value; }
    void UnloadSurf(int16_t i) override;
    void UnloadBorder(int16_t i) override;
    QString myGUID() const override;
    QString email() const override;
    void SendStartupReport(const QString& datagram) override;

    // ------------------------------------------------------- ViewSetHost
    int16_t SurfUBound() const override { return static_cast<int16_t>(surfs_.size()); }
    void LoadSurf(int16_t i) override;
    QWidget* Surf(int16_t i) override;
    QWidget* Border(int16_t i) override;
    ViewControls Controls() override;
    ChatPanel ChatControls() override { return chatPanel; }
    platform::WebDocument* HelpDocument() override;
    bool RefreshPanel() const override { return drawingResources_.RefreshPanel; }
    void Setmode(int32_t m, int32_t NewPointer, bool SaveUndo) override;
    int32_t moving() const override { return loop_.moving; }
    void SetEnergySave(bool v) override { loop_.EnergySave = v; }
    void ReleasePointer() override;

    // ------------------------------------------------------- RulesWindow
    void Setmode(int32_t m, int16_t NewPointer = 0, bool SaveUndo = true) override;
    void EnableGames(bool v) override;
    void SetMenuEnabled(const QString& item, bool enabled) override;
    void SetMenuChecked(const QString& item, bool checked) override;
    bool MenuChecked(const QString& item) const override;
    void NewGame_Click() override;
    // A changed score must be seen even while the drawing rests.
    void SetRefreshPanel() override {
        drawingResources_.RefreshPanel = true;
        loop_.EnergySave = false;
    }
    void FocusTextbox() override;
    QString Iam() const override;
    bool HandFlag() const override { return startup.HandFlag; }
    void saveState(const QString& file) override;
    long MyMsgBox3(const QString& prompt, const QString& title, long op1, const QString& t1, long op2,
                   const QString& t2, long op3, const QString& t3) override;
    void ConfirmQuit(bool quit) override;
    void ReleaseCursorClip() override { ClipCursor(nullptr); }
    void FlashTaskbar() override;

    // -------------------------------------------------------- TickWindow
    bool BallTrailsChecked() const override;
    void ExtendTrails() override;

    // ------------------------------------------------------- GuideWindow
    bool ObjectBallPathChecked() const override;
    bool CueLineClear() const override;
    void SetCheckEdges(bool check) override { CheckEdges = check; }
    bool CheckEdges = true;

    // ---------------------------------------------------- SmashReportLink
    void SendWinSocketData(const QString& datagram) override;

    // ------------------------------------------------------- ModeWindow
    void ShowHelp(const QString& text, const QString& cssClass) override;
    float GridMinor() const override;
    void SetMousePointer(int16_t shape) override;
    void UseImage1Icon() override;
    RECT WindowRect() const override;
    bool CurrentViewRect(RECT& rect) const override;
    void ShowCurrentViewBorder() override;
    void ClipCursor(const RECT* rect) override;
    void SetZchunk(float v) override { dinput_.zchunk = v; }
    void SetWheelOffset(float v) override;
    void SetPickingCueBallAt(float seconds) override;
    // ViewSetHost: the input control's running totals.
    Vec3 MouseTotals() const override { return {dinput_.tmx, dinput_.tmy, dinput_.tmz}; }

    // ------------------------------------------------------ ReplayWindow
    // The watched game's first state has arrived (the link's flag).
    bool GotSpectateGame() const override;
    void whack() override;
    void HideNonMessage() override;

    // ------------------------------------------------------- ActionCalls
    // The answers of the message boxes (holder_actions.cpp).
    void NextPlayer() override;
    void reportwin(int16_t winner, bool flag) override;
    void StartGameFetch() override;
    void StartGameIdRequest() override;
    void EnableSendData() override;
    void showsnookerscoresandbreak() override;
    void EndActionReplay() override;
    // The link's buffer and spectating flag (holder_link.cpp).
    bool GameDataBufferEmpty() const override;
    void StopSpectating() override;
    // The room and its lobby (holder_room.cpp's window, online/room/).
    void CloseRoomSocket() override;
    void MnuWaitingRoom_Click() override;
    // "&My Account": the account window.
    void I_am_Click() override;
    void EnableStatusAndSend() override;
    void AllowChallenges() override;
    // The challenges (online/room/challenge_lock.h, online/chat/challenge_life.h).
    void CancelChallenge() override;
    void WithDrawChallenge() override;
    void IssueNewGameChallenge() override;
    // The lobby window while it is loaded, else nullptr.
    waiting* Lobby() const;
    // The room chooser while it is loaded, else nullptr.
    RoomConnect* Chooser() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    // textbox_GotFocus when the text box takes the focus.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The keys reach the input control after the window's own handling.
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // Construction steps 1 to 18; false when the update switch ended it.
    bool Form_Initialize(const QStringList& args, const QString& programDir);
    void FinishUpdate(const QString& name);
    void BuildControls();
    void BuildTimers();
    void BuildChatPanel();
    void BuildMenus();
    void InstallHosts();
    void RemoveHosts();

    GameContext game_;
    // The help browser's document, kept when its page has loaded.
    std::shared_ptr<platform::WebDocument> helpDocument_;
    std::unique_ptr<platform::InputWindow> inputWindow_;
    // The buttons pressed on the drawing area and not yet released there.
    Qt::MouseButtons heldButtons_;
    ::Dinput dinput_;
    std::unique_ptr<HolderAim> aim_;
    std::unique_ptr<ChatPanelWindow> chatWindow_;
    void BuildInput();
    void RemoveInput();
    // The drawing area's mouse events: the window's handlers, then the
    // input control. False when the event is not one of them.
    bool DrawingAreaMouse(QEvent* event);
    // The loop's flags, kept by the game context.
    LoopState& loop_ = game_.loop;
    ComputerHost computerHost_{loop_};
    ShellLeaving leaving_;
    WindowLayout layout_;
    // The frame drawing: the resources, the markings and the table drawing
    // live for the whole run (a table loads before the first frame); the
    // pooled textures, fonts, resource context, view renderer and light
    // models come with the engine.
    DrawingResources drawingResources_;
    TableMarks tableMarks_;
    RenderTableDrawing tableDrawing_{drawingResources_, tableMarks_};
    // The reflection pictures' and imposters' own targets.
    TableTargets tableTargets_;
    GamePasses viewPasses_{drawingResources_, computerHost_.commentary, *this};
    ScorePanel scorePanel_{drawingResources_};
    HolderCameras cameras_{*this};
    HolderLinkWindow linkWindow_{*this};
    std::unique_ptr<HolderRoomWindow> roomWindow_;
    HolderLobbyCalls lobbyCalls_{*this};
    HolderResponder responder_{*this};
    ChallengeLife challengeLife_;
    SceneImposterPictures sceneImposters_{tableTargets_};
    FrameState frame_;
    std::unique_ptr<PooledTextures> pool_;
    std::unique_ptr<EngineFontSet> fonts_;
    std::unique_ptr<ResourceContext> resourceContext_;
    std::unique_ptr<TableRenderer> renderer_;
    std::unique_ptr<GameViewDrawing> viewDrawing_;
    std::unique_ptr<EditorLightModels> lightModels_;
    std::unique_ptr<ClsViewSet> viewSet_;
    platform::DrawingArea* area_ = nullptr;
    bool updating_ = false;
    bool ended_ = false;
    // Held while this copy runs on its data folder.
    std::unique_ptr<QLockFile> copyLock_;
    bool editingTable_ = false;
    EditorGridHost gridHost_{editingTable_};
    bool shown_ = false;
    // ShowNews has painted the news strip.
    bool newsShown_ = false;
    // The news strip along the drawing area's bottom edge (the window's
    // inner area), in the area's coordinates; painted on the area under the
    // views' picture boxes: the window's colour until ShowNews, then the news.
    QRect NewsStrip() const;
    void UpdateNewsStrip();
    void PaintNewsStrip(QPainter& p);
    // The views' picture boxes Surf(1).. and frames Border(1)..
    std::vector<QWidget*> surfs_;
    std::vector<QWidget*> borders_;
    QHash<QString, int> boxShown_;  // how often each box text was shown
    std::unique_ptr<ReplayFormHost> replayHost_;
    ReplayForm* replayForm_ = nullptr;  // a child of the window
    GalleryForm* galleryForm_ = nullptr;  // a child of the window
    std::unique_ptr<EditorDialogs> editorDialogs_;
};

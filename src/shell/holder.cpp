#include "shell/holder.h"

#include <QAbstractScrollArea>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

#include "engine/cls_grid.h"
#include "engine/cls_d3d_engine.h"
#include "protocol/program_version.h"
#include "foundation/startup_phases.h"
#include "foundation/clock.h"
#include "foundation/error_trap.h"
#include "foundation/hive.h"
#include "foundation/language_form.h"
#include "foundation/settings_form.h"
#include "foundation/translator_setup.h"
#include "foundation/log.h"
#include "foundation/profiler.h"
#include "foundation/random.h"
#include "foundation/settings_table.h"
#include "foundation/sound_controls.h"
#include "foundation/translation.h"
#include "input/window_mouse.h"
#include "online/chat_windows/chat_panel.h"
#include "online/link/datagram_sending.h"
#include "online/link/game_server_client.h"
#include "online/link/keep_alive.h"
#include "online/link/link_dispatch.h"
#include "online/link/link_state.h"
#include "online/link/result_socket.h"
#include "online/room/room_protocol.h"
#include "shell/editor_dialogs.h"
#include "shell/holder_room.h"
#include "platform/gfx/drawing_area.h"
#include "platform/gfx/view_surface.h"
#include "platform/system/clock.h"
#include "platform/system/volume_serial.h"
#include "platform/web/web_browser.h"
#include "rules/players.h"
#include "scene/cls_scene.h"
#include "scene/material_library.h"
#include "shell/holder_aim.h"
#include "shell/program_folders.h"
#include "shell/single_copy.h"
#include "shell/startup_calls.h"
#include "startup/program_update.h"

Holder::Holder(const QStringList& args, const QString& programDir) {
    SetWindowServices(this);
    setWindowTitle(QStringLiteral("Feltmark"));
    if (!Form_Initialize(args, programDir)) {
        updating_ = !ended_;
        return;
    }
    BuildControls();
    BuildInput();
    BuildTimers();
    BuildChatPanel();
    BuildMenus();
    InstallHosts();
    Sound().window = this;
    LogStartupPhase("main window built");
}

Holder::~Holder() {
    RemoveInput();
    ReleaseDx8();
    RemoveHosts();
    if (Sound().window == this) Sound().window = nullptr;
    if (&Window() == this) SetWindowServices(nullptr);
}

bool Holder::Form_Initialize(const QStringList& args, const QString& programDir) {
    FoundationState& s = game_.foundation;
    PhysicsParams& physics = game_.physics;

    // 1. Before any log exists these reach the error window only.
    const QString version = QStringLiteral("Version:") + MyVersion();
    ReportError(version, false);
    ReportError(QStringLiteral("Command:") + JoinedCommandLine(args), false);
    ReportError(QLocale::c().toString(platform::TheClock().Now(), QStringLiteral("dddd MMM dd hh:mm:ss")),
                false);

    // 2. The switches.
    s.CommandLine = args;
    s.MyFontName = QStringLiteral("arial");
    s.charset = 0;
    switches = ReadCommandSwitches(args);
    physics.CyclesPerSecond = 40;

    // 3, 4, 5. The program and data folders.
    s.ProgramFolder = ProgramFolderFor(switches, programDir);
    s.temppath = DataFolderPath();
    if (!CreateDataFolder(s.temppath)) {
        // The construction goes on; the log and the settings then fail quietly,
        // this box having said it.
        ClaimWriteFailureBox();
        QString folder = s.temppath;
        folder.chop(1);
        QMessageBox::critical(
            nullptr, QStringLiteral("First Time"),
            QStringLiteral("The program was unable to create the folder ") + folder +
                QStringLiteral("\nYou may need to run the program 'as administrator' for the first time (to make "
                               "this folder).\n\nRight click the desktop icon and choose 'Run as Adimistrator\n\n"
                               "The error description was:Path/File access error"));
    }
    // One running copy per data folder, before anything reads or writes it
    // (the settings, the log, the texture cache): a second copy says so and
    // ends, having changed no file. A run that finishes an update only logs
    // its steps while the copy that started it may still be ending.
    if (!switches.Update) copyLock_ = LockDataFolder(s.temppath);
    if (!switches.Update && !copyLock_) {
        Startup().ShowMessage(QStringLiteral("You may only run one copy of Feltmark at a time."),
                              QStringLiteral("Feltmark"));
        ended_ = true;
        loop_.ProgramEnding = true;
        Startup().EndProcess();
        return false;
    }
    ReportError(QStringLiteral("Pogrammdata:") + s.temppath, false);
    ReportError(QStringLiteral("App Path:") + s.ProgramFolder, false);

    // 6. The log starts.
    WriteLog(QStringLiteral("Holder_Init"), true);
    WriteLog(version);
    LogStartupPhase("data folder and settings");

    // 7. Constants of the ball and the cue.
    showskins = true;
    ShowAllVerts = true;
    physics.BallRadius = 0.0625f / 2;
    game_.shotControl.FullDraw = 0.12f;
    physics.BallMass = 0.25f;

    // 8, 9. The profiler and clock; the volume serial.
    InitProfiler();
    WriteLog(QStringLiteral("gvi"));
    s.Volserial = platform::VolumeSerial();

    // 10, 11.
    physics.Maxv = 6.5f;
    physics.Maxd = physics.Maxv / physics.CyclesPerSecond;
    WriteLog(QStringLiteral("Programdata=") + s.temppath);
    // "/p=" takes its text up to the last separator: a folder written
    // without a closing "/" gives its parent, a text without one the working
    // folder. The log says which one.
    if (switches.ProgramFolderGiven)
        WriteLog(QStringLiteral("Program folder from /p=: ") + QDir(s.ProgramFolder).absolutePath() + QLatin1Char('/'));

    // 12. Finishing an update ends the run here.
    if (switches.Update) {
        FinishUpdate(switches.UpdateFile);
        return false;
    }

    // 13 to 17.
    WriteLog(QStringLiteral("Dixuinit"));
    Frequency = platform::TheClock().CounterFrequency();
    WriteLog(QStringLiteral("tablebackbuff"));
    game_.inPlay.Scene = std::make_shared<clsscene>();
    Randomize();
    game_.referee.Legs = 3;
    WriteLog(QStringLiteral("setupplayers"));
    setupplayers();
    Grid().Setup(1.0f, 0.1f, {0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    game_.cameras.CameraStep = game_.grid.Minor / 2;

    // 18. The settings store, with first-run values when it has no file.
    OpenHive();
    return true;
}

void Holder::FinishUpdate(const QString& name) {
    // Only the program file itself is replaced: any other name (a path,
    // "..") replaces and starts nothing.
    if (name != QLatin1String(kProgramFileName)) {
        WriteLog(QStringLiteral("Refused to replace \"") + name + QStringLiteral("\": not the program file"));
        return;
    }
    WriteLog(QStringLiteral("renaming"));
    platform::TheClock().SleepMs(1000);
    const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
    Updater().ReplaceProgramFile(path);
    const qint64 pid = Updater().StartProgram(path);
    WriteLog(QStringLiteral("Started ") + path + QStringLiteral(" as process ") + QString::number(pid));
    DoEvents();
}

void Holder::BuildControls() {
    area_ = new platform::DrawingArea(this);
    area_->setObjectName(QStringLiteral("Surf0"));
    // The news line is the window's own drawing along its inner bottom edge.
    area_->SetWindowDrawing([this](QPainter& p) { PaintNewsStrip(p); });
    setCentralWidget(area_);

    BuffMeter = new QWidget(this);
    BuffMeter->setObjectName(QStringLiteral("BuffMeter"));
    BuffMeter->setAutoFillBackground(true);
    BuffMeter->setStyleSheet(QStringLiteral("background: #00c814;"));
    BuffMeter->hide();  // until an on-line opponent is set

    textbox = new QLineEdit(this);
    textbox->setObjectName(QStringLiteral("textbox"));
    textbox->setGeometry(-100, -100, 10, 10);  // keeps the focus, out of sight
    textbox->installEventFilter(this);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->hide();
    NonMessage = new QLabel(area_);
    NonMessage->setObjectName(QStringLiteral("NonMessage"));
    NonMessage->hide();

    Hgrab = new platform::GrabStrip(area_);
    Hgrab->setObjectName(QStringLiteral("Hgrab"));
    Vgrab = new platform::GrabStrip(area_);
    Vgrab->setObjectName(QStringLiteral("Vgrab"));
    GrabBar = new platform::GrabStrip(area_);
    GrabBar->setObjectName(QStringLiteral("GrabBar"));
    PbClose = new QPushButton(QStringLiteral("X"), area_);
    PbClose->setObjectName(QStringLiteral("PbClose"));
    PbClose->resize(18, 18);
    connect(PbClose, &QPushButton::clicked, this, [this] { PbClose_Click(); });
    for (QWidget* w : {Hgrab, Vgrab, GrabBar, static_cast<QWidget*>(PbClose)}) w->hide();

    helpframe = new QWidget(area_);
    helpframe->setObjectName(QStringLiteral("helpframe"));
    helpframe->hide();
    Wbhelp = new platform::WebBrowser(helpframe);
    Wbhelp->setObjectName(QStringLiteral("Wbhelp"));
    connect(Wbhelp, &platform::WebBrowser::DocumentComplete, this,
            [this](const QString& URL) { Wbhelp_DocumentComplete(URL); });

    chatPanel.ChatFrame = new QWidget(area_);
    chatPanel.ChatFrame->setObjectName(QStringLiteral("ChatFrame"));
    chatPanel.ChatFrame->setAutoFillBackground(true);
    chatPanel.ChatFrame->hide();
    const std::pair<QWidget**, const char*> chatControls[] = {
        {&chatPanel.chat, "chat"},
        {&chatPanel.compose, "compose"},
        {&chatPanel.ColourFrame, "ColourFrame"},
        {&chatPanel.SmileyBrowser, "SmileyBrowser"},
        {&chatPanel.CloseSmileys, "CloseSmileys"},
        {&chatPanel.Smileybutton, "Smileybutton"},
        {&chatPanel.lblChars, "lblChars"}};
    for (const auto& [control, name] : chatControls) {
        const bool browser =
            control == &chatPanel.chat || control == &chatPanel.compose || control == &chatPanel.SmileyBrowser;
        *control = browser                                 ? new platform::WebBrowser(chatPanel.ChatFrame)
                   : control == &chatPanel.ColourFrame ? new QWidget(chatPanel.ChatFrame)
                                                       : new QLabel(chatPanel.ChatFrame);
        (*control)->setObjectName(QString::fromLatin1(name));
        (*control)->resize(20, 20);
    }
    // The smiley picker shows only when its button asks.
    chatPanel.SmileyBrowser->hide();
    chatPanel.CloseSmileys->hide();
    // Pictures come from the web server too (the pages' own hosts always).
    // Files shown are the program folder's.
    for (QWidget* w : {chatPanel.chat, chatPanel.compose, chatPanel.SmileyBrowser, static_cast<QWidget*>(Wbhelp)}) {
        auto* b = static_cast<platform::WebBrowser*>(w);
        b->SetPictureHosts({WebServerHost()});
        b->SetFileFolder(Shared().ProgramFolder);
    }
}

void Holder::BuildTimers() {
    auto timer = [this](const char* name, int interval, bool on) {
        auto* t = new QTimer(this);
        t->setObjectName(QString::fromLatin1(name));
        t->setInterval(interval);
        if (on) t->start();
        return t;
    };
    CQTimer = timer("CQTimer", 100, false);
    connect(CQTimer, &QTimer::timeout, this, [] { CQTimer_Timer(); });
    SoundTimer = StartSoundTimer(this);
    SoundTimer->setObjectName(QStringLiteral("SoundTimer"));
    SendData = timer("SendData", 300, true);
    connect(SendData, &QTimer::timeout, this, [] { SendData_Timer(); });
    UDPKeepAlive = timer("UDPKeepAlive", 1000, false);
    connect(UDPKeepAlive, &QTimer::timeout, this, [] { UDPKeepAlive_Timer(); });
    Slewtimer = timer("Slewtimer", 20, false);
    connect(Slewtimer, &QTimer::timeout, this, [this] { Slewtimer_Timer(); });
    TimeOutTimer = timer("TimeOutTimer", 1000, false);
    connect(TimeOutTimer, &QTimer::timeout, this, [] { TimeOutTimer_Timer(); });
    Tmr_GGID = timer("Tmr_GGID", 1500, false);
    connect(Tmr_GGID, &QTimer::timeout, this, [] { Tmr_GGID_Timer(); });
    getgametimer = timer("getgametimer", 2000, false);
    connect(getgametimer, &QTimer::timeout, this, [] { GetGameTimer_Timer(); });
    Tmr_GetGalleryID = timer("Tmr_GetGalleryID", 2000, false);
    connect(Tmr_GetGalleryID, &QTimer::timeout, this, [] { Tmr_GetGalleryID_Timer(); });
    SendGameTimer = timer("SendGameTimer", 1000, false);
    connect(SendGameTimer, &QTimer::timeout, this, [] { SendGameTimer_Timer(); });
    RefocusTimer = timer("RefocusTimer", 50, false);
}

void Holder::PlaceAndShow() {
    if (updating_ || ended_) return;
    // 19. The load step runs at the first action on the window.
    Form_Load();
    ShowAtStoredPlacement();
    shown_ = true;
    // 20. The help page; its lines show even when the server cannot be
    // reached (in the browser's short error page).
    Wbhelp->Navigate(WebServerAddress() + QStringLiteral("helppanel.htm"));
}

void Holder::ShowAtStoredPlacement() {
    const WindowPlacement p = StoredPlacement(ScreenRect());
    if (p.Maximised) {
        // The whole screen also where no window manager maximises windows.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
        showMaximized();
    } else {
        show();
        DoEvents();
        // The stored rectangle is the outer one.
        const QRect frame = frameGeometry(), client = geometry();
        setGeometry(p.rect.adjusted(client.left() - frame.left(), client.top() - frame.top(),
                                    client.right() - frame.right(), client.bottom() - frame.bottom()));
    }
}

void Holder::PbClose_Click() {
    if (!viewSet_) return;
    ClsView* v = viewSet_->Currentview();
    if (!v) return;
    v->visible = false;
    const int32_t type = v->camera.CameraType;
    if (type == 8) chatPanel.ChatFrame->hide();
    if (type == 6) helpframe->hide();
    if (QWidget* pb = Surf(viewSet_->CurrentViewIndex)) pb->hide();
    if (QWidget* b = Border(viewSet_->CurrentViewIndex)) b->hide();
    PbClose->hide();
    GrabBar->hide();
}

void Holder::textbox_GotFocus() {
    chatPanel.ChatFrame->setEnabled(false);
    helpframe->setEnabled(false);
}

void Holder::closeEvent(QCloseEvent* event) {
    // While the DirectX object is held the close is cancelled and the
    // question that fits is asked instead.
    if (Form_QueryUnload(static_cast<bool>(Engine))) {
        event->ignore();
        return;
    }
    event->accept();
    // Closed before the first frame made the engine: nothing would be left
    // to close, so the loop ends too.
    loop_.ProgramEnding = true;
}

void Holder::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    layout_.Form_Resize(*this);
}

void Holder::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) layout_.Form_Resize(*this);
}

bool Holder::eventFilter(QObject* watched, QEvent* event) {
    if (watched == textbox && event->type() == QEvent::FocusIn) textbox_GotFocus();
    if (watched == textbox && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        inputWindow_) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::KeyPress) {
            inputWindow_->KeyPress(*key);
        } else {
            inputWindow_->KeyRelease(*key);
        }
    }
    if (watched == area_) DrawingAreaMouse(event);
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        auto* compose = qobject_cast<QAbstractScrollArea*>(chatPanel.compose);
        if (compose && watched == compose->viewport()) ComposeBox_MouseDown();
    }
    return QMainWindow::eventFilter(watched, event);
}

void Holder::PlaceBuffMeter(int w) {
    BuffMeter->setGeometry(0, 0, w, 2);
    BuffMeter->raise();
}

void Holder::PaintBottomStrip() {
    // The window's background until the rebuild draws the news again.
    newsShown_ = false;
    UpdateNewsStrip();
}

bool Holder::Minimised() const { return isMinimized(); }

QRect Holder::ScreenRect() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

bool Holder::EngineExists() const { return static_cast<bool>(Engine); }

void Holder::DoEvents() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

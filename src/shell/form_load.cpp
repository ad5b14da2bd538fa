// The main window's load step: everything the first frame and the first
// game need, in a fixed order. Every statement after the first stands alone:
// a fault is reported (shown) with its line and " in form_load", and the
// next statement runs, so a missing page or sound leaves only that piece out.
#include <QLineEdit>
#include <QTimer>

#include "protocol/program_version.h"
#include "foundation/hive.h"
#include "foundation/log.h"
#include "foundation/startup_phases.h"
#include "foundation/random.h"
#include "foundation/sound_engine.h"
#include "foundation/translation.h"
#include "foundation/window_services.h"
#include "rules/shot_control_state.h"
#include "online/chat_windows/chat_panel.h"
#include "online/chat/compose_state.h"
#include "online/link/datagram_queue.h"
#include "online/link/game_server_client.h"
#include "online/link/identity.h"
#include "online/link/link_state.h"
#include "online/link/load_step.h"
#include "online/link/result_reports.h"
#include "online/link/result_socket.h"
#include "online/link/startup_sockets.h"
#include "physics/ball_colours.h"
#include "rules/referee_state.h"
#include "scene/material_library.h"
#include "shell/holder.h"
#include "shell/startup_calls.h"
#include "shell/startup_settings.h"
#include "shell/startup_texts.h"

namespace {

// Ball colours 1 to 14 as red, green, blue; all fully opaque.
constexpr uint8_t kBallRgb[14][3] = {{255, 255, 255}, {210, 10, 20}, {255, 255, 0}, {0, 128, 128}, {128, 64, 0},
                                     {16, 16, 196},   {255, 120, 190}, {0, 0, 0},    {255, 200, 20}, {128, 0, 255},
                                     {255, 0, 128},   {128, 128, 128}, {255, 0, 255}, {0, 255, 255}};

int32_t Argb(const uint8_t (&rgb)[3]) {
    return static_cast<int32_t>(0xFFu << 24 | uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2]);
}

// The datagram queues' last slot and the material-subset flags' last entry.
constexpr int kLastQueueSlot = kQueueSlots - 1;
constexpr int kLastSubset = 5000;

}  // namespace

void Holder::Form_Load() {
    if (ended_) return;  // a refused second copy
    StartupCalls& calls = Startup();
    LinkState& link = Link();

    // 1. Unguarded: a fault here ends the load step and reaches Main.
    startup.MessageQueue = QStringList{QString()};
    link.ServerIP = ServerIPSetting();
    NewsSocket.DataArrival = [this](int bytesTotal) { NewsSocket_DataArrival(bytesTotal); };
    link.Winsocket.DataArrival = [](int bytesTotal) { Winsocket_DataArrival(bytesTotal); };
    link.ArSocket.DataArrival = [](int bytesTotal) { ArSocket_DataArrival(bytesTotal); };

    // 2, 3.
    LoadStep(__LINE__, [&] {
        Compose().ComposeBackColour = QStringLiteral("#FFFFFF");
        Compose().ComposeTextColour = QStringLiteral("#2000a0");
    });
    LoadStep(__LINE__, [] { WriteLog(QStringLiteral("holder_load")); });

    // 4. The chat views' pages.
    const QString web = WebServerAddress();
    LoadStep(__LINE__, [&] { OpenPane(chatPanel.compose, web + QStringLiteral("compose.htm"), __LINE__); });
    LoadStep(__LINE__, [&] { inGameChat->BlankChatPage = web + QStringLiteral("blankchat.htm"); });
    LoadStep(__LINE__, [&] { OpenPane(chatPanel.chat, inGameChat->BlankChatPage, __LINE__); });
    LoadStep(__LINE__, [&] { OpenPane(chatPanel.SmileyBrowser, web + QStringLiteral("smileys.htm"), __LINE__); });

    LogStartupPhase("chat panes opened");
    // 5. Language and texts.
    LoadLanguage(this);
    LogStartupPhase("language chosen and loaded");
    MakeStartupTexts(startup);

    // 6 to 9.
    LoadStep(__LINE__, [] {
        for (int i = 1; i <= 14; ++i) BallColours().at(static_cast<size_t>(i)) = Argb(kBallRgb[i - 1]);
    });
    LoadStep(__LINE__, [] { Randomize(); });
    LoadStep(__LINE__, [&] { calls.SizeDatagramQueues(kLastQueueSlot); });
    LoadStep(__LINE__, [] { Randomize(); });
    LoadStep(__LINE__, [&] { startup.SubsetUsed.assign(kLastSubset + 1, false); });

    // 10 to 12. Settings, the installation's identity, profile and options.
    ReadTuningSettings();
    LoadStep(__LINE__, [&] { EnsureIdentity(NewsSocket, MyVersion()); });
    ReadProfileSettings(startup);

    // 13. Font and captions.
    LoadStep(__LINE__, [] { WriteLog(QStringLiteral("translating")); });
    SetLanguageFont(this);
    LoadStep(__LINE__, [this] { TranslateMenus(this); });

    // 14 to 18. The start screen; no game command runs before it closes.
    LoadStep(__LINE__, [&] { calls.LoadHints(); });
    LogStartupPhase("settings, identity and texts");
    LoadStep(__LINE__, [] { WriteLog(QStringLiteral("Showing splash")); });
    LoadStep(__LINE__, [&] { calls.ShowSplashScreen(this); });
    LoadStep(__LINE__, [this] { CQTimer->start(); });
    LoadStep(__LINE__, [this] { game_.inPlay.Venue.clear(); });
    LoadStep(__LINE__, [] { WriteLog(QStringLiteral("splash closed")); });
    LogStartupPhase("start screen closed");

    // 19. One running copy per data folder: taken by the construction,
    // before anything read or wrote the data folder.

    // 20. DirectX, sound and input; the title; materials and table sounds.
    LoadStep(__LINE__, [] { WriteLog(QStringLiteral("Initialise dx8")); });
    LoadStep(__LINE__, [this] {
        dx8 = std::make_unique<platform::DirectX8>();
        InitSound(this);
    });
    LogStartupPhase("device and sound");
    LoadStep(__LINE__, [this] { D3DX = std::make_unique<platform::D3DX8>(); });
    LoadStep(__LINE__, [this] {
        if (!dx8) RaiseError(QStringLiteral("Object variable or With block variable not set"), 91);
        MasterD3D = platform::MakeGlDirect3D();
    });
    // The input control's keyboard and mouse: Dinput.init(dx8, hWnd) once
    // the main window holds its input control.
    LoadStep(__LINE__, [&] {
        if (!dx8) RaiseError(QStringLiteral("Object variable or With block variable not set"), 91);
        calls.InitInput(*dx8, this);
    });
    LoadStep(__LINE__, [this] {
        setWindowTitle(QStringLiteral("Feltmark ") + MyVersion() +
                       (Sound().SoundAvailable ? QStringLiteral("d") : QString()));
    });
    LogStartupPhase("graphics and input");
    LoadStep(__LINE__, [] { loadmaterials(); });
    LogStartupPhase("materials");
    LoadStep(__LINE__, [] { LoadTableSounds(); });
    LogStartupPhase("table sounds");

    // 21. Sound and chat options.
    LoadStep(__LINE__, [] { WriteLog(QStringLiteral("starting game")); });
    ReadSoundAndChatOptions();

    // 22, 23. The window, with the keys going to the hidden text box.
    LoadStep(__LINE__, [this] { textbox->move(-100, textbox->y()); });
    LoadStep(__LINE__, [this] { ShowAtStoredPlacement(); });
    LoadStep(__LINE__, [] { ShotControl().ComposeHasFocus = false; });
    LoadStep(__LINE__, [this] { textbox->setFocus(); });
    LoadStep(__LINE__, [this] { game_.referee.StartingPlayer = 1; });
    LogStartupPhase("window shown");

    // 24. Old log files go.
    LoadStep(__LINE__, [] { housekeep(); });

    // 25. The server sockets.
    LoadStep(__LINE__, [] { ReportError(QStringLiteral("Testing win reporting"), false); });
    const QString webHost = WebServerHost();
    TestResultServer(link.Winsocket, NewsSocket, webHost);
    LogStartupPhase("result server tested");
    LoadStep(__LINE__, [this] { UDPKeepAlive->start(); });
    LoadStep(__LINE__, [] { OpenGameServerSocket(Link().ArSocket); });
}

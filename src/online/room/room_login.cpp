/*
 * Takes the player into a room: Connect prepares the lobby and its pages, opens the room socket
 * and then queues the login through Introduce. The settings come from shared state, so RoomID has
 * to be in Room() beforehand. While Connect waits for the socket, events keep running, and the
 * socket's own handlers can act in the middle of it.
 */
#include "online/room/room_login.h"

#include <cmath>

#include "foundation/clock.h"
#include "foundation/event_wait.h"
#include "protocol/leading_number.h"
#include "foundation/log.h"
#include "protocol/program_version.h"
#include "protocol/protocol_text.h"
#include "foundation/translation.h"
#include "foundation/translator_setup.h"
#include "foundation/window_services.h"
#include "online/link/link_state.h"
#include "online/link/relay_handshake.h"
#include "online/room/lobby_life.h"
#include "online/room/room_presence.h"
#include "online/room/room_protocol.h"
#include "online/room/room_state.h"
#include "online/room/room_window.h"
#include "platform/system/program_error.h"
#include "rules/referee_state.h"
#include "rules/rules_window.h"

namespace {

constexpr int kAttempts = 2;
constexpr double kAttemptWait = 3.0;
constexpr int kIntroduceFields = 19;
// The field that signs the player in: the log never shows it.
constexpr int kIdentityField = 11;

}  // namespace

// The list has one entry more than the line has fields, so that f[n] is field n; mid(1) drops the
// unused entry 0 before joining. Entries left unset still count as empty fields and keep the later
// ones in place.
QString IntroduceLine() {
    const ChallengeInfo& game = Referee().CurrentGame;
    QStringList f(kIntroduceFields + 1);
    f[1] = QStringLiteral("INTRODUCE");
    f[5] = EscapeProtocolText(RoomWin().PreferredGame().trimmed());
    f[7] = Room().RoomSocket.LocalIP();
    f[10] = MyVersion();
    f[11] = Link().myGUID;
    f[13] = QString::number(Room().RoomID);
    // Port 0 stands for having no relay socket.
    f[14] = QString::number(Link().UDPsocket ? Link().UDPsocket->LocalPort() : 0);
    f[15] = QString::number(game.Level);
    f[16] = QString::number(game.GameType);
    f[19] = game.Venue;
    return f.mid(1).join(QLatin1Char('^')) + QLatin1Char(']');
}

void Introduce() {
    if (Room().lobby) Room().lobby->model.ShowPostControls();
    const QString line = IntroduceLine();
    QStringList logged = line.split(QLatin1Char('^'));
    // split counts from 0, so field 11 sits at index 10. This holds as long as no earlier field
    // contains a "^"; a change to the line's layout must keep kIdentityField in step, or the
    // identity would reach the log.
    logged[kIdentityField - 1] = QStringLiteral("*****");
    WriteLog(QStringLiteral("Introducing") + logged.join(QLatin1Char('^')));
    QRoomData(line);
    // Emptied before the request goes out, so the answer fills a fresh list.
    if (Room().lobby) Room().lobby->model.ClearRecentPlayers();
    QRoomData(QStringLiteral("GETRECENTPLAYERS]"));
    if (Room().lobby) Room().lobby->CanChallenge = true;
    RoomWin().PaintLobby();
}

void Connect(const QString& BaseURL, const QString& RoomURL) {
    RoomState& room = Room();
    if (!room.lobby) LoadLobbyWindow();
    room.lobby->chatque.clear();
    RegXlate();
    room.BaseURL = BaseURL;
    room.RoomURL = RoomURL;
    RoomWin().CloseRoomChooser();
    // From here on any fault ends the entry silently; what was done stays done.
    try {
        RoomWin().HideLobby();
        LobbyModel& lobby = room.lobby->model;
        lobby.SetCaption(xlate(QStringLiteral("Loading")));
        room.lobby->NoticeBoardURL = BaseURL + QStringLiteral("/noticeboard.htm");
        lobby.NavigatePane(QStringLiteral("NoticeBoard"), room.lobby->NoticeBoardURL);
        lobby.NavigatePane(QStringLiteral("LiveScores"), BaseURL + QStringLiteral("scores7.htm"));
        lobby.NavigatePane(QStringLiteral("MyMessage"), BaseURL + QStringLiteral("compose.htm"));
        lobby.NavigatePane(QStringLiteral("SmileyBrowser"), BaseURL + QStringLiteral("smileys.htm"));
        RulesUi().SetMenuEnabled(QStringLiteral("MnuWaitingRoom"), false);
        lobby.SetStatusList({xlate(QStringLiteral("Free")), xlate(QStringLiteral("Busy")), xlate(QStringLiteral("Away")),
                             xlate(QStringLiteral("Playing")), xlate(QStringLiteral("Watching"))});
        lobby.SetStatusIndex(0);
        if (RoomURL.isEmpty()) return;

        QString host = RoomURL;
        const qsizetype colon = RoomURL.indexOf(QLatin1Char(':'));
        if (colon >= 0) {
            // "host:8002" gives the host "host" and port 8002; a bare "host" takes the default
            // port in the other branch. "host:70000" raises the overflow error, and the entry ends
            // here with the lobby still hidden.
            const double port = std::round(LeadingNumber(RoomURL.mid(colon + 1)));
            if (!(port >= 0 && port <= 65535)) RaiseError(QStringLiteral("Overflow"), 6);
            room.RoomPort = static_cast<int32_t>(port);
            room.RoomSocket.SetRemotePort(room.RoomPort);
            host = RoomURL.left(colon);
        } else {
            room.RoomSocket.SetRemotePort(kDefaultRoomPort);
        }
        // The flag is set before the socket opens, and failed attempts do not clear it here.
        SetConnectedForGame(true);
        room.lobby->ClearPlayers();
        RoomWin().ShowLobby();
        // Comes before Introduce, whose line reports the relay socket's local port.
        udpconnect();
        room.RoomAddress = host;

        for (int attempt = 1; attempt <= kAttempts; ++attempt) {
            // Closing first clears away a previous connection or a failed first attempt, and local
            // port 0 lets the system choose one. Two attempts of 3 s hold the entry for about 6 s
            // at most.
            room.RoomSocket.Close();
            room.RoomSocket.SetRemoteHost(room.RoomAddress);
            room.RoomSocket.SetLocalPort(0);
            room.RoomSocket.Connect();
            const double started = HighResClock();
            while (room.RoomSocket.State() != platform::sckConnected && HighResClock() - started <= kAttemptWait) WaitStep();
            if (room.RoomSocket.State() == platform::sckConnected) {
                WriteLog(QStringLiteral("Connected to room on attempt ") + QString::number(attempt) + QStringLiteral(" in ") +
                         QString::number(HighResClock() - started) + QStringLiteral(" seconds"));
                break;
            }
        }
        // RoomSocket_Error turns the sender off, which a failed attempt may have caused, so it is
        // turned on again after the last one.
        RoomWin().SetSendDataEnabled(true);
        // Emptied just before Introduce so that nothing queued earlier, such as a status message,
        // goes out ahead of the login line.
        room.RoomQue.clear();
        Introduce();
        QRoomData(QStringLiteral("GETCURRENTPLAYERS]"));
    } catch (...) {
    }
}

/*
 * Prepares the server sockets at start-up and tests whether the result server's socket opens. An
 * attempt closes, aims, binds and waits in that order, and the first to leave win open ends the
 * test. The verdict rests on the socket's state; the test itself sends no message. After a pass,
 * win stays aimed at the host of that attempt.
 */
#include "online/link/startup_sockets.h"

#include "foundation/clock.h"
#include "foundation/log.h"
#include "foundation/translation.h"
#include "foundation/window_services.h"
#include "online/link/link_state.h"
#include "online/link/load_step.h"
#include "online/link/result_socket.h"
#include "platform/net/datagram_socket.h"
#include "platform/system/clock.h"

namespace {

// How long one attempt waits for the result-server socket to open.
constexpr double kSocketOpenWait = 0.5;

}  // namespace

bool TestResultServer(platform::DatagramSocket& win, platform::DatagramSocket& news, const QString& webHost) {
    const QString servers = Link().ServerIP;
    for (int attempt = 1; attempt <= 2; ++attempt) {
        // Every statement stands alone: a socket that fails is reported and the test goes on.
        LoadStep(__LINE__, [&] { win.Close(); });
        LoadStep(__LINE__, [&] { news.Close(); });
        // The four settings share one step, so one that throws skips those after it.
        LoadStep(__LINE__, [&] {
            win.SetRemotePort(ResultServerPortSetting());
            news.SetRemotePort(NewsServerPortSetting());
            win.SetRemoteHost(attempt == 1 ? webHost : servers);
            news.SetRemoteHost(servers);
        });
        LoadStep(__LINE__, [&] { win.Bind(); });
        LoadStep(__LINE__, [&] { news.Bind(0); });
        const double start = HighResClock();
        // A socket that is already open skips the wait. Otherwise each round sleeps 10 ms, so 0.5
        // s allows about 50 rounds at most.
        while (win.State() != platform::sckOpen && HighResClock() - start < kSocketOpenWait) {
            Window().DoEvents();
            platform::TheClock().SleepMs(10);
        }
        if (win.State() == platform::sckOpen) {
            ReportError(QStringLiteral("connect to ") + win.RemoteHost() + QStringLiteral(" passed"), false);
            return true;
        }
    }
    MsgBoxOptions options;
    options.yesop = 3;  // nothing
    options.Critical = true;
    LoadStep(__LINE__, [&] {
        Window().MyMsgBox(
            xlate(QStringLiteral(
                "Unable to contact server]]It may not be possible to report your wins]You can play anyway")),
            0, xlate(QStringLiteral("No connection")), options);
    });
    // By now win has been aimed a second time, so the host named is the servers' address, not
    // webHost.
    ReportError(QStringLiteral("connect to ") + win.RemoteHost() + QStringLiteral(" FAILED"), false);
    return false;
}

// No LoadStep wraps these calls, so an error thrown here goes to the caller.
void OpenGameServerSocket(platform::DatagramSocket& game) {
    game.SetRemoteHost(Link().ServerIP);
    game.SetRemotePort(GameServerPortSetting());
    game.Bind(0);
}

/*
 * Signs the program on with the relay, trying a fresh socket each time and letting events run
 * while it waits. The loop reads no reply itself: the socket's arrival event leads to
 * TakeIndexReply, which sets MyIndex in Link(), and the loop watches that value. Since that
 * function takes no index while Spectating is set, the sign-on can succeed only when the program
 * is not watching.
 */
#include "online/link/relay_handshake.h"

#include "foundation/clock.h"
#include "foundation/error_trap.h"
#include "foundation/event_wait.h"
#include "foundation/log.h"
#include "foundation/translation.h"
#include "foundation/window_services.h"
#include "online/link/datagram_queue.h"
#include "online/link/datagram_receiving.h"
#include "online/link/link_dispatch.h"
#include "online/link/link_state.h"
#include "online/link/link_window.h"
#include "online/link/relay_socket.h"
#include "online/link/result_socket.h"
#include "rules/referee_state.h"
#include "rules/rules_window.h"

namespace {

constexpr int kAttempts = 5;
constexpr double kOpenWait = 2.0;
// Seconds the first attempt waits for an index; later attempts wait longer.
constexpr double kFirstWait = 2.0;

}  // namespace

void udpconnect() {
    LinkState& link = Link();
    try {
        link.MyIndex = 0;
        double wait = kFirstWait;
        for (int attempt = 1; attempt <= kAttempts; ++attempt) {
            if (link.UDPsocket) link.UDPsocket->Close();
            link.UDPsocket = std::make_unique<platform::DatagramSocket>();
            platform::DatagramSocket& socket = *link.UDPsocket;
            // Both handlers are set before Bind, so an arrival or error is handled from the moment
            // the socket is in use.
            socket.DataArrival = [](int bytesTotal) { UDPsocket_DataArrival(bytesTotal); };
            socket.Error = [](int number, const QString& description) { UDPsocket_Error(number, description); };
            socket.SetRemotePort(RelayPortSetting());
            socket.SetRemoteHost(link.ServerIP);
            socket.SetLocalPort(0);
            socket.Bind();

            const double opening = HighResClock();
            while (socket.State() != platform::sckOpen && HighResClock() - opening < kOpenWait) WaitStep();
            // A socket that did not open ends only the sending: the attempt still runs its wait
            // below, and the next one starts with a new socket.
            if (socket.State() != platform::sckOpen) {
                WriteLog(QStringLiteral("UDP sock not open"));
                Window().MyMsgBox(xlate(QStringLiteral("Failure Type C ")), 0,
                                  xlate(QStringLiteral("Connection failed")));
            } else {
                // Kept apart from UserID, which a later TakeUserIdReply may change while the relay
                // still knows the player by this id.
                link.SignedOnAs = link.UserID;
                SendUdpData(QStringLiteral("ID^") + QString::number(link.UserID) + QLatin1Char('^') + RulesUi().Iam() +
                            QLatin1Char('^') + QString::number(attempt));
            }

            // Cleared again after the box or the sending, so that only an index arriving from here
            // on ends the wait.
            link.MyIndex = 0;
            LinkWin().SetLobbyCaption(QStringLiteral("Vantor - Connection Attempt ") + QString::number(attempt));
            // The program's clock: a wait across midnight lasts as long as any other.
            const double started = HighResClock();
            while (link.MyIndex == 0 && HighResClock() - started < wait) WaitStep();
            if (link.MyIndex != 0) {
                LinkWin().SetLobbyCaption(QStringLiteral("Connected to Vantor on socket ") +
                                          QString::number(link.MyIndex) + QStringLiteral(" in ") +
                                          QString::number(HighResClock() - started, 'f', 2) +
                                          QStringLiteral(" seconds and ") + QString::number(attempt) +
                                          QStringLiteral(" attempt(s)... Loading Players . . ."));
                return;
            }
            // Half as long again each time: 2, 3, 4.5, 6.75 and 10.125 s, so five unanswered
            // attempts take about 26.4 s, plus up to 2 s each for opening the socket.
            wait *= 1.5;
        }
        MsgBoxOptions options;
        options.yesop = 3;  // the one button only closes the box
        options.Critical = true;
        // Not translated; its "]" are line breaks all the same.
        Window().MyMsgBox(QStringLiteral("Failure type G]]Please close the waiting room window and try again]]"
                                         "You may not have 'allowed' Feltmark in your software firewall.")
                              .replace(QLatin1Char(']'), QStringLiteral("\r\n")),
                          0, QStringLiteral("Can't connect"), options);
    } catch (...) {
        // Any fault ends the whole sign-on, not just the current attempt.
        const ProgramError e = AsProgramError(std::current_exception());
        Window().MyMsgBox(QStringLiteral("Error ") + QString::number(e.Number()) + QStringLiteral(" (") +
                              e.Description() +
                              QStringLiteral(")\r\nPlease close the waiting room window, check your internet "
                                             "connection  and try again."),
                          0, QStringLiteral("Connection error"));
    }
}

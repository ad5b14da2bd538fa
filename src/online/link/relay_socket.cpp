/*
 * Sends text to the relay over the socket that udpconnect made. A fault in any step is caught and
 * reported here, so callers are not told whether the datagram left.
 */
#include "online/link/relay_socket.h"

#include "foundation/clock.h"
#include "foundation/error_trap.h"
#include "foundation/log.h"
#include "foundation/support_address.h"
#include "foundation/window_services.h"
#include "online/link/link_state.h"
#include "online/link/result_socket.h"
#include "protocol/utf16le_text.h"

namespace {

// A datagram above this many bytes may be cut by routers on the way.
constexpr qsizetype kMaxDatagramBytes = 512;

}  // namespace

bool SpectatorMaySend(const QString& d) {
    // Only the beginning is compared, so whatever follows the word is accepted. "UNWATCH" needs
    // its own entry because it does not begin with "WATCH".
    for (const char* prefix : {"]", "WATCH", "SAY", "UNWATCH", "WHO^"}) {
        if (d.startsWith(QLatin1String(prefix))) return true;
    }
    return false;
}

void SendUdpData(const QString& d) {
    TrapErrors(
        [&] {
            LinkState& link = Link();
            // Before the first sign-on attempt there is no socket; the fault is caught by the trap
            // around this body.
            if (!link.UDPsocket) RaiseError(QStringLiteral("Control array element '1' doesn't exist"), 340);
            platform::DatagramSocket& socket = *link.UDPsocket;
            if (socket.RemoteHost() != link.ServerIP) socket.SetRemoteHost(link.ServerIP);
            if (link.Spectating && !SpectatorMaySend(d)) {
                Window().PlainMessage(QStringLiteral("Sorry ! - SendUdpData (") + d +
                                          QStringLiteral(")  whilst spectating ! Please report to ") + SupportAddress(),
                                      QStringLiteral("Feltmark"));
            }
            const QByteArray bytes = Utf16LeBytes(d);
            socket.SendData(bytes);
            // Each UTF-16 unit takes two bytes: 256 make 512 bytes and pass, 257 make 514 and are
            // reported, after they have been sent.
            if (bytes.size() > kMaxDatagramBytes) ReportError(QStringLiteral("Packet size exceeded 512 bytes:") + d, false);
            // Reached only when the sending raised no fault, so a failed one does not count as
            // traffic.
            link.LastSendTime = HighResClock();
        },
        [](const ProgramError& e) { return e.Description() + QStringLiteral(" in sendudpdata"); }, false);
}

/*
 * Checks that the web server answers, shows its room list in the chooser's browser and turns a
 * clicked link into entering a room. ShowRooms starts the list's navigation, which passes
 * RoomBrowser_BeforeNavigate2 like a click does; addresses that are not the chooser's own go on to
 * ReadRoomLink. That splits the link, leaves the room's number in the shared Room() state and
 * calls Connect, which reads it from there while building the login line.
 */
#include "online/room/room_chooser.h"

#include <cmath>
#include <limits>

#include "protocol/leading_number.h"
#include "protocol/plain_host.h"
#include "foundation/log.h"
#include "online/link/exit_program.h"
#include "online/link/result_socket.h"
#include "online/room/room_login.h"
#include "online/room/room_state.h"
#include "online/room/room_window.h"
#include "platform/net/http_transfer.h"
#include "platform/web/web_document.h"

namespace {

const QString kBlank = QStringLiteral("about:blank");
// An address some pages write for "nowhere".
const QString kEmptyHttp = QStringLiteral("http:///");
// The address of a browser's own page for a name that did not resolve.
const QString kDnsErrorPage = QStringLiteral("res://ieframe.dll/dnserror");

}  // namespace

// The first three addresses must match exactly, while the error page is searched for anywhere in
// the lowercased address, so text around it does not matter. An address missing here would be
// cancelled and read as a room link.
bool ChoosersOwnPage(const QString& url) {
    return url == kBlank || url == RoomListAddress() || url == kEmptyHttp || url.toLower().contains(kDnsErrorPage);
}

QString RoomListAddress() { return WebServerAddress() + QStringLiteral("rooms.aspx"); }

QString NoConnectionText(const QString& host) {
    return QStringList{QStringLiteral("Cannot reach ") + host,
                       QString(),
                       QStringLiteral("Check you have an active Internet connection."),
                       QString(),
                       QStringLiteral("Would you like me to run TRACERT for you so you can see where the problem might lie ?"),
                       QStringLiteral("(If TRACERT reaches ") + host +
                           QStringLiteral(" - it may mean the waiting room is down - if not, it's a network/routing problem)")}
        .join(QStringLiteral("\r\n"));
}

// Rounding comes before the range test: 2.5 gives 2, 3.5 gives 4, and 32767.5 becomes 32768 and is
// refused. On false, id keeps its old value.
bool ReadRoomId(const QString& text, int16_t& id) {
    // The default rounding mode takes a tie to the even neighbour.
    const double n = std::nearbyint(LeadingNumber(text));
    // Written as a negated "inside the range" so that a NaN would be refused too, before the cast.
    if (!(n >= std::numeric_limits<int16_t>::min() && n <= std::numeric_limits<int16_t>::max())) return false;
    id = static_cast<int16_t>(n);
    return true;
}

void RoomConnect_Load(RoomChooserWindow& w) { w.Navigate(kBlank); }

void ShowRooms(RoomChooserWindow& w) {
    platform::Inet& inet = w.ProbeControl();
    inet.RequestTimeout = kProbeTimeout;
    QString text;
    bool failed = false;
    try {
        // Holds the thread until the answer or the time-out: nothing else runs meanwhile.
        text = inet.OpenURL(VersionProbeUrl());
    } catch (const std::exception&) {
        failed = true;
    }
    // An empty answer counts as no connection, just like an exception.
    if (failed || text.isEmpty()) {
        const QString host = WebServerHost();
        if (w.AskYesNo(NoConnectionText(host), kNoConnectionTitle)) {
            // The host is the player's own setting; anything but a plain name
            // or address is never handed to a program.
            if (IsPlainHost(host)) {
                w.StartTracer(host);
            } else {
                WriteLog(QStringLiteral("No route trace: the web server's host is not a plain name"));
            }
        }
        w.HideChooser();
        return;
    }
    w.Navigate(RoomListAddress());
}

bool RoomBrowser_BeforeNavigate2(RoomChooserWindow& w, const QString& URL) {
    if (ChoosersOwnPage(URL)) return false;
    ReadRoomLink(w, URL);
    return true;
}

void ReadRoomLink(RoomChooserWindow& w, const QString& URL) {
    // "base!host:8002!12" gives the base "base", the address "host:8002" and the id 12. The second
    // "!" is looked for in rest, so its position counts from there.
    const qsizetype first = URL.indexOf(QLatin1Char('!'));
    if (first < 0) {
        w.ShowOkBox(kRoomProblem);
        return;
    }
    const QString base = URL.left(first);
    const QString rest = URL.mid(first + 1);
    QString address = rest;
    RoomState& room = Room();
    const qsizetype second = rest.indexOf(QLatin1Char('!'));
    if (second >= 0) {
        int16_t id = 0;
        if (!ReadRoomId(rest.mid(second + 1), id)) {
            // A room number no room can have: the link is broken.
            ReportError(QStringLiteral("Room id out of range in ") + URL, false);
            w.ShowOkBox(kRoomProblem);
            return;
        }
        // Must be stored before Connect, whose INTRODUCE line carries it.
        room.RoomID = id;
        address = rest.left(second);
    } else {
        // Without a second "!" the whole rest serves as the address and RoomID stays as it was.
        ReportError(QStringLiteral("Malformed Room URL"), false);
    }
    room.RoomURL = address;
    Connect(base, address);
    // Connect hides the lobby early and may return before showing it again, on an empty address or
    // a fault; this shows it in those cases too.
    RoomWin().ShowLobby();
    RoomWin().CloseRoomChooser();
}

void RoomBrowser_NavigateError(platform::WebDocument* document, bool& Cancel) {
    if (!document) return;
    if (platform::HtmlNode* body = document->Body()) body->setInnerHTML(kNoRoomList);
    Cancel = true;
}

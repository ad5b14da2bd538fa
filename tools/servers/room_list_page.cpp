// The web service's room list, rooms.aspx: the rooms of --room-name, each
// by its name with its room link, three parts joined by "!": the base of the
// room's pages ("http://" & the host and port the page was asked for by, its
// Host header, & "/rooms/" & id & "/"), the room server (that host, ":", the
// room service's port, always written) and the id. A request without a Host
// header, or with one that is not a plain host name or address with an
// optional port, gets 400: the page never repeats what it cannot trust.
#include <QCommandLineParser>

#include "protocol/plain_host.h"
#include "room_list.h"
#include "web_service.h"

namespace {

// A plain host name or address (as the program's tracer takes it), an IPv6
// address in brackets, an optional port.
bool PlainHostHeader(const QString& host) {
    return IsPlainHost(QString(host).remove(QLatin1Char('[')).remove(QLatin1Char(']')));
}

// The host of a Host header, without its port.
QString HostPart(const QString& header) {
    if (header.startsWith(QLatin1Char('['))) return header.left(header.indexOf(QLatin1Char(']')) + 1);
    const qsizetype colon = header.indexOf(QLatin1Char(':'));
    return colon < 0 ? header : header.left(colon);
}

const WebPageRegistration page(QStringLiteral("/rooms.aspx"), [](const WebRequest& r) -> WebReply {
    if (!PlainHostHeader(r.host) || !r.options) return {400, "text/html", "<html><body>400 Bad Request</body></html>"};
    QMap<int, QString> rooms;
    QString error;
    if (!ReadRoomNames(*r.options, rooms, error)) return {500, "text/html", "<html><body>No rooms</body></html>"};
    const QString server = HostPart(r.host) + QLatin1Char(':') + QString::number(RoomServicePort(*r.options));
    QString rows;
    for (auto it = rooms.cbegin(); it != rooms.cend(); ++it) {
        const QString id = QString::number(it.key());
        const QString link = QStringLiteral("http://") + r.host + QStringLiteral("/rooms/") + id + QStringLiteral("/!") +
                             server + QLatin1Char('!') + id;
        rows += QStringLiteral("<tr><td><a href=\"") + link.toHtmlEscaped() + QStringLiteral("\">") +
                RoomName(rooms, it.key()).toHtmlEscaped() + QStringLiteral("</a></td></tr>\n");
    }
    const QString html = QStringLiteral(
                             "<html><head><style>\n"
                             "body { font-family: Arial; font-size: 10pt; margin: 4px; }\n"
                             "</style></head>\n<body>\n<p><b>Click a room to enter it</b></p>\n<table>\n") +
                         rows + QStringLiteral("</table>\n</body></html>\n");
    return {200, "text/html", html.toUtf8()};
});

}  // namespace

// A room's pages, under its web base "/rooms/" id "/" (the room list gives
// each room's base): noticeboard.htm, the board's page with the posts'
// styles and a blank line, so its body is never empty (the lobby waits for a
// body with something in it before it writes the board); scores7.htm, the
// live scores' page, whose body the room's LIVESCORES replaces; any other
// name is the web root's file of that name (compose.htm, smileys.htm). A
// file the host put there (web/rooms/<id>/...) is served before all these.
#include <QRegularExpression>

#include "web_service.h"

namespace {

const char* const kRoomBoardPage =
    "<html><head><style>\n"
    "body { font-family: Arial; font-size: 9pt; margin: 2px; }\n"
    "h1 { font-size: 9pt; color: #ffffff; background-color: #2000a0; margin: 0px; }\n"
    ".post { margin: 1px 0px; border-bottom: 1px solid #d0d0e0; }\n"
    ".shred { color: #c00000; font-size: 7pt; }\n"
    ".tl { color: #008040; font-size: 7pt; }\n"
    "</style></head>\n<body><p>&nbsp;</p></body></html>\n";
const char* const kScoresPage =
    "<html><head><style>\n"
    "body { font-family: Arial; font-size: 9pt; margin: 2px; }\n"
    "td { padding: 1px 6px; }\n"
    "</style></head>\n<body><p>Live scores</p></body></html>\n";

WebReply RoomPage(const WebRequest& r) {
    static const QRegularExpression room(QStringLiteral("^/rooms/\\d+/+(.*)$"));
    const QRegularExpressionMatch m = room.match(r.path);
    if (!m.hasMatch()) return {404, "text/html", "<html><body>404 Not Found</body></html>"};
    // A host's own file there comes first.
    const QString web = r.dataFolder + QStringLiteral("web");
    const WebReply own = ServeWebFile(web, r.path);
    if (own.status == 200) return own;
    const QString name = m.captured(1).toLower();
    if (name == QLatin1String("noticeboard.htm")) return {200, "text/html", kRoomBoardPage};
    if (name == QLatin1String("scores7.htm")) return {200, "text/html", kScoresPage};
    return ServeWebFile(web, m.captured(1));
}

const WebPrefixRegistration kRoomPagesRegistration{QStringLiteral("/rooms/"), RoomPage};

}  // namespace

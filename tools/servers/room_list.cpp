/*
 * Reads the rooms and the room service's port from the command line, with defaults for both. A
 * port published by the running service goes before the option, so a caller that asks earlier may
 * get another answer.
 */
#include "room_list.h"

#include <QCommandLineParser>

namespace {

constexpr quint16 kDefaultRoomPort = 8002;
quint16 g_publishedPort = 0;

}  // namespace

bool ReadRoomNames(const QCommandLineParser& options, QMap<int, QString>& rooms, QString& error) {
    rooms.clear();
    const QStringList named = options.values(QStringLiteral("room-name"));
    if (named.isEmpty()) rooms.insert(1, QStringLiteral("Main Room"));
    for (const QString& r : named) {
        const qsizetype eq = r.indexOf(QLatin1Char('='));
        bool ok = false;
        // Without a "=", left(-1) gives the whole text, so "5" would read as room 5; the eq test
        // below turns it down.
        const int id = r.left(eq).toInt(&ok);
        if (eq < 0 || !ok) {
            error = QStringLiteral("not a room (ID=NAME): ") + r;
            return false;
        }
        // Splits at the first "=": "2=A=B" is room 2 named "A=B". A repeated id takes the later
        // name.
        rooms.insert(id, r.mid(eq + 1));
    }
    return true;
}

QString RoomName(const QMap<int, QString>& rooms, int id) {
    return rooms.value(id, QStringLiteral("Room ") + QString::number(id));
}

void PublishRoomPort(quint16 port) { g_publishedPort = port; }

quint16 RoomServicePort(const QCommandLineParser& options) {
    if (g_publishedPort != 0) return g_publishedPort;
    bool ok = false;
    const uint port = options.value(QStringLiteral("room-port")).toUInt(&ok);
    // A missing or unreadable port, 0, or one above 65535 gives the default.
    return ok && port > 0 && port <= 65535 ? static_cast<quint16>(port) : kDefaultRoomPort;
}

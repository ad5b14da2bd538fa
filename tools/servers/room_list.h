#pragma once
// The rooms the servers program offers, shared by the room service (which
// names each room to its players) and the web service's room list page
// rooms.aspx (which links to each): --room-name ID=NAME, repeatable
// (default 1=Main Room; a room not named is "Room " id), and the port the
// room service listens on.
#include <QMap>
#include <QString>

class QCommandLineParser;

// The rooms named on the command line, by id; false (with a reason) for an
// entry that is not ID=NAME.
bool ReadRoomNames(const QCommandLineParser& options, QMap<int, QString>& rooms, QString& error);
// A room's name: its own, or "Room " id.
QString RoomName(const QMap<int, QString>& rooms, int id);

// The room service tells its port once it listens.
void PublishRoomPort(quint16 port);
// The room service's port: as it told, or (when it does not run in this
// program) --room-port, 8002 by default.
quint16 RoomServicePort(const QCommandLineParser& options);

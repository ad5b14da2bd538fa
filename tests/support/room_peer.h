#pragma once
// A bare room client for tests: speaks to the room service over TCP,
// scrambling each message on its own and cutting the answers as the
// program does, with bounded waits.
#include <QByteArray>
#include <QStringList>
#include <QTcpSocket>
#include <string>
#include <string_view>

#include "protocol/scramble_text.h"

class RoomPeer {
public:
    explicit RoomPeer(int port, std::u16string_view key = MessageKey);
    void Send(const QString& message);
    // INTRODUCE with identity guid into room.
    void Introduce(const QString& guid, int room);
    // The messages (without "]") read so far, waiting up to ms for at least n.
    QStringList Read(int n, int ms = 3000);
    // Waits up to ms for the service to close the connection.
    bool Closed(int ms = 3000);

    QTcpSocket socket;
    bool connected = false;
    QStringList messages;

private:
    std::u16string key_;
    QByteArray pending_;
};

/*
 * Connects in the constructor, then sends and reads scrambled UTF-16 text. Received bytes wait in
 * pending_ until a whole message, ended by "]", can be cut off; finished ones gather in messages.
 * The waits block, so no event loop is needed.
 */
#include "protocol/utf16le_text.h"
#include "support/room_peer.h"

#include <QElapsedTimer>
#include <algorithm>

#include "online/link/news_socket.h"
#include "online/link/result_socket.h"

RoomPeer::RoomPeer(int port, std::u16string_view key) : key_(key) {
    socket.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(port));
    connected = socket.waitForConnected(3000);
}

void RoomPeer::Send(const QString& message) {
    socket.write(Utf16LeBytes(ScrambleText(message, key_)));
    socket.waitForBytesWritten(1000);
}

void RoomPeer::Introduce(const QString& guid, int room) {
    Send(QStringLiteral("INTRODUCE^^^^^^127.0.0.1^^^7.0.0^%1^^%2^4000^9^1^^^snooker7.scn]").arg(guid).arg(room));
}

QStringList RoomPeer::Read(int n, int ms) {
    QElapsedTimer t;
    t.start();
    for (;;) {
        pending_ += socket.readAll();
        for (;;) {
            // Unscrambled afresh from the start of pending_ on each pass, because every message is
            // scrambled on its own and the key starts over after each "]".
            const QString plain = ScrambleText(Utf16LeText(pending_), key_);
            const qsizetype end = plain.indexOf(QLatin1Char(']'));
            if (end < 0) break;
            messages << plain.left(end);
            // Counts bytes, two to a UTF-16 unit, and takes the "]" along: for "AB]" end is 2 and
            // 6 bytes go.
            pending_.remove(0, 2 * (end + 1));
        }
        // messages is never emptied here, so n counts from the connection's start, not from this
        // call: after 2 messages, waiting for one more takes n = 3.
        if (messages.size() >= n || t.elapsed() >= ms || socket.state() != QAbstractSocket::ConnectedState) break;
        socket.waitForReadyRead(static_cast<int>(std::max<qint64>(1, ms - t.elapsed())));
    }
    return messages;
}

bool RoomPeer::Closed(int ms) {
    QElapsedTimer t;
    t.start();
    while (socket.state() == QAbstractSocket::ConnectedState && t.elapsed() < ms) socket.waitForReadyRead(20);
    return socket.state() != QAbstractSocket::ConnectedState;
}

/*
 * Sends datagrams to local ports and gathers the answers. Drain decodes whatever the socket holds
 * into pending_, and the three waiting methods take texts from there, so what one call leaves
 * behind the next one sees first.
 */
#include "protocol/utf16le_text.h"
#include "support/udp_peer.h"

#include <QDeadlineTimer>
#include <QNetworkDatagram>

#include "online/link/news_socket.h"
#include "online/link/result_socket.h"

UdpPeer::UdpPeer(const QHostAddress& from) { socket_.bind(from, 0); }

void UdpPeer::SendBytes(int port, const QByteArray& bytes) {
    socket_.writeDatagram(bytes, QHostAddress::LocalHost, static_cast<quint16>(port));
}

void UdpPeer::Send(int port, const QString& text) {
    socket_.writeDatagram(Utf16LeBytes(text), QHostAddress::LocalHost, static_cast<quint16>(port));
}

void UdpPeer::Drain() {
    while (socket_.hasPendingDatagrams()) pending_ << Utf16LeText(socket_.receiveDatagram().data());
}

QStringList UdpPeer::Receive(int waitMs, int count) {
    const QDeadlineTimer deadline(waitMs);
    Drain();
    // A burst can return more than count texts, since Drain empties the socket each time.
    while (pending_.size() < count && !deadline.hasExpired()) {
        // At least 1 ms, as the deadline may pass between the loop's check and this call.
        socket_.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
        Drain();
    }
    QStringList got = pending_;
    pending_.clear();
    return got;
}

QStringList UdpPeer::Quiet(int waitMs) {
    const QDeadlineTimer deadline(waitMs);
    while (!deadline.hasExpired()) {
        socket_.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
        Drain();
    }
    QStringList got = pending_;
    pending_.clear();
    return got;
}

QString UdpPeer::Expect(const QString& prefix, int waitMs) {
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        Drain();
        for (qsizetype i = 0; i < pending_.size(); ++i) {
            // Taking out just the match leaves earlier texts in their order.
            if (pending_[i].startsWith(prefix)) return pending_.takeAt(i);
        }
        // Checked after the scan, so a text that has already arrived is found even with a tiny
        // waitMs.
        if (deadline.hasExpired()) return QString();
        socket_.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
    }
}

#pragma once
// The relay as a test plays it: a bare socket on 127.0.0.1 that collects the
// datagrams the link sends it (each with its sender's port) and answers the
// last sender.
#include <QNetworkDatagram>
#include <QStringList>
#include <QUdpSocket>

#include "online/link/news_socket.h"
#include "online/link/result_socket.h"
#include "protocol/utf16le_text.h"

struct ScriptedRelay {
    ScriptedRelay() { socket.bind(QHostAddress::LocalHost, 0); }
    // Reads what has come; true when something did.
    bool Read() {
        bool any = false;
        while (socket.hasPendingDatagrams()) {
            const QNetworkDatagram d = socket.receiveDatagram();
            lines << Utf16LeText(d.data());
            ports << d.senderPort();
            any = true;
        }
        return any;
    }
    void Answer(const QString& text) {
        socket.writeDatagram(Utf16LeBytes(text), QHostAddress::LocalHost, static_cast<quint16>(ports.last()));
    }
    QUdpSocket socket;
    QStringList lines;
    QList<int> ports;
};

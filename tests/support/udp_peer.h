#pragma once
// A bare datagram peer on 127.0.0.1 for tests of our servers: sends texts as
// UTF-16LE datagrams to a port and collects what comes back.
#include <QHostAddress>
#include <QString>
#include <QStringList>
#include <QUdpSocket>

class UdpPeer {
public:
    // from: the loopback address it sends from (127.0.0.2 plays another host).
    explicit UdpPeer(const QHostAddress& from = QHostAddress(QHostAddress::LocalHost));
    // Sends bytes as they are.
    void SendBytes(int port, const QByteArray& bytes);
    void Send(int port, const QString& text);
    // Waits up to waitMs for the first datagram (or until count have come)
    // and returns every datagram's text received by then, oldest first.
    QStringList Receive(int waitMs = 2000, int count = 1);
    // Everything that arrives within waitMs (for "nothing comes" checks).
    QStringList Quiet(int waitMs = 300);
    // The first received text that starts with prefix, waiting up to waitMs;
    // empty when none came. Texts received before it are kept for later calls.
    QString Expect(const QString& prefix, int waitMs = 2000);
    quint16 Port() const { return socket_.localPort(); }

private:
    void Drain();

    QUdpSocket socket_;
    QStringList pending_;
};

#pragma once
// A service on datagrams: each datagram is one request. The base logs it,
// applies the test rules and hands it to Handle with its sender. The game's
// services speak text as UTF-16LE bytes, so that is how requests are read
// and rule replies sent unless a service says otherwise.
#include <QByteArray>
#include <QUdpSocket>

#include "service.h"

class UdpService : public Service {
public:
    explicit UdpService(const ServiceContext& context);
    bool Listen(const QHostAddress& address, quint16 port, QString& error) override;
    quint16 Port() const override { return socket_.localPort(); }

protected:
    virtual void Handle(const QHostAddress& from, quint16 fromPort, const QByteArray& datagram) = 0;
    virtual QString RequestText(const QByteArray& datagram) const;
    virtual QByteArray ReplyBytes(const QString& reply) const;

    void Send(const QHostAddress& to, quint16 toPort, const QByteArray& datagram);

private:
    void ReadPending();

    QUdpSocket socket_;
};

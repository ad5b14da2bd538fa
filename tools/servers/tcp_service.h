#pragma once
// A service on TCP connections. The base accepts connections, gathers each
// one's bytes until the service finds a whole request in them, logs the
// request, applies the test rules and then hands it to Handle. A connection
// that sends more than kMaxPendingBytes without completing a request is closed.
#include <QByteArray>
#include <QHash>
#include <QTcpServer>

#include "service.h"

class QTcpSocket;

class TcpService : public Service {
public:
    static constexpr qsizetype kMaxPendingBytes = 1 << 20;

    explicit TcpService(const ServiceContext& context);
    bool Listen(const QHostAddress& address, quint16 port, QString& error) override;
    quint16 Port() const override { return server_.serverPort(); }

protected:
    // The length of the first whole request at the start of buffered; 0
    // while it is incomplete, -1 when the bytes cannot be a request (the
    // connection is closed).
    virtual qsizetype RequestLength(const QByteArray& buffered) const = 0;
    // Answers one request on its connection (which the service may keep).
    virtual void Handle(QTcpSocket* connection, const QByteArray& request) = 0;
    // The request's text for the log and the rules (UTF-8 unless overridden).
    virtual QString RequestText(const QByteArray& request) const;
    // What the log shows of a request whose text is text: the request as it
    // came unless overridden (a service hides what signs a player in).
    virtual QByteArray LoggedBytes(const QByteArray& request, const QString& text) const;
    virtual QString LoggedText(const QString& text) const { return text; }
    // The bytes a rule's reply text is sent as (UTF-8 unless overridden).
    virtual QByteArray ReplyBytes(const QString& reply) const;

    // "address:port" of the connection's peer.
    static QString Source(const QTcpSocket* connection);

private:
    void Accept();
    void Read(QTcpSocket* connection);
    void Dispatch(QTcpSocket* connection, const QByteArray& request);

    // Before the server: its connections, destroyed with it, still find
    // their entries to remove.
    QHash<QTcpSocket*, QByteArray> pending_;
    QTcpServer server_;
};

#pragma once
// A service on TCP connections. The base accepts connections, gathers each
// one's bytes until the service finds a whole request in them, logs the
// request, applies the test rules and then hands it to Handle. A connection
// that sends more than MaxPendingBytes without completing a request is
// closed, and so is one that sends nothing for the idle time (30 s unless
// --idle says otherwise) while the service does not keep it (a room member
// is kept). When the program runs out of open files, accepting pauses for a
// moment and the oldest idle connection is closed to make room.
#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QTcpServer>
#include <QTimer>

#include "service.h"

class QTcpSocket;

class TcpService : public Service {
public:
    static constexpr qsizetype kMaxPendingBytes = 1 << 20;
    static constexpr qint64 kDefaultIdleMs = 30000;

    explicit TcpService(const ServiceContext& context);
    bool Listen(const QHostAddress& address, quint16 port, QString& error) override;
    quint16 Port() const override { return server_.serverPort(); }

protected:
    // The length of the first whole request at the start of buffered; 0
    // while it is incomplete, -1 when the bytes cannot be a request (the
    // connection is closed). scanned is how many bytes from the start an
    // earlier call found no request end in (0 at first): a service may
    // start looking there and moves it on, so each byte is looked at once.
    virtual qsizetype RequestLength(const QByteArray& buffered, qsizetype& scanned) const = 0;
    // Answers one request on its connection (which the service may keep).
    virtual void Handle(QTcpSocket* connection, const QByteArray& request) = 0;
    // The request's text for the log and the rules (UTF-8 unless overridden).
    virtual QString RequestText(const QByteArray& request) const;
    // The bytes a rule's reply text is sent as (UTF-8 unless overridden).
    virtual QByteArray ReplyBytes(const QString& reply) const;
    // The most bytes a request may take before it is whole.
    virtual qsizetype MaxPendingBytes() const { return kMaxPendingBytes; }
    // A connection the service keeps open however long it is silent.
    virtual bool KeepsIdle(const QTcpSocket*) const { return false; }

    // "address:port" of the connection's peer.
    static QString Source(const QTcpSocket* connection);

private:
    struct Pending {
        QByteArray bytes;
        qsizetype scanned = 0;
        qint64 heard = 0;  // when it last sent (ms on clock_)
    };

    void Accept();
    void Read(QTcpSocket* connection);
    void Dispatch(QTcpSocket* connection, const QByteArray& request);
    void CloseIdle();
    void AcceptFailed(QAbstractSocket::SocketError error);

    qint64 idleMs_ = kDefaultIdleMs;
    QElapsedTimer clock_;
    QTimer idleCheck_;
    // Before the server: its connections, destroyed with it, still find
    // their entries to remove.
    QHash<QTcpSocket*, Pending> pending_;
    QTcpServer server_;
};

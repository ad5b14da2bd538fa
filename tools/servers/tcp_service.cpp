/*
 * Takes TCP connections from acceptance to a handled request on one event loop. Accept gives a
 * socket its entry in pending_, Read gathers bytes there and cuts off whole requests with
 * RequestLength, and Dispatch logs a request and then hands it to Handle or carries out a test
 * rule. A timer closes silent connections, judged by the time Read last stored. An entry lives
 * until its socket object is destroyed, so a closed socket may still be found in pending_ for a
 * while.
 */
#include "tcp_service.h"

#include <QCommandLineParser>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include "request_log.h"
#include "test_rules.h"

#include <algorithm>

namespace {

constexpr int kIdleCheckMs = 1000;
constexpr int kAcceptPauseMs = 100;

}  // namespace

TcpService::TcpService(const ServiceContext& context) : Service(context) {
    clock_.start();
    if (context.options && context.options->isSet(QStringLiteral("idle")))
        idleMs_ = static_cast<qint64>(context.options->value(QStringLiteral("idle")).toDouble() * 1000);
    connect(&server_, &QTcpServer::newConnection, this, &TcpService::Accept);
    connect(&server_, &QTcpServer::acceptError, this, &TcpService::AcceptFailed);
    connect(&idleCheck_, &QTimer::timeout, this, &TcpService::CloseIdle);
    // A quarter of the idle time, kept within 50 to 1000 ms: the default 30000 gives 7500 and so
    // 1000, while an idle time of 2 s gives 500.
    idleCheck_.start(static_cast<int>(std::clamp<qint64>(idleMs_ / 4, 50, kIdleCheckMs)));
}

bool TcpService::Listen(const QHostAddress& address, quint16 port, QString& error) {
    if (server_.listen(address, port)) return true;
    error = server_.errorString();
    return false;
}

QString TcpService::Source(const QTcpSocket* connection) {
    return connection->peerAddress().toString() + ':' + QString::number(connection->peerPort());
}

QString TcpService::RequestText(const QByteArray& request) const { return QString::fromUtf8(request); }

QByteArray TcpService::ReplyBytes(const QString& reply) const { return reply.toUtf8(); }

void TcpService::Accept() {
    while (QTcpSocket* c = server_.nextPendingConnection()) {
        pending_.insert(c, Pending{QByteArray(), 0, clock_.elapsed()});
        connect(c, &QTcpSocket::readyRead, this, [this, c] { Read(c); });
        connect(c, &QTcpSocket::disconnected, c, &QObject::deleteLater);
        connect(c, &QObject::destroyed, this, [this, c] { pending_.remove(c); });
    }
}

void TcpService::Read(QTcpSocket* connection) {
    {
        Pending& p = pending_[connection];
        p.bytes += connection->readAll();
        p.heard = clock_.elapsed();
    }
    // A request's answer may close the connection; what follows it is dropped.
    while (pending_.contains(connection) && connection->state() == QAbstractSocket::ConnectedState) {
        // Looked up afresh each round, because the previous Dispatch ran service code and a
        // reference into the hash may not outlive a change to it.
        Pending& p = pending_[connection];
        const qsizetype n = RequestLength(p.bytes, p.scanned);
        if (n < 0 || (n == 0 && p.bytes.size() > MaxPendingBytes())) {
            p.bytes.clear();
            connection->abort();
            return;
        }
        if (n == 0) return;
        // The request is copied and cut from the buffer before Dispatch, so the buffer already
        // starts at the next request and scanned must return to 0.
        const QByteArray request = p.bytes.left(n);
        p.bytes.remove(0, n);
        p.scanned = 0;
        Dispatch(connection, request);
    }
}

void TcpService::CloseIdle() {
    const qint64 now = clock_.elapsed();
    QList<QTcpSocket*> idle;
    for (auto it = pending_.cbegin(); it != pending_.cend(); ++it)
        if (now - it->heard > idleMs_ && !KeepsIdle(it.key())) idle << it.key();
    // Closing waits until the walk is over, so that no disconnect handler runs while pending_ is
    // being iterated.
    for (QTcpSocket* c : idle) c->abort();
}

void TcpService::AcceptFailed(QAbstractSocket::SocketError) {
    // Out of open files (or the like): the waiting connection stays in the
    // queue, so pause instead of spinning, and free the longest-silent
    // connection that is not kept.
    server_.pauseAccepting();
    QTcpSocket* oldest = nullptr;
    qint64 heard = 0;
    for (auto it = pending_.cbegin(); it != pending_.cend(); ++it) {
        if (KeepsIdle(it.key())) continue;
        if (!oldest || it->heard < heard) {
            oldest = it.key();
            heard = it->heard;
        }
    }
    if (oldest) oldest->abort();
    QTimer::singleShot(kAcceptPauseMs, this, [this] { server_.resumeAccepting(); });
}

void TcpService::Dispatch(QTcpSocket* connection, const QByteArray& request) {
    const QString text = RequestText(request);
    // Logging comes before the rules, so a request that is dropped or silenced still shows in the
    // log.
    if (Context().log) Context().log->Write(Name(), Source(connection), LoggedBytes(request, text), LoggedText(text));
    const std::optional<TestRule> rule = Context().rules ? Context().rules->Match(Name(), text) : std::nullopt;
    if (!rule) {
        Handle(connection, request);
        return;
    }
    switch (rule->action) {
    case TestRule::Action::Reply:
        connection->write(ReplyBytes(rule->reply));
        // Unlike abort, this lets the reply just written go out before the connection closes.
        connection->disconnectFromHost();
        break;
    case TestRule::Action::Drop:
        connection->abort();
        break;
    case TestRule::Action::Delay: {
        // The pointer turns null if the socket is deleted during the wait. The state is checked as
        // well, since a closed socket exists until its deferred deletion.
        QPointer<QTcpSocket> later(connection);
        QTimer::singleShot(rule->delayMs, this, [this, later, request] {
            if (later && later->state() == QAbstractSocket::ConnectedState) Handle(later, request);
        });
        break;
    }
    case TestRule::Action::Silence:
        break;
    }
}

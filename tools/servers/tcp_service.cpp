#include "tcp_service.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include "request_log.h"
#include "test_rules.h"

TcpService::TcpService(const ServiceContext& context) : Service(context) {
    connect(&server_, &QTcpServer::newConnection, this, &TcpService::Accept);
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
        pending_.insert(c, QByteArray());
        connect(c, &QTcpSocket::readyRead, this, [this, c] { Read(c); });
        connect(c, &QTcpSocket::disconnected, c, &QObject::deleteLater);
        connect(c, &QObject::destroyed, this, [this, c] { pending_.remove(c); });
    }
}

void TcpService::Read(QTcpSocket* connection) {
    pending_[connection] += connection->readAll();
    // A request's answer may close the connection; what follows it is dropped.
    while (pending_.contains(connection) && connection->state() == QAbstractSocket::ConnectedState) {
        QByteArray& buffered = pending_[connection];
        const qsizetype n = RequestLength(buffered);
        if (n < 0 || (n == 0 && buffered.size() > kMaxPendingBytes)) {
            buffered.clear();
            connection->abort();
            return;
        }
        if (n == 0) return;
        const QByteArray request = buffered.left(n);
        buffered.remove(0, n);
        Dispatch(connection, request);
    }
}

void TcpService::Dispatch(QTcpSocket* connection, const QByteArray& request) {
    const QString text = RequestText(request);
    if (Context().log) Context().log->Write(Name(), Source(connection), LoggedBytes(request, text), LoggedText(text));
    const std::optional<TestRule> rule = Context().rules ? Context().rules->Match(Name(), text) : std::nullopt;
    if (!rule) {
        Handle(connection, request);
        return;
    }
    switch (rule->action) {
    case TestRule::Action::Reply:
        connection->write(ReplyBytes(rule->reply));
        connection->disconnectFromHost();
        break;
    case TestRule::Action::Drop:
        connection->abort();
        break;
    case TestRule::Action::Delay: {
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

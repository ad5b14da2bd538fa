/*
 * Wraps one QTcpSocket and turns its signals into the callbacks a caller has set. The socket is
 * made at the first Connect and then reused, with its signals blocked while it is closed from this
 * side. Two flags, failed_ and remoteClosed_, remember how a connection ended, which the Qt socket
 * state alone cannot tell. Connect and Close clear both, the signal handlers set them, and State
 * reads them before asking the socket.
 */
#include "platform/net/stream_socket.h"

#include <QHostAddress>
#include <QTcpSocket>

#include "platform/system/program_error.h"

namespace platform {

namespace {

// The numbers the callers know the failures by.
int ErrorNumber(QAbstractSocket::SocketError e) {
    switch (e) {
        case QAbstractSocket::ConnectionRefusedError:
            return 10061;
        case QAbstractSocket::HostNotFoundError:
            return 11001;
        case QAbstractSocket::SocketTimeoutError:
            return 10060;
        case QAbstractSocket::NetworkError:
            return 10050;
        case QAbstractSocket::AddressInUseError:
            return 10048;
        default:
            return 10053;
    }
}

}  // namespace

StreamSocket::StreamSocket() = default;

StreamSocket::~StreamSocket() { Close(); }

void StreamSocket::Made() {
    socket_ = std::make_unique<QTcpSocket>();
    QTcpSocket* s = socket_.get();
    QObject::connect(s, &QTcpSocket::connected, [this] {
        if (ConnectEvent) ConnectEvent();
    });
    QObject::connect(s, &QTcpSocket::readyRead, [this, s] {
        if (DataArrival && s->bytesAvailable() > 0) DataArrival(s->bytesAvailable());
    });
    // Qt reports an error before the disconnected signal that may follow it. Failed therefore runs
    // first, and the disconnected handler sees failed_ and stays silent, so a broken connection
    // raises ErrorEvent without CloseEvent.
    QObject::connect(s, &QTcpSocket::errorOccurred, [this](QAbstractSocket::SocketError e) {
        // The other side's close is told by Close alone.
        if (e == QAbstractSocket::RemoteHostClosedError) return;
        Failed();
        if (ErrorEvent) ErrorEvent(ErrorNumber(e), socket_ ? socket_->errorString() : QString());
    });
    QObject::connect(s, &QTcpSocket::disconnected, [this] {
        if (failed_) return;
        remoteClosed_ = true;
        if (CloseEvent) CloseEvent();
    });
}

void StreamSocket::Failed() { failed_ = true; }

void StreamSocket::Connect() {
    Close();
    if (!socket_) Made();
    remoteClosed_ = false;
    failed_ = false;
    // A local port has to be bound before connecting. With 0 the bind is skipped and the system
    // picks the port.
    if (localPort_ > 0) socket_->bind(QHostAddress::AnyIPv4, static_cast<quint16>(localPort_));
    socket_->connectToHost(remoteHost_, static_cast<quint16>(remotePort_));
}

void StreamSocket::Close() {
    remoteClosed_ = false;
    failed_ = false;
    if (!socket_) return;
    // Our own close is told to nobody. The object stays for the next
    // connection (it may be inside one of its own signals now).
    socket_->blockSignals(true);
    socket_->abort();
    socket_->blockSignals(false);
}

int StreamSocket::State() const {
    if (!socket_) return sckStreamClosed;
    // The flags come first: after a failure or a remote close the Qt socket is itself unconnected,
    // and the switch would answer sckStreamClosed.
    if (failed_) return sckError;
    if (remoteClosed_) return sckClosing;
    switch (socket_->state()) {
        case QAbstractSocket::HostLookupState:
            return sckResolvingHost;
        case QAbstractSocket::ConnectingState:
            return sckConnecting;
        case QAbstractSocket::ConnectedState:
            return sckConnected;
        case QAbstractSocket::ClosingState:
            return sckClosing;
        default:
            return sckStreamClosed;
    }
}

void StreamSocket::SendData(const QByteArray& data) {
    if (State() != sckConnected) RaiseError(QStringLiteral("Wrong protocol or connection state for the requested transaction or request"), 40006);
    // write only queues the bytes, so a full count means they were accepted, not that they have
    // reached the other side.
    if (socket_->write(data) != data.size()) RaiseError(socket_->errorString(), 40006);
}

QByteArray StreamSocket::PeekData() const { return socket_ ? socket_->peek(socket_->bytesAvailable()) : QByteArray(); }

QByteArray StreamSocket::GetData(qint64 n) { return socket_ ? socket_->read(n) : QByteArray(); }

qint64 StreamSocket::BytesWaiting() const { return socket_ ? socket_->bytesAvailable() : 0; }

QString StreamSocket::LocalIP() const {
    if (!socket_ || socket_->state() != QAbstractSocket::ConnectedState) return QString();
    QHostAddress a = socket_->localAddress();
    bool isV4 = false;
    // An IPv4 address held in IPv6-mapped form also converts, and is then shown in plain dotted
    // form. A real IPv6 address leaves isV4 false and is shown as it is.
    const quint32 v4 = a.toIPv4Address(&isV4);
    if (isV4) a = QHostAddress(v4);
    return a.toString();
}

}  // namespace platform

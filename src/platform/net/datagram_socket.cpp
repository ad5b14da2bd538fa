/*
 * Sends and receives UDP datagrams through a QUdpSocket that is created on first use and can be
 * swapped for another while in service. Sending resolves the remote host, binds if needed and
 * writes; arrivals come through readyRead into ReadPending, which stores the datagram and its
 * sender before calling DataArrival. Those stored values are overwritten by the next datagram, so
 * they belong to the callback in progress.
 */
#include "platform/net/datagram_socket.h"

#include <QHostInfo>
#include <QNetworkDatagram>
#include <QScopeGuard>
#include <QUdpSocket>

#include "platform/system/program_error.h"

namespace platform {

DatagramSocket::DatagramSocket() = default;
DatagramSocket::~DatagramSocket() = default;

// Both the first socket and the ones made by Rebind get their handlers here, so a replacement
// reports to the same callbacks.
std::unique_ptr<QUdpSocket> DatagramSocket::MakeSocket() {
    auto socket = std::make_unique<QUdpSocket>();
    QUdpSocket* s = socket.get();
    QObject::connect(s, &QUdpSocket::readyRead, [this] { ReadPending(); });
    QObject::connect(s, &QUdpSocket::errorOccurred, [this, s](QAbstractSocket::SocketError e) {
        if (!Error) return;
        Error(e == QAbstractSocket::ConnectionRefusedError ? 10054 : static_cast<int>(e), s->errorString());
    });
    return socket;
}

QUdpSocket& DatagramSocket::Socket() {
    if (!socket_) socket_ = MakeSocket();
    return *socket_;
}

void DatagramSocket::SetRemoteHost(const QString& host) { remoteHost_ = host; }

void DatagramSocket::Bind(int localPort) {
    // The default of -1 keeps the stored port. After Close that is still the last port in use, so
    // a later bind asks for it again.
    if (localPort >= 0) localPort_ = localPort;
    QUdpSocket& socket = Socket();
    // A bound QUdpSocket has to be closed before it can be bound again.
    if (socket.state() == QAbstractSocket::BoundState) socket.close();
    if (!socket.bind(QHostAddress::AnyIPv4, static_cast<quint16>(localPort_))) {
        RaiseError(QStringLiteral("Address in use"), 10048);
    }
    // When port 0 was asked for, this is where the number chosen by the system becomes known.
    localPort_ = socket.localPort();
}

void DatagramSocket::Rebind() {
    // The new port is taken while the old one is held, so the two differ.
    std::unique_ptr<QUdpSocket> fresh = MakeSocket();
    if (!fresh->bind(QHostAddress::AnyIPv4, 0)) RaiseError(QStringLiteral("Address in use"), 10048);
    // reading_ is above zero while ReadPending runs, possibly called from a retired socket's own
    // signal; destroying that socket then would pull it from under its caller.
    if (reading_ == 0) retired_.clear();
    if (socket_) {
        socket_->disconnect();
        socket_->close();
        retired_.push_back(std::move(socket_));
    }
    socket_ = std::move(fresh);
    localPort_ = socket_->localPort();
}

void DatagramSocket::Close() {
    if (socket_) socket_->close();
}

int DatagramSocket::State() const {
    return socket_ && socket_->state() == QAbstractSocket::BoundState ? sckOpen : sckClosed;
}

QHostAddress DatagramSocket::ResolvedRemoteHost() {
    // The last lookup is reused until the host text changes, which matters because
    // QHostInfo::fromName blocks until the name is resolved.
    if (resolvedFor_ == remoteHost_ && !resolved_.isNull()) return resolved_;
    QHostAddress address;
    if (!address.setAddress(remoteHost_)) {
        const QHostInfo info = QHostInfo::fromName(remoteHost_);
        for (const QHostAddress& candidate : info.addresses()) {
            if (candidate.protocol() == QAbstractSocket::IPv4Protocol) {
                address = candidate;
                break;
            }
        }
    }
    if (address.isNull()) RaiseError(QStringLiteral("Host not found"), 11001);
    resolvedFor_ = remoteHost_;
    resolved_ = address;
    return address;
}

void DatagramSocket::SendData(const QByteArray& data) {
    const QHostAddress to = ResolvedRemoteHost();
    QUdpSocket& socket = Socket();
    if (socket.state() != QAbstractSocket::BoundState) Bind();
    if (socket.writeDatagram(data, to, static_cast<quint16>(remotePort_)) != data.size()) {
        RaiseError(socket.errorString(), 40006);
    }
}

bool DatagramSocket::FromRemote() {
    // The port is compared first, so a datagram from another port costs no host lookup.
    if (senderPort_ != remotePort_) return false;
    try {
        return QHostAddress(senderAddress_) == ResolvedRemoteHost();
    } catch (const ProgramError&) {
        return false;
    }
}

void DatagramSocket::ReadPending() {
    ++reading_;
    const auto done = qScopeGuard([this] { --reading_; });
    // socket_ is read afresh on each pass, since DataArrival may call Rebind or Close.
    while (socket_ && socket_->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket_->receiveDatagram();
        arrived_ = datagram.data();
        QHostAddress sender = datagram.senderAddress();
        bool isV4 = false;
        const quint32 v4 = sender.toIPv4Address(&isV4);
        // An IPv4 sender may be given in IPv6-mapped form; the plain form is what compares equal
        // to the resolved IPv4 address in FromRemote.
        if (isV4) sender = QHostAddress(v4);
        senderAddress_ = sender.toString();
        senderPort_ = datagram.senderPort();
        if (DataArrival) DataArrival(static_cast<int>(arrived_.size()));
    }
}

}  // namespace platform

/*
 * Datagrams that need the room's word are held here while a service is asked about them over UDP,
 * then handed on or refused. Holds files each one under a random token and sends the question;
 * ReadAnswers or Expire later ends the wait. Both go through Forget, which keeps waiting_ and the
 * count per host in step. Answers and time-outs arrive through the event loop, so nothing held
 * moves on until it runs.
 */
#include "room_check.h"

#include <QNetworkDatagram>
#include <QRandomGenerator>

#include "relay_lines.h"

namespace {

// An IPv4 address and the same address mapped into IPv6 give one key. Without this a host could be
// counted under two keys, and the service's own answer could fail the comparison in ReadAnswers.
QString HostKey(const QHostAddress& host) {
    bool v4 = false;
    const quint32 a4 = host.toIPv4Address(&v4);
    return v4 ? QHostAddress(a4).toString() : host.toString();
}

}  // namespace

RoomCheck::RoomCheck(const QHostAddress& service, quint16 port,
                     std::function<void(const RelayAddress&, const QString&)> deliver, std::function<void(const QString&)> log)
    : service_(service), port_(port), deliver_(std::move(deliver)), log_(std::move(log)) {
    clock_.start();
    socket_.bind(service.protocol() == QAbstractSocket::IPv6Protocol ? QHostAddress::AnyIPv6 : QHostAddress::AnyIPv4, 0);
    connect(&socket_, &QUdpSocket::readyRead, this, &RoomCheck::ReadAnswers);
    connect(&expiry_, &QTimer::timeout, this, &RoomCheck::Expire);
    expiry_.start(500);
}

bool RoomCheck::Holds(const RelayAddress& from, const QString& text) {
    const RelayLine line = ReadRelayLine(text);
    QString question, what;
    const QString token = QString::number(QRandomGenerator::system()->generate64(), 16);
    if (line.kind == RelayLine::Kind::SignOn && line.user > 0) {
        question = QStringLiteral("SIGNEDIN^%1^%2^%3").arg(token).arg(line.user).arg(HostKey(from.host));
        what = QStringLiteral("a sign-on of user %1: not signed in to the room there").arg(line.user);
    } else if (line.kind == RelayLine::Kind::Watch) {
        question = QStringLiteral("GAME^%1^%2^%3^%4").arg(token).arg(line.gameId).arg(line.user).arg(line.otherUser);
        what = QStringLiteral("a watch of game %1: the room runs no such game between users %2 and %3")
                   .arg(line.gameId).arg(line.user).arg(line.otherUser);
    } else {
        return false;
    }
    // A host not seen before starts at 0 here. With 16 waiting the 17th is refused, yet the result
    // is still true, so that the caller does not take the datagram itself.
    int& held = perHost_[HostKey(from.host)];
    if (held >= kMostWaitingPerHost) {
        refusals_.Refused(from, QStringLiteral(" (%1 datagrams wait for the room already)").arg(kMostWaitingPerHost), text);
        return true;
    }
    ++held;
    waiting_.insert(token, {from, text, what, clock_.elapsed()});
    socket_.writeDatagram(question.toUtf8(), service_, port_);
    return true;
}

void RoomCheck::Forget(const QString& token) {
    const Waiting w = waiting_.take(token);
    const QString host = HostKey(w.from.host);
    if (--perHost_[host] <= 0) perHost_.remove(host);
}

void RoomCheck::ReadAnswers() {
    while (socket_.hasPendingDatagrams()) {
        const QNetworkDatagram d = socket_.receiveDatagram(256);
        if (!d.isValid() || d.senderPort() != port_ || HostKey(d.senderAddress()) != HostKey(service_)) continue;
        const QStringList f = QString::fromUtf8(d.data()).split(QLatin1Char('^'));
        // A repeated or late answer finds its token gone and is dropped.
        if (f.size() != 2 || !waiting_.contains(f[1])) continue;
        // Copied and forgotten before deliver_ runs, so the host's place is already free if the
        // callback leads back into Holds.
        const Waiting w = waiting_.value(f[1]);
        Forget(f[1]);
        if (f[0] == QLatin1String("YES")) deliver_(w.from, w.text);
        else refusals_.Refused(w.from, QStringLiteral(", ") + w.what);
    }
}

void RoomCheck::Expire() {
    const qint64 now = clock_.elapsed();
    // Tokens are gathered first because Forget removes from waiting_, which must not happen while
    // the loop iterates over it.
    QStringList late;
    for (auto it = waiting_.cbegin(); it != waiting_.cend(); ++it)
        if (now - it->asked > kAnswerMs) late << it.key();
    for (const QString& token : late) {
        refusals_.Refused(waiting_[token].from, QStringLiteral(", ") + waiting_[token].what + QStringLiteral(" (the room did not answer)"));
        Forget(token);
    }
}

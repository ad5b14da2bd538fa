/*
 * Carries each datagram from the socket through the log and the test rules to Handle. Nothing is
 * remembered about a sender between datagrams, so the address and port travel with the data and
 * serve as the target for a rule's reply.
 */
#include "udp_service.h"

#include <QNetworkDatagram>
#include <QTimer>

#include "request_log.h"
#include "test_rules.h"
#include "protocol/utf16le_text.h"

UdpService::UdpService(const ServiceContext& context) : Service(context) {
    connect(&socket_, &QUdpSocket::readyRead, this, &UdpService::ReadPending);
}

bool UdpService::Listen(const QHostAddress& address, quint16 port, QString& error) {
    if (socket_.bind(address, port)) return true;
    error = socket_.errorString();
    return false;
}

QString UdpService::RequestText(const QByteArray& datagram) const { return Utf16LeText(datagram); }

QByteArray UdpService::ReplyBytes(const QString& reply) const { return Utf16LeBytes(reply); }

void UdpService::Send(const QHostAddress& to, quint16 toPort, const QByteArray& datagram) {
    socket_.writeDatagram(datagram, to, toPort);
}

void UdpService::ReadPending() {
    // Drains the queue, because readyRead is not signalled again while datagrams from an earlier
    // signal remain unread.
    while (socket_.hasPendingDatagrams()) {
        const QNetworkDatagram d = socket_.receiveDatagram();
        if (!d.isValid()) continue;
        const QHostAddress from = d.senderAddress();
        const quint16 fromPort = static_cast<quint16>(d.senderPort());
        const QByteArray data = d.data();
        const QString text = RequestText(data);
        if (Context().log) {
            Context().log->Write(Name(), from.toString() + ':' + QString::number(fromPort), LoggedBytes(data, text),
                                 LoggedText(text));
        }
        const std::optional<TestRule> rule = Context().rules ? Context().rules->Match(Name(), text) : std::nullopt;
        if (!rule) {
            Handle(from, fromPort, data);
            continue;
        }
        switch (rule->action) {
        case TestRule::Action::Reply: Send(from, fromPort, ReplyBytes(rule->reply)); break;
        case TestRule::Action::Delay:
            // The sender and data are captured by value, since the loop moves on before the timer
            // fires. Naming this as context cancels the call if the service is destroyed first.
            QTimer::singleShot(rule->delayMs, this, [this, from, fromPort, data] { Handle(from, fromPort, data); });
            break;
        // With no connection to close or keep open, both actions come down to sending nothing.
        case TestRule::Action::Drop:
        case TestRule::Action::Silence: break;
        }
    }
}

// The relay: the datagram server through which two programs play an on-line
// game and watchers follow it (see relay_server.h for its rules).
//
//     relay [--address A] [--port N] [--silence SECONDS] [--log FILE]
//           [--check ADDRESS:PORT] [--drop RATE] [--duplicate RATE] [--reorder RATE]
//           [--delay RATE] [--delay-range MIN-MAX] [--seed N]
//
// Port 0 lets the system choose; the program prints
// "relay listening on <address>:<port>", then "ready". The fault options
// (rates from 0 to 1, the delay range in milliseconds) act on the game
// datagrams and acknowledgements the relay passes on, not on its own answers
// (sign-on, pairing, spectator notices); see fault_injector.h. Each fault is logged with the
// running counts. With --check, sign-ons and watchers are checked with the
// servers' player check service first (room_check.h); a LAN host runs it so.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>
#include <cstdio>
#include <memory>
#include <random>

#include "fault_injector.h"
#include "relay_server.h"
#include "room_check.h"
#include "protocol/utf16le_text.h"

namespace {

// Ties the socket to the relay's rules. A datagram goes from ReadPending, past the player check
// when there is one, into RelayServer::Receive; the sends that come back go through Send, where
// faults may act, to Write. Socket, timers and check all call back on the one event loop, so the
// members need no locks.
class RelayProgram : public QObject {
public:
    // The callback given to server_ ends in Log, which reads log_. Members are initialised in
    // declaration order and log_ comes after server_, so the callback must not be called while
    // server_ is being built.
    RelayProgram(qint64 silenceMs, const FaultSettings& faults, QFile* log, const QHostAddress& checkAddress,
                 quint16 checkPort)
        : server_(silenceMs, [this](const QString& l) { Log(l); }), faults_(faults), injector_(faults), log_(log) {
        // Every time handed to the server is read from this clock, so Receive and Expire can
        // compare them, and a change of the system's date does not age the entries.
        clock_.start();
        // Port 0 stands for no check: check_ then stays null and ReadPending passes everything
        // straight to the server.
        if (checkPort != 0) {
            check_ = std::make_unique<RoomCheck>(
                checkAddress, checkPort,
                [this](const RelayAddress& from, const QString& text) { SendAll(server_.Receive(from, text, clock_.elapsed())); },
                [this](const QString& l) { Log(l); });
        }
        connect(&socket_, &QUdpSocket::readyRead, this, &RelayProgram::ReadPending);
        connect(&expiry_, &QTimer::timeout, this, [this] { SendAll(server_.Expire(clock_.elapsed())); });
        // Looking four times per silence period keeps the lateness of a time-out small against the
        // period. A silence of 400 ms is checked every 100 ms; 60 s would give 15000 and is cut to
        // 1000 ms.
        expiry_.start(static_cast<int>(std::clamp<qint64>(silenceMs / 4, 50, 1000)));
        // The seed is logged because it may have been drawn at random; a run can only be repeated
        // with it.
        if (faults.Any()) {
            Log(QStringLiteral("faults: seed %1, drop %2, duplicate %3, reorder %4, delay %5 (%6-%7 ms)")
                    .arg(faults.seed).arg(faults.dropRate).arg(faults.duplicateRate).arg(faults.reorderRate)
                    .arg(faults.delayRate).arg(faults.delayMinMs).arg(faults.delayMaxMs));
        }
    }

    bool Listen(const QHostAddress& a, quint16 port) { return socket_.bind(a, port); }
    // Meaningful only after Listen has succeeded; when port 0 was asked for, this is the port the
    // system chose.
    quint16 Port() const { return socket_.localPort(); }
    QString Error() const { return socket_.errorString(); }

private:
    // Does nothing without a log file. Each line is flushed at once, so that lines already written
    // are not lost in the buffer if the program is killed.
    void Log(const QString& line) {
        if (!log_) return;
        log_->write((QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs) + ' ' + line + '\n').toUtf8());
        log_->flush();
    }

    void ReadPending() {
        // One readyRead can stand for several datagrams, so the queue is emptied before returning
        // to the event loop.
        while (socket_.hasPendingDatagrams()) {
            const QNetworkDatagram d = socket_.receiveDatagram();
            if (!d.isValid()) continue;
            const RelayAddress from{d.senderAddress(), static_cast<quint16>(d.senderPort())};
            const QString text = Utf16LeText(d.data());
            // True means the check has taken the datagram over, so it must not reach the server
            // here as well.
            if (check_ && check_->Holds(from, text)) continue;
            SendAll(server_.Receive(from, text, clock_.elapsed()));
        }
    }

    void SendAll(const std::vector<RelaySend>& sends) {
        for (const RelaySend& s : sends) Send(s);
    }

    // Sends now, then releases whatever is held for the same address. With A held and B written,
    // the receiver is sent B, then A.
    void Write(const RelayAddress& to, const QByteArray& bytes) {
        socket_.writeDatagram(bytes, to.host, to.port);
        // Datagrams held back for reordering follow the next one to their address.
        const QString key = to.Text();
        // take empties the entry as it reads it, so the hold timer that fires later finds nothing
        // and no held datagram goes out twice.
        const QList<QByteArray> held = held_.take(key);
        for (const QByteArray& h : held) socket_.writeDatagram(h, to.host, to.port);
    }

    void Send(const RelaySend& s) {
        const QByteArray bytes = Utf16LeBytes(s.text);
        // Unforwarded sends make no draw at all, so the relay's own answers do not shift the fault
        // sequence of the game datagrams. They still pass through Write and so release held ones.
        if (!faults_.Any() || !s.forwarded) {
            Write(s.to, bytes);
            return;
        }
        // Called once per forwarded datagram, before anything else is decided; the log line below
        // then shows counts that already include this one.
        const FaultDecision d = injector_.Next();
        if (d.drop || d.duplicate || d.reorder || d.delayMs) {
            QStringList what;
            if (d.drop) what << QStringLiteral("dropped");
            if (d.duplicate) what << QStringLiteral("duplicated");
            if (d.reorder) what << QStringLiteral("reordered");
            if (d.delayMs) what << QStringLiteral("delayed %1 ms").arg(d.delayMs);
            Log(QStringLiteral("fault %1 to %2: %3 (%4)")
                    .arg(what.join(QStringLiteral(", ")), s.to.Text(), s.text.left(60), injector_.Counts().Text()));
        }
        if (d.drop) return;
        // The address and bytes are copied into the closure because it may run after a delay, when
        // the list that s belongs to is gone.
        const RelayAddress to = s.to;
        auto deliver = [this, to, bytes, d] {
            // The hold starts when deliver runs, so it adds to a delay: 100 ms of delay and no
            // following datagram give about 400 ms in total.
            if (d.reorder) {
                const QString key = to.Text();
                held_[key].append(bytes);
                // Both copies are held, so a datagram that is duplicated and reordered arrives
                // twice behind the next one.
                if (d.duplicate) held_[key].append(bytes);
                // Fallback for when no datagram follows. It sends everything held for the address
                // at that time: with X held at 0 ms and Y at 200 ms, both go at 300 ms. It writes
                // to the socket directly, since the list is already taken.
                QTimer::singleShot(FaultInjector::kReorderHoldMs, this, [this, to, key] {
                    for (const QByteArray& h : held_.take(key)) socket_.writeDatagram(h, to.host, to.port);
                });
                return;
            }
            Write(to, bytes);
            // The first Write also releases what was held, so with A held a duplicated B goes out
            // as B, A, B.
            if (d.duplicate) Write(to, bytes);
        };
        // Without a delay the datagram is delivered within this call, not through a timer, which
        // keeps it ahead of the sends that come after it.
        if (d.delayMs) {
            QTimer::singleShot(d.delayMs, this, deliver);
        } else {
            deliver();
        }
    }

    RelayServer server_;
    FaultSettings faults_;
    FaultInjector injector_;
    // Not owned and null when there is no log; the file must outlive this object, which main
    // ensures by declaring it first.
    QFile* log_;
    QUdpSocket socket_;
    QTimer expiry_;
    QElapsedTimer clock_;
    // Address text to the datagrams held back for it, in the order they are to be sent.
    QHash<QString, QList<QByteArray>> held_;
    std::unique_ptr<RoomCheck> check_;
};

// False for text that is not a number or lies outside 0 to 1; NaN fails too, as both comparisons
// are then false. rate is overwritten even on failure.
bool ReadRate(const QString& text, double& rate) {
    bool ok = false;
    rate = text.toDouble(&ok);
    return ok && rate >= 0 && rate <= 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("relay"));
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("The game relay for tests and LAN games."));
    p.addHelpOption();
    const QCommandLineOption addressOpt("address", "Address to listen on (default 127.0.0.1; 0.0.0.0 for a LAN).",
                                        "address", "127.0.0.1");
    const QCommandLineOption portOpt("port", "UDP port (default 3028, 0: chosen).", "port", "3028");
    const QCommandLineOption silenceOpt("silence", "Seconds after which a silent program is forgotten (default 60).",
                                        "seconds", "60");
    const QCommandLineOption logOpt("log", "Write the relay's events to this file.", "file");
    const QCommandLineOption dropOpt("drop", "Rate of datagrams dropped.", "rate", "0");
    const QCommandLineOption dupOpt("duplicate", "Rate of datagrams sent twice.", "rate", "0");
    const QCommandLineOption reorderOpt("reorder", "Rate of datagrams held back behind the next.", "rate", "0");
    const QCommandLineOption delayOpt("delay", "Rate of datagrams delayed.", "rate", "0");
    const QCommandLineOption rangeOpt("delay-range", "Delay range in milliseconds (default 50-500).", "min-max", "50-500");
    const QCommandLineOption seedOpt("seed", "Seed of the faults (default: a random one, logged).", "n");
    const QCommandLineOption checkOpt("check",
                                      "The servers' player check service: sign-ons and watchers are taken only "
                                      "when the room vouches for them (a LAN host sets this).",
                                      "address:port");
    p.addOptions({addressOpt, portOpt, silenceOpt, logOpt, dropOpt, dupOpt, reorderOpt, delayOpt, rangeOpt, seedOpt, checkOpt});
    // Handles --help and unknown options itself and ends the program there.
    p.process(app);

    auto fail = [](const QString& why) {
        std::fprintf(stderr, "relay: %s\n", qPrintable(why));
        return 1;
    };
    QHostAddress address;
    if (!address.setAddress(p.value(addressOpt))) return fail(QStringLiteral("not an address: ") + p.value(addressOpt));
    bool ok = false;
    const uint port = p.value(portOpt).toUInt(&ok);
    // The range is checked before the cast to 16 bits further down, which would turn 65536 into 0,
    // the value for a port chosen by the system.
    if (!ok || port > 65535) return fail(QStringLiteral("not a port: ") + p.value(portOpt));
    // Fractions are allowed: 0.4 becomes 400 ms when the relay is built.
    const double silence = p.value(silenceOpt).toDouble(&ok);
    if (!ok || silence <= 0) return fail(QStringLiteral("not a time-out: ") + p.value(silenceOpt));

    FaultSettings faults;
    if (!ReadRate(p.value(dropOpt), faults.dropRate) || !ReadRate(p.value(dupOpt), faults.duplicateRate) ||
        !ReadRate(p.value(reorderOpt), faults.reorderRate) || !ReadRate(p.value(delayOpt), faults.delayRate)) {
        return fail(QStringLiteral("fault rates are numbers from 0 to 1"));
    }
    // A minus sign also splits, so "-5-10" gives three parts and is refused by the size test.
    const QStringList range = p.value(rangeOpt).split('-');
    bool okMax = false;
    if (range.size() == 2) {
        faults.delayMinMs = range[0].toInt(&ok);
        faults.delayMaxMs = range[1].toInt(&okMax);
    }
    if (range.size() != 2 || !ok || !okMax || faults.delayMinMs < 0 || faults.delayMaxMs < faults.delayMinMs) {
        return fail(QStringLiteral("the delay range is MIN-MAX in milliseconds: ") + p.value(rangeOpt));
    }
    // A given seed may use 64 bits.
    if (p.isSet(seedOpt)) {
        faults.seed = p.value(seedOpt).toULongLong(&ok);
        if (!ok) return fail(QStringLiteral("not a seed: ") + p.value(seedOpt));
    } else {
        faults.seed = std::random_device{}();
    }

    QHostAddress checkAddress;
    uint checkPort = 0;
    if (p.isSet(checkOpt)) {
        const QString v = p.value(checkOpt);
        // The last colon is the separator, because an IPv6 address has colons of its own. Without
        // any colon the position is -1 and the test below refuses the text.
        const qsizetype colon = v.lastIndexOf(QLatin1Char(':'));
        checkPort = v.mid(colon + 1).toUInt(&ok);
        if (colon <= 0 || !ok || checkPort == 0 || checkPort > 65535 || !checkAddress.setAddress(v.left(colon)))
            return fail(QStringLiteral("--check takes ADDRESS:PORT: ") + v);
    }

    QFile log;
    if (p.isSet(logOpt)) {
        log.setFileName(p.value(logOpt));
        // Append keeps the lines of earlier runs.
        if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
            return fail(QStringLiteral("cannot open the log %1: %2").arg(log.fileName(), log.errorString()));
        }
    }
    RelayProgram relay(static_cast<qint64>(silence * 1000), faults, log.isOpen() ? &log : nullptr, checkAddress,
                       static_cast<quint16>(checkPort));
    if (!relay.Listen(address, static_cast<quint16>(port))) {
        return fail(QStringLiteral("cannot listen on %1:%2: %3").arg(address.toString()).arg(port).arg(relay.Error()));
    }
    std::printf("relay listening on %s:%u\nready\n", qPrintable(address.toString()), relay.Port());
    // Output to a pipe is buffered, so without the flush a program waiting for "ready" would not
    // see it while the relay runs.
    std::fflush(stdout);
    return app.exec();
}

#pragma once
// What the relay asks the servers' player check service before it trusts a
// datagram (when started with --check ADDRESS:PORT):
// - "ID^" for a user id above 0 is taken only when that user is signed in
//   to the room from the sender's host;
// - "WATCH^" only when the room runs that game between the two users named.
// Such a datagram waits for the answer; a "NO", or no answer within
// kAnswerMs, refuses it (one log line with the reason). A host has at most
// kMostWaitingPerHost datagrams waiting; more are refused at once.
// The question and its answer are UTF-8 text; each question carries a
// random token the answer must repeat, and answers are taken only from the
// check service's address and port.
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QTimer>
#include <QUdpSocket>
#include <functional>

#include "refusal_log.h"
#include "relay_server.h"

class RoomCheck : public QObject {
public:
    static constexpr qint64 kAnswerMs = 3000;
    static constexpr int kMostWaitingPerHost = 16;

    // deliver takes a datagram's text once the room vouched for it; log
    // gets the refusals.
    RoomCheck(const QHostAddress& service, quint16 port, std::function<void(const RelayAddress&, const QString&)> deliver,
              std::function<void(const QString&)> log);

    // True when text must wait for the room (it is then held or refused);
    // false when the relay may take it at once.
    bool Holds(const RelayAddress& from, const QString& text);

private:
    struct Waiting {
        RelayAddress from;
        QString text;
        QString what;  // the refusal's wording
        qint64 asked = 0;
    };

    void ReadAnswers();
    void Expire();
    void Forget(const QString& token);

    QHostAddress service_;
    quint16 port_;
    std::function<void(const RelayAddress&, const QString&)> deliver_;
    std::function<void(const QString&)> log_;
    RefusalLog refusals_{log_};
    QUdpSocket socket_;
    QTimer expiry_;
    QElapsedTimer clock_;
    QHash<QString, Waiting> waiting_;    // token -> the datagram
    QHash<QString, int> perHost_;        // host -> datagrams waiting
};

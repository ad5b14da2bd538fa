#pragma once
// The HTTP transfer control: fetches one address as bytes, or as text read
// as Windows-1252, and holds the calling thread until the answer or the
// time-out. Nothing else of the program runs meanwhile (no timer, socket or
// window event): the request runs on a thread of the control's own, and the
// caller only hears the control's state changes, delivered in its own thread
// while it waits. Only an answer with status 200 is a result; anything else
// (no answer in time, a refused connection, another status) throws a
// ProgramError. Plain http is allowed: hosts on a LAN have no certificate.
#include <QByteArray>
#include <QObject>
#include <QString>

class QThread;

namespace platform {

// The states the control reports (the numbers its callers have always seen).
enum InetState : int {
    icRequesting = 5,
    icReceivingResponse = 7,
    icError = 11,
    icResponseCompleted = 12,
};

class Inet : public QObject {
    Q_OBJECT
public:
    explicit Inet(QObject* parent = nullptr);
    ~Inet() override;

    // Seconds the whole of one fetch may take, from the request to the last
    // byte, on the program's clock.
    int RequestTimeout = 60;
    // Answers longer than this fail (0: no bound).
    qint64 MaxBytes = 0;

    QByteArray OpenURLBytes(const QString& url);
    QString OpenURL(const QString& url);

signals:
    // Raised in the caller's thread for every state of a fetch.
    void StateChanged(int state);

private:
    QThread* thread_ = nullptr;
    QObject* worker_ = nullptr;
};

}  // namespace platform

#pragma once
// One HTTP request as the program makes it, on QNetworkAccessManager: the
// address as written (nothing normalised), GET or POST with the caller's
// body bytes and header lines, a time-out bounding the whole fetch, a bound
// on the answer's size, redirects not followed (the caller decides each hop).
// The embedded browser's navigations and pictures and the HTTP transfer
// control both run their requests through here.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QTimer;

namespace platform {

struct HttpRequest {
    QString url;           // http or https, as written
    QByteArray postData;   // empty: GET, else POST with these bytes
    QString headers;       // extra "Name: value" lines, CR LF (or LF) between them
    qint64 maxBytes = 0;   // answers longer than this fail (0: no bound)
    int timeoutMs = 10000; // the whole fetch, from the request to the last byte
};

enum class HttpFailure {
    None,        // an answer came (any status)
    Refused,     // nobody listens on that port
    UnknownHost, // the host name has no address
    TimedOut,    // no whole answer within the time-out
    TooLarge,    // the answer is longer than maxBytes
    Scheme,      // not an http or https address
    Other        // anything else the network reports
};

struct HttpAnswer {
    HttpFailure failure = HttpFailure::None;
    int status = 0;          // the HTTP status when an answer came
    QByteArray body;
    QByteArray location;     // a redirect's Location header, as sent
    QByteArray contentType;
    QString errorText;       // a description of the failure
};

// The request Qt sends for r (address, method's headers, the caller's lines).
QNetworkRequest MakeNetworkRequest(const HttpRequest& r);

// One request in flight. done runs exactly once, from the event loop of the
// manager's thread, unless Abort is called first. The object may be deleted
// inside done.
class HttpFetch : public QObject {
    Q_OBJECT
public:
    HttpFetch(QNetworkAccessManager& manager, const HttpRequest& request,
              std::function<void(const HttpAnswer&)> done, QObject* parent = nullptr);
    ~HttpFetch() override;
    // Ends the request; done is not called.
    void Abort();
    // Called, before done, as the answer's headers and then each part of
    // its body arrive (from the same thread as done).
    std::function<void()> progress;

private:
    void Finish(HttpAnswer answer);
    // True when the fetch has ended (now or before): the object may be gone.
    bool CheckSize(qint64 received);

    QNetworkReply* reply_ = nullptr;
    QTimer* timer_ = nullptr;
    qint64 maxBytes_ = 0;
    std::function<void(const HttpAnswer&)> done_;
    bool finished_ = false;
};

}  // namespace platform

/*
 * Runs an HTTP GET or POST and boils its outcome down to one HttpAnswer. The constructor starts
 * the request and a timer; the time-out, the size checks and the reply's finished signal then
 * compete, and whichever calls Finish first supplies the answer. finished_ shuts out the later
 * ones, and Abort does the clean-up for Finish, the destructor and the caller alike.
 */
#include "platform/net/http_request.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace platform {

QNetworkRequest MakeNetworkRequest(const HttpRequest& r) {
    QNetworkRequest request(QUrl(r.url, QUrl::TolerantMode));
    // Qt would otherwise be free to follow redirects itself; this way a 302 comes back as an
    // ordinary answer with its location filled in.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setHeader(QNetworkRequest::UserAgentHeader, QCoreApplication::applicationName());
    for (QString line : r.headers.split(QLatin1Char('\n'))) {
        // Splitting at LF leaves the CR of a CR LF pair on the line, and trimming removes it.
        line = line.trimmed();
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        // Skips lines with no colon and lines that begin with one, as neither has a name. Only the
        // first colon divides, so "X: a:b" gives the value "a:b".
        if (colon <= 0) continue;
        const QByteArray name = line.left(colon).trimmed().toLatin1();
        bool plain = true;
        // Accepts 0x21 to 0x7E. Latin-1 bytes from 0x80 up fail whether char is signed (negative)
        // or unsigned (too large).
        for (const char c : name) plain = plain && c > 0x20 && c < 0x7F;
        if (!plain) continue;
        request.setRawHeader(name, line.mid(colon + 1).trimmed().toLatin1());
    }
    return request;
}

HttpFetch::HttpFetch(QNetworkAccessManager& manager, const HttpRequest& request,
                     std::function<void(const HttpAnswer&)> done, QObject* parent)
    : QObject(parent), maxBytes_(request.maxBytes), done_(std::move(done)) {
    const QUrl url(request.url, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        // Reported from the event loop, like every other answer.
        QTimer::singleShot(0, this, [this] {
            HttpAnswer a;
            a.failure = HttpFailure::Scheme;
            a.errorText = QStringLiteral("Not an http or https address");
            Finish(a);
        });
        return;
    }
    const QNetworkRequest r = MakeNetworkRequest(request);
    reply_ = request.postData.isEmpty() ? manager.get(r) : manager.post(r, request.postData);
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] {
        HttpAnswer a;
        a.failure = HttpFailure::TimedOut;
        a.errorText = QStringLiteral("The server did not answer in time");
        Finish(a);
    });
    // Started once and not restarted by progress, so a slow but steady download is cut off too.
    timer_->start(request.timeoutMs);
    connect(reply_, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
        // A declared length over the bound ends the fetch before the body is downloaded. After a
        // true result the object may have been deleted inside done, so no member may be touched.
        if (length.isValid() && CheckSize(length.toLongLong())) return;
        if (progress) progress();
    });
    connect(reply_, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        if (!CheckSize(received) && progress) progress();
    });
    connect(reply_, &QNetworkReply::finished, this, [this] {
        if (finished_) return;
        HttpAnswer a;
        const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // The status is tested before error(), because Qt also reports an error for statuses such
        // as 404, which count as answers here.
        if (status.isValid() && status.toInt() > 0) {
            a.status = status.toInt();
            a.body = reply_->readAll();
            a.location = reply_->rawHeader("Location");
            a.contentType = reply_->rawHeader("Content-Type");
            // Checks the bytes actually read, and replaces the whole answer so that no status or
            // partial body goes out with the failure.
            if (maxBytes_ > 0 && a.body.size() > maxBytes_) {
                a = HttpAnswer{};
                a.failure = HttpFailure::TooLarge;
                a.errorText = QStringLiteral("The answer is too large");
            }
        } else {
            switch (reply_->error()) {
            case QNetworkReply::ConnectionRefusedError: a.failure = HttpFailure::Refused; break;
            case QNetworkReply::HostNotFoundError: a.failure = HttpFailure::UnknownHost; break;
            case QNetworkReply::TimeoutError: a.failure = HttpFailure::TimedOut; break;
            case QNetworkReply::ProtocolUnknownError: a.failure = HttpFailure::Scheme; break;
            default: a.failure = HttpFailure::Other; break;
            }
            a.errorText = reply_->errorString();
        }
        Finish(a);
    });
}

HttpFetch::~HttpFetch() { Abort(); }

bool HttpFetch::CheckSize(qint64 received) {
    if (finished_) return true;
    if (maxBytes_ <= 0 || received <= maxBytes_) return false;
    HttpAnswer a;
    a.failure = HttpFailure::TooLarge;
    a.errorText = QStringLiteral("The answer is too large");
    Finish(a);
    return true;
}

void HttpFetch::Abort() {
    // Set before the reply is touched, so anything that still calls Finish finds the fetch ended.
    finished_ = true;
    if (timer_) timer_->stop();
    if (reply_) {
        QNetworkReply* r = reply_;
        reply_ = nullptr;
        // QNetworkReply::abort emits finished, so the connections to this object are cut first.
        // deleteLater is needed because this may be running inside one of the reply's own signals.
        r->disconnect(this);
        r->abort();
        r->deleteLater();
    }
}

void HttpFetch::Finish(HttpAnswer answer) {
    if (finished_) return;
    // done is moved to a local because the callback may delete this object, which would destroy
    // done_ while it runs. Calling it has to stay the last step.
    auto done = std::move(done_);
    Abort();
    if (done) done(answer);
}

}  // namespace platform

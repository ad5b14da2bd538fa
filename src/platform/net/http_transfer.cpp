/*
 * A fetch is queued to a worker object living in a second thread, while the calling thread loops
 * on a condition variable until the answer or the time-out. Results travel through an Exchange, a
 * mutex-guarded record of pending state numbers and the final answer. It is held by shared
 * pointers, so a fetch that reports after the caller has given up still writes to live memory. The
 * caller drains the states, emits them in its own thread, then turns the answer into a body or a
 * thrown error.
 */
#include "platform/net/http_transfer.h"

#include <QNetworkAccessManager>
#include <QThread>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include "platform/net/http_request.h"
#include "platform/system/ansi.h"
#include "platform/system/clock.h"
#include "platform/system/program_error.h"

namespace platform {

namespace {

// What the request's thread tells the waiting caller.
struct Exchange {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<int> states;
    bool done = false;
    HttpAnswer answer;

    void Post(int state) {
        std::lock_guard lock(mutex);
        states.push_back(state);
        changed.notify_one();
    }
    void Finish(const HttpAnswer& a) {
        std::lock_guard lock(mutex);
        answer = a;
        done = true;
        changed.notify_one();
    }
};

// Lives in the control's thread and owns its network access.
class Worker : public QObject {
public:
    // Made on first use, by the lambda queued to the worker, so that it is created in the thread
    // that uses it. Later fetches share it.
    QNetworkAccessManager* Manager() {
        if (!manager_) manager_ = new QNetworkAccessManager(this);
        return manager_;
    }

private:
    QNetworkAccessManager* manager_ = nullptr;
};

// The time-out is kept on the program's clock, read by the waiting caller at
// least this often. The request's own limit, this much longer in real time,
// ends it when that clock stands still (a test's fixed clock).
constexpr int kPollMs = 20;
constexpr int kGraceMs = 2000;

}  // namespace

Inet::Inet(QObject* parent) : QObject(parent) {
    thread_ = new QThread;
    worker_ = new Worker;
    worker_->moveToThread(thread_);
    // The worker is destroyed in its own thread: deferred deletes requested as a thread finishes
    // are still carried out. The manager goes with it as its child.
    connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_->start();
}

Inet::~Inet() {
    thread_->quit();
    // Destroying a QThread that is still running aborts the program, so its event loop must have
    // ended before the delete.
    thread_->wait();
    delete thread_;
}

QByteArray Inet::OpenURLBytes(const QString& url) {
    HttpRequest request;
    request.url = url;
    // A limit of 0 or less counts as 1 second. With RequestTimeout 60 the caller gives up after 60
    // seconds of the program's clock, and the request's own limit is 62000 ms.
    const int timeoutSeconds = std::max(1, RequestTimeout);
    request.timeoutMs = timeoutSeconds * 1000 + kGraceMs;
    request.maxBytes = MaxBytes;
    auto exchange = std::make_shared<Exchange>();
    auto* worker = static_cast<Worker*>(worker_);
    // The fetch belongs to the control's thread; only the exchange is shared.
    auto fetch = std::make_shared<HttpFetch*>(nullptr);
    QMetaObject::invokeMethod(worker, [worker, request, exchange, fetch] {
        auto* f = new HttpFetch(*worker->Manager(), request, [exchange, fetch](const HttpAnswer& a) {
            exchange->Finish(a);
            if (*fetch) (*fetch)->deleteLater();
            *fetch = nullptr;
        }, worker);
        *fetch = f;
        f->progress = [exchange] { exchange->Post(icReceivingResponse); };
        exchange->Post(icRequesting);
    });

    Clock& clock = TheClock();
    const double started = clock.MonotonicSeconds();
    HttpAnswer answer;
    bool ended = false;
    for (;;) {
        std::deque<int> states;
        {
            std::unique_lock lock(exchange->mutex);
            exchange->changed.wait_for(lock, std::chrono::milliseconds(kPollMs),
                                       [&] { return exchange->done || !exchange->states.empty(); });
            // Taken under the same lock as done, so states posted before Finish are still emitted
            // before the loop ends. Emitting waits until the lock is released; otherwise a slow
            // slot would hold up the worker's Post.
            states.swap(exchange->states);
            if (exchange->done) {
                answer = exchange->answer;
                ended = true;
            }
        }
        for (const int s : states) emit StateChanged(s);
        if (ended) break;
        if (clock.MonotonicSeconds() - started >= timeoutSeconds) {
            // Queued, because the fetch object must be deleted in the thread it lives in. If the
            // answer arrived meanwhile, the pointer is already null and nothing happens.
            QMetaObject::invokeMethod(worker, [fetch] {
                if (*fetch) (*fetch)->deleteLater();
                *fetch = nullptr;
            });
            answer.failure = HttpFailure::TimedOut;
            break;
        }
    }

    if (answer.failure == HttpFailure::None && answer.status == 200) {
        emit StateChanged(icResponseCompleted);
        return answer.body;
    }
    emit StateChanged(icError);
    if (answer.failure == HttpFailure::TimedOut) RaiseError(QStringLiteral("Request timed out"), 35761);
    if (answer.failure == HttpFailure::None)
        RaiseError(QStringLiteral("The server answered with status %1").arg(answer.status), 35764);
    RaiseError(answer.errorText.isEmpty() ? QStringLiteral("The address could not be fetched") : answer.errorText,
               35764);
}

QString Inet::OpenURL(const QString& url) { return FromAnsi(OpenURLBytes(url)); }

}  // namespace platform

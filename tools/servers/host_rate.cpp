/*
 * Keeps the times of each host's counted calls, oldest first, so Allow can drop those over a
 * minute old and compare the rest with the limit.
 */
#include "host_rate.h"

namespace {

constexpr qint64 kMinuteMs = 60 * 1000;
constexpr qsizetype kMostHosts = 65536;

// An IPv4 address and its IPv4-mapped IPv6 form give one key, so they share a limit.
QString HostKey(const QHostAddress& host) {
    bool v4 = false;
    const quint32 a4 = host.toIPv4Address(&v4);
    return v4 ? QHostAddress(a4).toString() : host.toString();
}

}  // namespace

HostRate::HostRate(int perMinute) : perMinute_(perMinute) { clock_.start(); }

bool HostRate::Allow(const QHostAddress& host) {
    const qint64 now = clock_.elapsed();
    // A sweep costs a full pass, so it waits until the table is large.
    if (times_.size() >= kMostHosts) {
        for (auto it = times_.begin(); it != times_.end();)
            it = it->isEmpty() || now - it->back() > kMinuteMs ? times_.erase(it) : std::next(it);
    }
    QList<qint64>& t = times_[HostKey(host)];
    while (!t.isEmpty() && now - t.front() > kMinuteMs) t.removeFirst();
    if (t.size() >= perMinute_) return false;
    t.append(now);
    return true;
}

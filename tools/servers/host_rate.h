#pragma once
// How often each host may do one thing (make an account, take a game id):
// at most a number of times within a minute, counted on the program's clock.
#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QList>

class HostRate {
public:
    explicit HostRate(int perMinute);
    // Counts one more for host; false (and nothing counted) past the limit.
    bool Allow(const QHostAddress& host);

private:
    int perMinute_;
    QElapsedTimer clock_;
    QHash<QString, QList<qint64>> times_;  // host -> when, within the last minute
};

#pragma once
// The relay's refusals: each is written once with its reason and the first
// datagram's text; the same refusal again from the same host is only counted
// (the count written at the 10th, 100th, 1000th, ... repeat), so a flood of
// refused datagrams cannot fill the log.
#include <QHash>
#include <QString>
#include <functional>

#include "relay_address.h"

class RefusalLog {
public:
    explicit RefusalLog(std::function<void(const QString&)> log) : log_(std::move(log)) {}
    // A datagram from from refused for reason, written after the sender with
    // its own opening (" (not signed on)", ", a sign-on of user 6: ...").
    void Refused(const RelayAddress& from, const QString& reason, const QString& text = QString());

private:
    std::function<void(const QString&)> log_;
    QHash<QString, qint64> counts_;  // host and reason -> refusals so far
};

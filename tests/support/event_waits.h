#pragma once
// Waits of the tests that always end: pending events run until a condition
// holds or a time-out passes; and the run's log lines.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <functional>

#include "foundation/log.h"

// The ceiling of a wait for something that must come: reached only when it
// never does, so it is generous (a loaded machine is slow, never wrong).
constexpr int kMustComeMs = 30000;

// Lets events run until done() or ms of real time pass; false on time-out.
inline bool Until(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The texts of the run's log lines (without their time stamps).
inline QStringList RunLogLines() {
    QFile f(CurrentLogFileName());
    QStringList lines;
    if (!f.open(QIODevice::ReadOnly)) return lines;
    for (const QString& line : QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"))) {
        if (!line.isEmpty()) lines.push_back(line.section(QLatin1Char(' '), 1));
    }
    return lines;
}

/*
 * Measures start-up with one timer that starts on first use and remembers the last reading, so a
 * logged gap runs from the previous logged phase, or from zero.
 */
#include "foundation/startup_phases.h"

#include <QElapsedTimer>
#include <QString>

#include "foundation/log.h"

namespace {

QElapsedTimer& PhaseClock() {
    static QElapsedTimer clock;
    if (!clock.isValid()) clock.start();
    return clock;
}

qint64 g_lastPhase = 0;

}  // namespace

void StartPhaseClock() { PhaseClock(); }

void LogStartupPhase(const char* phase) {
    const qint64 now = PhaseClock().elapsed();
    WriteLog(QStringLiteral("Start-up: %1 at %2 ms (+%3 ms)").arg(QLatin1String(phase)).arg(now).arg(now - g_lastPhase));
    g_lastPhase = now;
}

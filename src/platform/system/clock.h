#pragma once
// The program's single clock: a monotonic counter for pacing and timing, the
// time of day for logs and seeds, and sleeping. Tests replace it with a
// fixed clock (SetClock) so that times and stamps are known.
#include <QDateTime>
#include <cstdint>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds from an arbitrary fixed start, never going back.
    virtual double MonotonicSeconds() = 0;
    // Counter ticks and their frequency per second (the performance counter).
    virtual int64_t Counter() = 0;
    virtual int64_t CounterFrequency() = 0;
    // The local date and time.
    virtual QDateTime Now() = 0;
    virtual void SleepMs(int ms) = 0;
};

// The clock in use: the system's unless a test installed another.
Clock& TheClock();
// Installs a clock (nullptr restores the system's). The caller keeps ownership.
void SetClock(Clock* clock);

// A clock that stands still until moved, for tests.
class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime now = QDateTime(QDate(2026, 12, 13), QTime(14, 5, 0)))
        : now_(std::move(now)) {}
    double MonotonicSeconds() override { return seconds_; }
    int64_t Counter() override { return static_cast<int64_t>(seconds_ * 1e7); }
    int64_t CounterFrequency() override { return 10000000; }
    QDateTime Now() override { return now_; }
    void SleepMs(int ms) override { Advance(ms / 1000.0); }

    void SetNow(const QDateTime& now) { now_ = now; }
    void Advance(double seconds) {
        seconds_ += seconds;
        now_ = now_.addMSecs(static_cast<qint64>(seconds * 1000.0));
    }

private:
    QDateTime now_;
    double seconds_ = 1000.0;
};

}  // namespace platform

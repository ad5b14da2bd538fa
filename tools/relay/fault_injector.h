#pragma once
// Faults on the datagrams the relay passes on, for tests of the game link. Each
// datagram draws, in this order and from one generator seeded by the seed:
// drop (it is not sent), duplicate (it is sent twice), reorder (it is held
// back and sent after the next datagram to the same address, or after
// kReorderHoldMs when none follows) and delay (it is sent after a wait drawn
// from the range). So the same seed and the same datagrams give the same
// faults. Every fault is counted.
#include <QString>
#include <random>

struct FaultSettings {
    double dropRate = 0;
    double duplicateRate = 0;
    double reorderRate = 0;
    double delayRate = 0;
    int delayMinMs = 50;
    int delayMaxMs = 500;
    quint64 seed = 1;
    bool Any() const { return dropRate > 0 || duplicateRate > 0 || reorderRate > 0 || delayRate > 0; }
};

struct FaultDecision {
    bool drop = false;
    bool duplicate = false;
    bool reorder = false;
    int delayMs = 0;  // 0: at once
};

struct FaultCounts {
    qint64 sent = 0, dropped = 0, duplicated = 0, reordered = 0, delayed = 0;
    QString Text() const;
};

class FaultInjector {
public:
    static constexpr int kReorderHoldMs = 300;

    explicit FaultInjector(const FaultSettings& s) : s_(s), rng_(s.seed) {}
    FaultDecision Next();
    const FaultCounts& Counts() const { return counts_; }

private:
    bool Draw(double rate);

    FaultSettings s_;
    std::mt19937_64 rng_;
    FaultCounts counts_;
};

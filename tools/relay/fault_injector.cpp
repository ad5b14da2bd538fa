#include "fault_injector.h"

QString FaultCounts::Text() const {
    return QStringLiteral("sent %1, dropped %2, duplicated %3, reordered %4, delayed %5")
        .arg(sent).arg(dropped).arg(duplicated).arg(reordered).arg(delayed);
}

bool FaultInjector::Draw(double rate) {
    // One draw per fault kind and datagram, whatever the rate, so that
    // changing one rate does not shift the others' decisions.
    const double u = std::uniform_real_distribution<double>(0.0, 1.0)(rng_);
    return u < rate;
}

FaultDecision FaultInjector::Next() {
    FaultDecision d;
    ++counts_.sent;
    d.drop = Draw(s_.dropRate);
    d.duplicate = Draw(s_.duplicateRate);
    d.reorder = Draw(s_.reorderRate);
    const bool delay = Draw(s_.delayRate);
    const int wait = std::uniform_int_distribution<int>(s_.delayMinMs, std::max(s_.delayMinMs, s_.delayMaxMs))(rng_);
    if (d.drop) {
        ++counts_.dropped;
        d.duplicate = d.reorder = false;
        return d;
    }
    if (d.duplicate) ++counts_.duplicated;
    if (d.reorder) ++counts_.reordered;
    if (delay) {
        d.delayMs = std::max(1, wait);
        ++counts_.delayed;
    }
    return d;
}

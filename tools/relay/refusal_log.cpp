/*
 * Counts refusals under a key of host and reason without the port, so a sender that changes ports
 * stays one kind.
 */
#include "refusal_log.h"

namespace {

// Kinds of refusal remembered at most; past that the counts start again.
constexpr qsizetype kMostKinds = 10000;

}  // namespace

void RefusalLog::Refused(const RelayAddress& from, const QString& reason, const QString& text) {
    const QString kind = from.host.toString() + QLatin1Char(' ') + reason;
    // Only a new kind can trigger the clearing, which bounds the memory.
    if (counts_.size() >= kMostKinds && !counts_.contains(kind)) counts_.clear();
    const qint64 n = ++counts_[kind];
    if (n == 1) {
        log_(QStringLiteral("refused from %1%2%3").arg(from.Text(), reason, text.isEmpty() ? QString() : QStringLiteral(": ") + text.left(80)));
        return;
    }
    // Finds powers of ten: 100 is logged, 150 is not.
    for (qint64 p = 10; p <= n; p *= 10)
        if (n == p) log_(QStringLiteral("refused from %1%2 (%3 times)").arg(from.host.toString(), reason).arg(n));
}

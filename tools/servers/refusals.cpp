/*
 * Keeps a count in memory for each distinct refusal line and prints the line when its count
 * reaches a power of ten, starting at 1.
 */
#include "refusals.h"

#include <QHash>
#include <cstdio>

namespace {

constexpr qsizetype kMostKinds = 10000;

}  // namespace

void Refused(const QString& service, const QString& what, const QHostAddress& from, const QString& reason) {
    static QHash<QString, qint64> counts;
    const QString line = service + QStringLiteral(": refused ") + what + QStringLiteral(" from ") + from.toString() +
                         QStringLiteral(": ") + reason;
    // A new line arriving at a full table empties it, which bounds memory; earlier refusals then
    // count from 1 again.
    if (counts.size() >= kMostKinds && !counts.contains(line)) counts.clear();
    const qint64 n = ++counts[line];
    bool power = n == 1;
    for (qint64 p = 10; p <= n && !power; p *= 10) power = n == p;
    if (!power) return;
    if (n == 1) std::fprintf(stderr, "%s\n", qPrintable(line));
    else std::fprintf(stderr, "%s (%lld times)\n", qPrintable(line), static_cast<long long>(n));
    std::fflush(stderr);
}

/*
 * Turns the recorded report lines into win and loss counts: ReadResults hands each non-empty line
 * to ResultTally::Add, which splits it with ReportFields and counts it once.
 */
#include "results_file.h"

#include <QFile>

QStringList ReportFields(QString text) {
    if (text.endsWith(QLatin1Char(']'))) text.chop(1);
    // mid(1) drops the word, so f[0] in Add is the first field after it; a text without "^" gives
    // an empty list, which Add turns down.
    return text.split(QLatin1Char('^')).mid(1);
}

bool ResultTally::Add(const QString& line) {
    const QStringList f = ReportFields(line);
    if (f.size() != kReportFields || recorded.contains(line)) return false;
    recorded.insert(line);
    ++wins[f[0].trimmed().toLongLong()];
    ++losses[f[1].trimmed().toLongLong()];
    return true;
}

ResultTally ReadResults(const QString& folder) {
    ResultTally tally;
    QFile f(ResultsFile(folder));
    if (f.open(QIODevice::ReadOnly)) {
        for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            tally.Add(line);
    }
    return tally;
}

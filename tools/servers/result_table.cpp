#include "result_table.h"

#include <QFile>

ResultTable ResultTable::Load(const QString& file) {
    ResultTable table;
    QFile f(file);
    if (f.open(QIODevice::ReadOnly)) {
        for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            table.Take(line);
    }
    return table;
}

QStringList ResultTable::Fields(QString line) {
    if (line.endsWith(QLatin1Char(']'))) line.chop(1);
    return line.split(QLatin1Char('^')).mid(1);
}

bool ResultTable::Take(const QString& line) {
    const QStringList f = Fields(line);
    if (f.size() != kReportFields || lines_.contains(line)) return false;
    lines_.insert(line);
    ++wins_[f[0].trimmed().toLongLong()];
    ++losses_[f[1].trimmed().toLongLong()];
    return true;
}

std::optional<ResultTable::Rank> ResultTable::RankOf(int64_t id) const {
    if (!wins_.contains(id) && !losses_.contains(id)) return std::nullopt;
    const int points = Points(id);
    QSet<int64_t> players;
    for (auto it = wins_.keyBegin(); it != wins_.keyEnd(); ++it) players.insert(*it);
    for (auto it = losses_.keyBegin(); it != losses_.keyEnd(); ++it) players.insert(*it);
    int above = 0;
    for (int64_t other : players) above += Points(other) > points ? 1 : 0;
    return Rank{above + 1, points};
}

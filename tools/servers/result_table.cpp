/*
 * Rebuilds the standings by replaying result lines: Load feeds each one to Take, which updates the
 * counts and points that RankOf later compares. Each stake depends on the points reached so far,
 * so replaying the same lines in another order can give other totals.
 */
#include "result_table.h"

#include <QFile>
#include <algorithm>

namespace {

// Field 12 of a result line: "1" when the game was played for points.
constexpr int kForPointsField = 11;

}  // namespace

int ResultTable::WouldWin(int strength, int opponentStrength) {
    // The division drops the fraction, so a gap below 20 leaves the quote at 15; 1000 against 1200
    // gives 15 + 10 = 25.
    return std::clamp(15 + (opponentStrength - strength) / 20, 1, 40);
}

int ResultTable::WouldLose(int strength, int opponentStrength) {
    return std::max(0, 30 - WouldWin(strength, opponentStrength));
}

int ResultTable::ComputerStrength(int level) { return 700 + 100 * std::clamp(level, 1, 5); }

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
    // Repeats are recognised by the exact whole line, before any count changes.
    if (f.size() != kReportFields || lines_.contains(line)) return false;
    lines_.insert(line);
    const int64_t winner = f[0].trimmed().toLongLong(), loser = f[1].trimmed().toLongLong();
    ++wins_[winner];
    ++losses_[loser];
    if (f[kForPointsField].trimmed() == QLatin1String("1")) {
        // Both strengths are read before either total is written. A winner at 1000 beating a loser
        // at 1200 gains 25, and the loser pays 30 - 5 = 25.
        const int ws = Strength(winner), ls = Strength(loser);
        const int gain = WouldWin(ws, ls), loss = WouldLose(ls, ws);
        points_[winner] = Points(winner) + gain;
        points_[loser] = Points(loser) - loss;
    }
    return true;
}

std::optional<ResultTable::Rank> ResultTable::RankOf(int64_t id) const {
    if (!wins_.contains(id) && !losses_.contains(id)) return std::nullopt;
    const int points = Points(id);
    QSet<int64_t> players;
    for (auto it = wins_.keyBegin(); it != wins_.keyEnd(); ++it) players.insert(*it);
    for (auto it = losses_.keyBegin(); it != losses_.keyEnd(); ++it) players.insert(*it);
    int above = 0;
    // Only strictly higher totals count, so 1050, 1020, 1020, 990 rank 1, 2, 2, 4.
    for (int64_t other : players) above += Points(other) > points ? 1 : 0;
    return Rank{above + 1, points};
}

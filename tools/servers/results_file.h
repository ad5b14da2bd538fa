#pragma once
// The recorded results, results.txt in the servers' data folder: one
// "REPORTWIN^" line per game as the game sent it (17 fields after the word,
// the winner's id first and the loser's second), each recorded once. A
// player's rating is 1000 plus 20 for each recorded win and minus 20 for
// each recorded loss.
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

inline constexpr int kReportFields = 17;

// The fields after the word, without the closing "]".
QStringList ReportFields(QString text);

struct ResultTally {
    QMap<qint64, int> wins, losses;
    QSet<QString> recorded;

    // Counts a report line once; false when it is no report or already counted.
    bool Add(const QString& line);
    int Rating(qint64 id) const { return 1000 + 20 * (wins.value(id) - losses.value(id)); }
};

// The tally of results.txt in folder (ends in "/"); empty when there is none.
ResultTally ReadResults(const QString& folder);
inline QString ResultsFile(const QString& folder) { return folder + QStringLiteral("results.txt"); }

#pragma once
// The recorded results (results.txt in the servers' data folder: one
// "REPORTWIN^" line per game, as the game sent it) and what follows from
// them: each player's wins, losses, ranking points and rank. The result
// service records the lines; the news service tells each player its rank.
//
// A player's ranking points are 1000 plus 20 for each recorded win and minus
// 20 for each recorded loss. Rank 1 has the most points; players with equal
// points share a rank; only players with a recorded result have one.
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class ResultTable {
public:
    static constexpr int kReportFields = 17;

    // The table of the lines in file (none when it cannot be read).
    static ResultTable Load(const QString& file);

    // The fields after the word of a line, without its closing "]".
    static QStringList Fields(QString line);

    // Takes a result line; false when it does not have its 17 fields or was
    // taken before.
    bool Take(const QString& line);
    bool Contains(const QString& line) const { return lines_.contains(line); }

    int Points(int64_t id) const { return 1000 + 20 * (Wins(id) - Losses(id)); }
    int Wins(int64_t id) const { return wins_.value(id); }
    int Losses(int64_t id) const { return losses_.value(id); }
    struct Rank {
        int rank = 0;
        int points = 0;
    };
    // The player's rank and points; none without a recorded result.
    std::optional<Rank> RankOf(int64_t id) const;

private:
    QSet<QString> lines_;
    QMap<int64_t, int> wins_, losses_;
};

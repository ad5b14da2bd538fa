#pragma once
// The recorded results (results.txt in the servers' data folder: one
// "REPORTWIN^" line per game, as the game sent it) and what follows from
// them: each player's wins, losses, ranking points and rank. The result
// service records the lines; the news service tells each player its rank.
//
// Every player starts at 1000 ranking points. Only a game played for points
// (field 12 of its line is "1") moves them, and by the stake the result
// service quotes before the game (WouldWin): the winner gains what it was
// quoted to win against the loser, the loser pays what it was quoted to lose
// (30 less its own win quote, never below 0), both taken from the points as
// they stood before this result. The lines are taken in the order recorded.
// A computer (ids 1 to 5, its level) plays at a fixed strength of 700 plus
// 100 per level. Rank 1 has the most points; players with equal points share
// a rank; only players with a recorded result have one.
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

    static constexpr int kStartPoints = 1000;
    // What a player of the given strength is quoted to win against an
    // opponent of the other: 15 at equal strength, from 1 to 40.
    static int WouldWin(int strength, int opponentStrength);
    // What it is quoted to lose: 30 less the win quote, never below 0.
    static int WouldLose(int strength, int opponentStrength);
    static bool IsComputer(int64_t id) { return id >= 1 && id <= 5; }
    static int ComputerStrength(int level);

    int Points(int64_t id) const { return points_.value(id, kStartPoints); }
    // The strength a stake is quoted from: a computer's by its level (its id),
    // a player's ranking points.
    int Strength(int64_t id) const { return IsComputer(id) ? ComputerStrength(static_cast<int>(id)) : Points(id); }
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
    QMap<int64_t, int> wins_, losses_, points_;
};

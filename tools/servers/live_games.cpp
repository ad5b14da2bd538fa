/*
 * Keeps the running games in one list, oldest first, and makes the live-scores table and the score
 * updates from it. Paired ends the earlier games of both players before it appends the new one, so
 * a player is in one game at most. HeardNewScores stores a score for later calls of Page and also
 * sends it through Tell, for tables already shown.
 */
#include "live_games.h"

#include "room_board.h"

namespace {

// Players' ids go into the spectate links multiplied by this.
constexpr int32_t kIdFactor = 7;

// The id "g" and game id must match the one HeardNewScores puts into SCOREUPDATE.
QString Cell(const LiveGame& g) {
    return QStringLiteral("<TD id=\"g") + QString::number(g.gameId) + QStringLiteral("\">") + g.score + QStringLiteral("</TD>");
}

}  // namespace

int32_t LiveGames::Paired(int room, int32_t player1, const QString& name1, int32_t player2, const QString& name2) {
    EndedBy(player1);
    EndedBy(player2);
    int32_t id = next_;
    // Running ids are skipped, wrapping at the end: with next_ at 998 and games 998 and 999
    // running, the new game gets 1.
    for (int tried = 1; Find(id); ++tried) {
        if (tried >= kLastRoomGameId) {
            // Every id runs: the oldest game leaves the scores to the new one.
            id = games_.takeFirst().gameId;
            break;
        }
        id = id % kLastRoomGameId + 1;
    }
    next_ = id % kLastRoomGameId + 1;
    LiveGame g{room, id, player1, player2, name1, name2, QStringLiteral("0 - 0")};
    games_.append(g);
    return g.gameId;
}

bool LiveGames::Between(int32_t a, int32_t b) const {
    for (const LiveGame& g : games_)
        if ((g.player1 == a && g.player2 == b) || (g.player1 == b && g.player2 == a)) return true;
    return false;
}

// The pointer leads into games_, so don't keep it across Paired or EndedBy, which change the list.
const LiveGame* LiveGames::Find(int32_t gameId) const {
    for (const LiveGame& g : games_)
        if (g.gameId == gameId) return &g;
    return nullptr;
}

QList<int> LiveGames::EndedBy(int32_t player) {
    QList<int> rooms;
    // Runs backwards because removeAt moves the later games down one place.
    for (qsizetype i = games_.size() - 1; i >= 0; --i) {
        if (games_[i].player1 == player || games_[i].player2 == player) {
            if (!rooms.contains(games_[i].room)) rooms << games_[i].room;
            games_.removeAt(i);
        }
    }
    return rooms;
}

QList<int32_t> LiveGames::OpponentsOf(int32_t player) const {
    QList<int32_t> opponents;
    for (const LiveGame& g : games_) {
        if (g.player1 == player) opponents << g.player2;
        if (g.player2 == player) opponents << g.player1;
    }
    return opponents;
}

QString LiveGames::Page(int room) const {
    QString html = QStringLiteral("<TABLE class=\"scores\">");
    int shown = 0;
    for (const LiveGame& g : games_) {
        if (g.room != room) continue;
        ++shown;
        // Widened before multiplying, since seven times a large id overflows 32 bits.
        html += QStringLiteral("<TR><TD><A href=\"spectate!") + QString::number(static_cast<qint64>(g.player1) * kIdFactor) +
                QLatin1Char('!') + QString::number(static_cast<qint64>(g.player2) * kIdFactor) + QLatin1Char('!') +
                QString::number(g.gameId) + QStringLiteral("\">") + g.name1.toHtmlEscaped() + QStringLiteral(" v ") +
                g.name2.toHtmlEscaped() + QStringLiteral("</A></TD>") + Cell(g) + QStringLiteral("</TR>");
    }
    if (shown == 0) html += QStringLiteral("<TR><TD>No games in progress</TD></TR>");
    return FieldText(html + QStringLiteral("</TABLE>"));
}

bool LiveGames::HeardNewScores(const QStringList& f) {
    // A missing or unreadable field reads as 0.
    const int32_t a = f.value(2).trimmed().toInt(), b = f.value(3).trimmed().toInt();
    // The sender's player 1 is the sender unless it plays as player 2
    // (field 11); the room's pair may be in the other order.
    const int32_t first = f.value(11).trimmed() == QLatin1String("2") ? b : a;
    const int s1 = f.value(4).trimmed().toInt(), s2 = f.value(5).trimmed().toInt();
    for (LiveGame& g : games_) {
        if (!((g.player1 == a && g.player2 == b) || (g.player1 == b && g.player2 == a))) continue;
        // If 8 reports 3 and 1 against 6 as player 2, first is 6: the pair 6, 8 gets "3 - 1", the
        // pair 8, 6 gets "1 - 3".
        const bool same = g.player1 == first;
        g.score = QString::number(same ? s1 : s2) + QStringLiteral(" - ") + QString::number(same ? s2 : s1);
        // Without a Tell the score is still kept for Page.
        if (Tell) Tell(g.room, QStringLiteral("SCOREUPDATE^g") + QString::number(g.gameId) + QLatin1Char('^') + FieldText(g.score));
        return true;
    }
    return false;
}

LiveGames& RunningGames() {
    static LiveGames games;
    return games;
}

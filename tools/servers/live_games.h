#pragma once
// The games being played, as the room service's live scores show them: the
// room pairs two of its players (a challenge accepted) under a room game id,
// the result service reports their scores, and a game ends when one of its
// players leaves the room or shows a status other than Playing. One registry
// for the whole servers program, so the room and result services share it.
//
// The live-scores page's body: one row per game with a link
// "spectate!" id1 × 7 "!" id2 × 7 "!" game id round the players' names and a
// cell whose id is "g" and the game id, which SCOREUPDATE fills.
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// Room game ids run from 1 to kLastRoomGameId and start again, skipping the
// running games; the game service's own ids start above, so the states a
// room game's players upload for its watchers never meet an id it issued.
constexpr int32_t kLastRoomGameId = 999;

struct LiveGame {
    int room = 0;
    int32_t gameId = 0;
    int32_t player1 = 0, player2 = 0;
    QString name1, name2;
    QString score;
};

class LiveGames {
public:
    // A new game of room between two players; its id.
    int32_t Paired(int room, int32_t player1, const QString& name1, int32_t player2, const QString& name2);
    // A game between the two players runs.
    bool Between(int32_t a, int32_t b) const;
    // The running game of this id, if any.
    const LiveGame* Find(int32_t gameId) const;
    // Ends the games the player plays; the rooms that changed.
    QList<int> EndedBy(int32_t player);
    // The players the player plays a running game against.
    QList<int32_t> OpponentsOf(int32_t player) const;
    // LIVESCORES's field for a room.
    QString Page(int room) const;
    // The result service heard a pair's "NEWSCORES^" (field 1 the word, 2
    // the sender's id, 3 the opponent's, 4 and 5 the scores of the sender's
    // players 1 and 2, 11 the sender's own player number): their game's
    // score, in the order of the room's pair, goes to its room as
    // SCOREUPDATE through Tell; false when no game of theirs runs.
    bool HeardNewScores(const QStringList& f);

    // How the room service sends a message to a room's players.
    std::function<void(int room, const QString& message)> Tell;

private:
    QList<LiveGame> games_;
    int32_t next_ = 1;
};

LiveGames& RunningGames();

#pragma once
// The room service's challenges: it passes a challenge from one player to
// another of the same room and the answers back, only within a challenge
// that is pending.
//
//   CHALLENGE^to^type^level^points^handicap^noaid^reserved^table^number^stake
//       to a present player of the room (not the sender) who is free or
//       plays the sender (a new game between the two): that player
//       gets "CHALLENGEFROM^" from "^" name "^" country "^" language "^" type
//       "^" level "^" points "^" handicap "^" noaid "^" reserved "^" league
//       "^" table "^" number "^" stake, the league being the game's family
//       (1 snooker, 2 Pool, 3 9 Ball); anyone else: the sender gets
//       "CHALLENGEDECLINED^No reason^" to "^6". A newer challenge of the
//       same player replaces the one pending.
//   CHALLENGEDECLINED^reason^challenger^index from the challenged player:
//       to the challenger as "CHALLENGEDECLINED^" reason "^" decliner "^" index.
//   WITHDRAWCHALLENGE^^challenged from the challenger: to the challenged
//       player as "WITHDRAWCHALLENGE^^" challenged.
//   CHALLENGEACCEPTED^name^id^starts^coin^country^language^challenger^league^type
//       from the challenged player, the challenger present: a running game
//       (live_games.h); the challenger gets "CHALLENGEACCEPTED^" name "^" id
//       "^" starts "^" coin "^" country "^" language "^" coin flag (0/1) "^"
//       league "^" type "^" the room game id, the acceptor "GAMEID^" that id.
// A challenged player who leaves the room declines: the challenger gets
// "CHALLENGEDECLINED^" name " left the room^" id "^6"; a challenger who
// leaves withdraws: the challenged player gets "WITHDRAWCHALLENGE^^" their id.
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class QTcpSocket;

struct ChallengePlayer {
    QTcpSocket* connection = nullptr;  // nullptr: not signed in
    int room = 0;
    int status = 0;
    QString name, country, language;
};

class RoomChallenges {
public:
    // A signed-in player by id (connection nullptr when absent).
    std::function<ChallengePlayer(int32_t id)> playerOf;
    // Messages (without their "]") to one connection.
    std::function<void(QTcpSocket*, const QStringList&)> send;
    // The two players play a game against each other (live_games.h).
    std::function<bool(int32_t a, int32_t b)> playingTogether;
    // A challenge accepted in room: the room game's id (live_games.h).
    std::function<int32_t(int room, int32_t challenger, int32_t acceptor)> paired;

    // A word (f[1]) of player id; false when it is none of the four.
    bool Handle(int32_t id, const QStringList& f);
    // The player (name) left the room.
    void Left(int32_t id, const QString& name);

private:
    // Pending challenges: the challenged player's id -> the challenger's.
    QHash<int32_t, int32_t> pending_;
};

#pragma once
// The relay's reading of one datagram's text. The forms:
//
//   "ID^" user "^" name "^" attempt          sign-on
//   "CONNECT^" user "^" opponent user         pairing, by the accepting side
//                                            (the user id has a leading blank)
//   "GETINDEX^" index "^" opponent user      pairing, by the challenger
//   index ":" sqn "^" payload "#" to "." game   game datagram (index within the
//                                            first six characters, trailer at
//                                            the last "#")
//   "ACKDG" sqn "]#" to                      acknowledgement
//   "]", "]" index, index "]"                keep-alive and probe
//   "WATCH^" a "^" b "^" index "^" game id   a watcher joins the pair of users a, b
//   "UNWATCH^" index                         the watcher leaves
//   "SAY..." , "WHO^..."                     a watcher's chat and who-request
//   "FETCH^" game id "^" index               a player's new stored game state
//
// Anything else is Unknown. Numbers are read the program's way (leading
// number, blanks skipped); a field that is missing reads as 0 or empty.
#include <QString>

struct RelayLine {
    enum class Kind { Unknown, SignOn, Connect, GetIndex, Game, Ack, KeepAlive, Watch, Unwatch, Say, Who, Fetch };
    Kind kind = Kind::Unknown;
    // SignOn: user id. Connect: the sender's user id. Watch: user a.
    qint64 user = 0;
    // Connect, GetIndex: the opponent's user id. Watch: user b.
    qint64 otherUser = 0;
    // GetIndex, Watch, Unwatch, Fetch, KeepAlive (0 when none): the sender's
    // index. Game: the sender index before ":".
    qint64 index = 0;
    // Game, Ack: the receiver's index from the trailer.
    qint64 to = 0;
    // Watch, Fetch: the game id.
    qint64 gameId = 0;
    // SignOn: the player's name.
    QString name;
};

RelayLine ReadRelayLine(const QString& text);

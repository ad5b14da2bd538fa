#pragma once
// Watching another game. The watcher tells the relay which game it wants
// ("WATCH^"); the relay passes the players' datagrams and chat to it and
// asks the players for the game ("GAMEPLEASE^"); the players upload the
// game's state to the game server when asked, at the start of a game and
// after their shots, and tell the watchers ("FETCH^"), who fetch it
// (game_server_client.h) and load it; between two fetches the watcher's own
// simulation follows the relayed commands. A watcher plays no shots, queues no commands and acknowledges
// nothing.
#include <QString>
#include <cstdint>

// Starts watching game gid of the players p1 and p2 (the lobby's numbers):
// refused while an opponent is connected ("You can't spectate on one game
// whilst playing another") or for id 0 ("game id was 0"); otherwise both
// players are people, the lobby's status becomes Watching (4) and is sent,
// "WATCH^" p1 / 7 "^" p2 / 7 "^" MyIndex "^" gid goes to the relay, the
// incoming queue waits for the first datagram, and a minimised main window
// is restored. Nothing is fetched yet: the first state is the one a player
// serves on the relay's request, or uploads after a shot, and tells of.
void spectate(int32_t p1, int32_t p2, int32_t gid);
// The incoming queue waits for a watcher's first datagram.
void IDGqueSpectate();

// "FETCH^" id "^" index: a new state of the watched game is on the game
// server: GameID := SpectateGameID (another id is logged as a mismatch); it
// is fetched (and retried) once the watcher has played the last strike of
// player index it received to its end: at once when it has; not at all when
// the watcher has struck a later shot already (the state is older than its
// table). Until the state has come the watcher's received commands wait,
// so it is loaded between the shot it ends and the next one.
void TakeFetch(const QString& d);
// Each game-command tick of a watcher: an announced state whose strike has
// been played and judged is fetched.
void WatchedFetchUpkeep();
// A frame conceded out of turn ends on the watcher, as on the players'
// programs, once a shot has ended with the turn passed to the conceder: the
// other player wins it as by a concession in turn. A frame that ended
// otherwise forgets the concession.
void WatchedConcessionUpkeep();
// A watcher's received commands wait while an announced state is due or
// being fetched (once the watcher has its first state).
bool WatchedCommandsWait();
// A watcher's command from player index from is about to run; false when it
// is dropped instead: before the first state has come the watcher's table
// is not the game's, and the state brings what the commands did.
bool TakeWatchedCommand(int32_t from, const QString& command);
// "GAMEPLEASE^" id: id becomes SpectateGameID; the player on turn saves the
// game to spectate.dat, uploads it under the id and announces it
// ("FETCH^"), unless a shot is running or being judged: a moving table
// cannot be restored, and the shot's end serves the game (the striker's
// program uploads it and announces it).
void TakeGamePlease(const QString& d);

// A watcher's game datagram number s of sender: the first one after
// IDGqueSpectate starts the count (and enables the waiting-room menu); each
// is counted in SpectatorSqn and kept in its sender's order.
void TakeWatchedDatagram(int32_t sender, int32_t s, const QString& payload);
// Delivers each sender's datagrams in order and cuts its text into commands.
void DeliverWatchedDatagrams();

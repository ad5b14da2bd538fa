#pragma once
// The game's state for its watchers.

struct RefereeState;

// Saves the table as "spectate.dat" in the data folder, uploads it to the
// game server under the watched game's id (SpectateGameID) and tells the
// watchers through the relay that it is there: "FETCH^" id "^" MyIndex. A
// watcher loads only a state told of after it began watching, so the table
// it starts from holds every shot struck before its first datagram.
void ServeWatchers(const RefereeState& ref);

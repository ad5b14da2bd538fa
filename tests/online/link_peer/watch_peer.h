#pragma once
// A spectator's whole program as a process of its own, for the test of two
// players' programs watched by a third through the relay and the game
// server:
//
//     link_peer --watch --relay-port P --game-port G --user U --players A,B
//               --game-id N --records FILE --until FILE [--deadline SECONDS]
//               [--picture FILE] [--program-folder DIR]
//     link_peer --watch --relay-port P --game-port G --user U
//               --room-port R --web-port W --records FILE --until FILE ...
//
// It opens the main window with its frame loop (as the players' peers do,
// game_peer.h), signs on with the relay as user U and asks to watch the game
// N of users A and B the way the lobby's link does (spectate, with both ids
// times 7), again every 3 s until the first of their datagrams comes. With
// --room-port it enters the room instead (its account is U's, its id the
// one the room tells), waits for the live-scores pane to show a game and
// clicks the pane's first watch link as a player does (said as "live
// scores: " and the pane's text), again every 3 s until the first datagram;
// nothing else starts the watching. Then
// it runs the frame loop: the players' shots are replayed on its table and
// each state they upload is fetched from the game server and loaded. After
// every shot, at rest, it writes the line the players write (game_peer.h),
// and at every strike on the game's table the players' strike line to
// FILE.strikes.
// It says "watching game " and the game's id once the first datagram has
// come. When the file --until exists it stops watching ("UNWATCH^"), saves its
// window's picture (--picture), prints how many announced states came after
// it had struck a later shot ("announcements passed N"), how many fetched
// states came after a later strike and were not loaded ("states passed by
// N") and "ok" (exit 0); "FAIL: ..." exit 1 (also when the file --until
// comes before the first datagram),
// at the deadline (default 300 s) exit 2. --program-folder DIR as for the
// players (game_peer.h).
int RunWatchPeer(int argc, char** argv);

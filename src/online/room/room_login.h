#pragma once
// Entering a room: the room chooser gives the base address of the room's
// pages and the room server (host or host:port, the port 8002 when none is
// named); Connect prepares the lobby, joins the relay, opens the room
// connection with two attempts of 3 s and queues the login: INTRODUCE,
// GETRECENTPLAYERS, GETCURRENTPLAYERS, in that order.
#include <QString>

// Loads the lobby's pages, fills the status list and stops when RoomURL is
// empty; otherwise sets the room's port, marks the program connected,
// empties the player list, shows the lobby, joins the relay (udpconnect) and
// makes up to two connection attempts of 3 s each on the program's clock,
// events running ("Connected to room on attempt " n " in " s " seconds" once
// connected); then turns the sender on, empties RoomQue, introduces the
// player and asks for the current players, connected or not. After its first
// steps every fault ends it silently (a port above 65 535 among them).
void Connect(const QString& BaseURL, const QString& RoomURL);

// Shows the Post controls, logs "Introducing" & the login line, queues it
// and "GETRECENTPLAYERS]" (the recent list emptied), allows a challenge and
// repaints the lobby.
void Introduce();

// The login line: "INTRODUCE" and 18 fields joined by "^", closed by "]":
// 5 the preferred game (trimmed, escaped), 7 the room connection's local
// address, 10 the program's version, 11 the installation identity, 13 the
// room id, 14 the relay socket's local port, 15 the level, 16 the game type,
// 19 the table; the rest empty.
QString IntroduceLine();

#pragma once
// The main window's side of the room connection: the room socket's events
// and the menu command "&Internet Waiting Room", the player's way into the
// lobby. The connected flag and its menus are the room presence's
// (room_presence.h).
#include <QString>

// The room socket's events.
// Connected: the log line "roomsocket_connect".
void RoomSocket_Connect();
// The server closed the connection: RoomQue emptied, the socket closed, the
// lobby left for good (a fresh, hidden one), the critical box "Connection
// was closed" (action 3), then not connected.
void RoomSocket_Close();
// The connection failed: the sender off and the critical box "Network
// Error" whose button (action 21) closes the socket and turns the sender on
// again. ConnectedToRoom is left as it was.
void RoomSocket_Error(int number, const QString& description);
// Points the room socket's events at the handlers above and the room's
// input timer (every kRoomInputMs while input waits) at its drain
// (RoomInputTimer_Timer, room_protocol.h). Once for each room state.
void ConnectRoomSocketEvents();

// "&Internet Waiting Room": closes the welcome boxes (mode 3 first), ends an
// on-line game with "DISCON]" (waiting at most 2 s of the program's clock for
// the link to send it), then shows the lobby again when it is loaded and
// connected, or else asks for a nickname or opens the room chooser.
void MnuWaitingRoom_Click();

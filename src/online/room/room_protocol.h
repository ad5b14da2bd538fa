#pragma once
// The room's queues: messages go out scrambled through RoomQue and the 300 ms
// sender, and come in through the room socket into WRInQue, which the room's
// own input timer drains into the room's commands (the byte path:
// protocol/room_messages.h). Nothing of the game link ticks for the room.
#include <QString>
#include <QStringList>

#include "protocol/room_messages.h"

// Queues one whole message (ending in its one "]"): a message without its
// final "]" is reported (not shown) as "tried to send unterminated string "
// & Data, one with an earlier "]" as "String contained premature
// terminator:" & Data; in every case ScrambleText(Data) joins RoomQue.
void QRoomData(const QString& Data);

// The 300 ms room sender: while the room socket is connected, sends the whole
// of RoomQue in one send and empties it. A failed send switches the sender
// off and reports (not shown) "sendata connection error:" & the description;
// RoomQue keeps its contents.
void SendData_Timer();

// The period of the room's input timer (RoomState::RoomInputTimer).
constexpr int kRoomInputMs = 100;

// The room socket's arrival: while connected, takes every complete message
// out of the socket (a message is taken only once its "]" has arrived; an odd
// last byte waits), unscrambles each on its own and appends it to WRInQue,
// and starts the input timer when it is not running. A socket that left the
// connected state is closed. A fault shows the plain box "(network) error ";
// bytes not taken stay in the socket.
void RoomSocket_DataArrival(qint64 bytesTotal);

// One tick of the room's input timer: ProcessWRInQue, then the timer stops
// when WRInQue holds no complete message (messages that wait for the lobby
// or the mode keep it running).
void RoomInputTimer_Timer();

// Closes the room connection (nothing is told).
void CloseRoomSocket();

// Hands the complete messages of WRInQue, oldest first, to
// ProcessRoomCommand (split by ParseCommaList; empty ones skipped) when the
// lobby is the active window, the mode is 1, 3, 110 or 116, or WRInQue holds
// more than 32 000 characters; otherwise they wait. Each message leaves
// WRInQue before it is handed on, so none is handed on twice; messages that
// arrive meanwhile wait for the next drain, and no drain starts inside
// another. A fault is reported, shown, as the description & " in
// ProcessWRInQue at " & the line. Run by the room's input timer.
void ProcessWRInQue();

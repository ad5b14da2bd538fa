#pragma once
// The room protocol's reader: acts on one message from the room server,
// split into fields (p[1] the word). It handles its own faults and never
// fails towards its caller. The room's words are read by the reader
// installed here; until they are built, the built-in one writes each word to
// the log ("room word " & word) and does nothing else.
#include <QStringList>

class RoomCommandReader {
public:
    virtual ~RoomCommandReader() = default;
    virtual void ProcessRoomCommand(const QStringList& p);
};

RoomCommandReader& RoomReader();
// nullptr restores the built-in reader. The caller keeps ownership.
void InstallRoomReader(RoomCommandReader* reader);

// RoomReader().ProcessRoomCommand(p).
void ProcessRoomCommand(const QStringList& p);

#include "online/room/room_commands.h"

#include "foundation/log.h"

namespace {

RoomCommandReader* g_reader = nullptr;

}  // namespace

void RoomCommandReader::ProcessRoomCommand(const QStringList& p) { WriteLog(QStringLiteral("room word ") + p.value(1)); }

RoomCommandReader& RoomReader() {
    static RoomCommandReader builtin;
    return g_reader ? *g_reader : builtin;
}

void InstallRoomReader(RoomCommandReader* reader) { g_reader = reader; }

void ProcessRoomCommand(const QStringList& p) { RoomReader().ProcessRoomCommand(p); }

// The room server's words as the lobby reads them: the input's text, cut at
// each "]" into messages, each split into fields and read. Whatever the
// fields hold, the reader never fails towards its caller and the player list
// stays in step with its grid.
#include <cstdlib>

#include "online/link/news_socket.h"
#include "protocol/utf16le_text.h"
#include "protocol/wire_messages.h"
#include "online/room/lobby_life.h"
#include "online/room/room_state.h"
#include "online/room/room_words.h"
#include "support/fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzingWorld();
    RoomState& room = Room();
    if (!room.lobby) LoadLobbyWindow();
    room.lobby->ClearPlayers();
    room.ConnectedToRoom = true;
    const QString text = Utf16LeText(InputBytes(data, size));
    for (const QString& message : text.split(QLatin1Char(']'), Qt::SkipEmptyParts)) {
        // The shake's and the table's waits are not what is read here.
        if (message.startsWith(QLatin1String("NUDGE")) || message.startsWith(QLatin1String("LOADDESIGN"))) continue;
        QStringList p;
        ParseCommaList(message, p);
        try {
            ReadRoomWord(p);
        } catch (...) {
            std::abort();
        }
        LobbyState& lobby = *room.lobby;
        if (lobby.PlayerCount < 0 || lobby.PlayerCount >= static_cast<int>(lobby.RoomPlayers.size())) std::abort();
        if (lobby.grid.Rows() < 1) std::abort();
    }
    return 0;
}

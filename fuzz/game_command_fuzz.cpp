// Game commands from the other machine (UTF-16LE bytes; a line feed separates
// them), each split into a fresh array and carried out on a game context
// with the start table loaded: whatever they say, the program goes on, every
// fault ends only its own command, and no ball leaves the ball table.
#include <cstdlib>

#include "online/link/game_commands.h"
#include "online/link/news_socket.h"
#include "protocol/utf16le_text.h"
#include "protocol/wire_messages.h"
#include "physics/table_state.h"
#include "support/fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzWorld& world = FuzzingWorld();
    world.ctx.referee.Players.assign(3, PlayerRecord{});
    world.ctx.referee.NumPlayers = 2;
    world.ctx.referee.CurrentPlayer = 1;
    world.ctx.referee.IAmPlayer = 2;
    world.ctx.referee.CurrentGame.OpponentIndex = 7;
    world.ctx.referee.CurrentGame.GameType = 2;
    for (const QString& command : Utf16LeText(InputBytes(data, size)).split(QLatin1Char('\n'))) {
        QStringList fields;
        ParseCommaList(command, fields);
        ProcessGameCommand(fields);
        if (Table().NumBalls < 0) std::abort();
    }
    return 0;
}

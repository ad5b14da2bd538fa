// Replies from the game server taken by the client: whatever comes, a state
// for the game being fetched is read within its bytes, uncompressed into at
// most its bound, and ar.dat receives no more than that.
#include <QFile>
#include <QFileInfo>
#include <cstdlib>

#include "online/link/game_server_client.h"
#include "protocol/game_state_datagram.h"
#include "support/fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzWorld& world = FuzzingWorld();
    const QByteArray reply = InputBytes(data, size);
    const QString ar = world.folders.dataFolder + QStringLiteral("ar.dat");
    QFile::remove(ar);
    world.ctx.link.GotGame = false;
    world.ctx.link.Spectating = size % 2 != 0;
    // The fetched id is the datagram's own, so the state is read whole.
    const std::optional<GameStateTrailer> trailer = ReadGameStateTrailer(reply);
    world.ctx.referee.GameID = trailer ? trailer->id : 0;
    TakeGameServerReply(reply);
    const qint64 written = QFileInfo(ar).exists() ? QFileInfo(ar).size() : 0;
    if (written > kHighestStateBound || (trailer && written > trailer->bound)) std::abort();
    return 0;
}

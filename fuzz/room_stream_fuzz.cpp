// Bytes from the room server: the arrival loop's cut into whole messages,
// then the drain that hands them to the room's reader. Every message taken
// ends at its one "]", nothing after the last whole message is taken, and a
// drain leaves only the unfinished tail, handing on each message once.
#include <cstdlib>

#include "foundation/interaction_modes.h"
#include "online/link/news_socket.h"
#include "online/room/room_commands.h"
#include "online/room/room_protocol.h"
#include "online/room/room_state.h"
#include "protocol/utf16le_text.h"
#include "rules/rules_window.h"
#include "support/fuzz_world.h"

namespace {

class CountingReader : public RoomCommandReader {
public:
    void ProcessRoomCommand(const QStringList& p) override {
        if (p.size() < 2 || p.size() % 10 != 1) std::abort();
        ++handed;
    }
    int handed = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzingWorld();
    const QByteArray bytes = InputBytes(data, size);
    RoomState& room = Room();
    room.WRInQue.clear();
    qsizetype at = 0;
    int messages = 0;
    for (;;) {
        QString message;
        const qsizetype n = TakeFirstMessage(bytes.mid(at), message);
        if (n == 0) break;
        if (n % 2 != 0 || at + n > bytes.size()) std::abort();
        if (!message.endsWith(QLatin1Char(']')) || message.indexOf(QLatin1Char(']')) != message.size() - 1) std::abort();
        if (message.size() > 1) ++messages;
        room.WRInQue += message;
        at += n;
    }
    // The tail holds no whole message: it waits for more bytes.
    if (FirstMessageLength(Utf16LeText(bytes.mid(at))) != 0) std::abort();
    room.WRInQue += QStringLiteral("tail");

    CountingReader reader;
    InstallRoomReader(&reader);
    RulesUi().Setmode(kPickCueBall);
    ProcessWRInQue();
    InstallRoomReader(nullptr);
    if (reader.handed != messages || room.WRInQue != QLatin1String("tail")) std::abort();
    return 0;
}

// Datagrams from the relay (UTF-16LE bytes; a line feed separates them) taken
// by the link's arrival handler, then delivered in order and cut into
// commands: whatever arrives, the queues' pointers stay in their ranges and
// every command that reaches the interpreter is one whole command.
#include <cstdlib>

#include "online/link/datagram_receiving.h"
#include "online/link/datagram_sending.h"
#include "online/link/game_commands.h"
#include "online/link/link_dispatch.h"
#include "online/link/link_queues.h"
#include "online/link/news_socket.h"
#include "protocol/utf16le_text.h"
#include "support/fuzz_world.h"

namespace {

class Commands : public GameCommands {
public:
    void ProcessGameCommand(const QStringList& fields) override {
        for (const QString& f : fields)
            if (f.contains(QLatin1Char(']')) && fields.value(1) != QLatin1String("SAY") &&
                fields.value(1) != QLatin1String("INFO"))
                std::abort();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzWorld& world = FuzzingWorld();
    static Commands commands;
    InstallGameCommands(&commands);
    LinkState& link = world.ctx.link;
    ResetODGQue();
    ResetQuePointers();
    link.MyIndex = 3;
    world.ctx.referee.CurrentGame.OpponentIndex = 7;
    world.ctx.referee.CurrentGame.GameNumber = 42;
    for (const QString& d : Utf16LeText(InputBytes(data, size)).split(QLatin1Char('\n'))) {
        try {
            TakeRelayDatagram(d);
        } catch (...) {
            // The arrival handler reports these and drops the datagram.
        }
        ProcessIDGQue();
        CQTimer_Timer();
        const DatagramQueue& ring = link.GameCommandQueue;
        if (ring.ReadPointer < 0 || ring.ReadPointer >= kQueueSlots || ring.WritePointer < 0 ||
            ring.WritePointer >= kQueueSlots || link.IDGQue.ReadPointer < 0 || link.IDGQue.ReadPointer >= kSequenceWrap)
            std::abort();
    }
    InstallGameCommands(nullptr);
    return 0;
}

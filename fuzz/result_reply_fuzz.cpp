// Replies from the result server (UTF-16LE text; a line feed separates them)
// read by their word: whatever comes, nothing escapes the handler and the
// stakes it sets stay whole numbers of their fields' ranges.
#include "online/link/news_socket.h"
#include "online/link/result_reports.h"
#include "protocol/utf16le_text.h"
#include "support/fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzWorld& world = FuzzingWorld();
    RefereeState& ref = world.ctx.referee;
    if (ref.Players.size() < 3) ref.Players.assign(3, PlayerRecord{});
    ref.NumPlayers = 2;
    ref.CurrentGame.OpponentIndex = size % 3 == 0 ? 4 : 0;
    for (const QString& reply : Utf16LeText(InputBytes(data, size)).split(QLatin1Char('\n'))) TakeResultReply(reply);
    return 0;
}

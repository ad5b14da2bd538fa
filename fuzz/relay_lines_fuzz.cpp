// The relay's reader of datagrams: the input is a run of datagrams, each a
// sender byte (one of four addresses), a length byte and that many bytes of
// UTF-16LE text, fed to the relay's bookkeeping with the clock moving on;
// every answer must go to an address that has spoken to the relay.
#include <QSet>
#include <algorithm>
#include <cstdlib>

#include "online/link/news_socket.h"
#include "relay_lines.h"
#include "relay_server.h"
#include "protocol/utf16le_text.h"
#include "support/fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzingWorld();
    RelayServer relay(5000, [](const QString&) {});
    QSet<quint16> known;
    qint64 now = 0;
    size_t i = 0;
    while (i + 2 <= size) {
        const quint16 port = static_cast<quint16>(5000 + data[i] % 4);
        const size_t n = std::min<size_t>(data[i + 1], size - i - 2);
        const QString text = Utf16LeText(InputBytes(data + i + 2, n));
        i += 2 + n;
        known.insert(port);
        ReadRelayLine(text);
        const RelayAddress from{QHostAddress(QHostAddress::LocalHost), port};
        for (const RelaySend& s : relay.Receive(from, text, now)) {
            if (!known.contains(s.to.port)) std::abort();
        }
        now += 700;
        for (const RelaySend& s : relay.Expire(now)) {
            if (!known.contains(s.to.port)) std::abort();
        }
    }
    return 0;
}

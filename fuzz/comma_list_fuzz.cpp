// A message from the wire (UTF-16LE bytes) split into its fields, as every
// receiver does, into an array that already holds an earlier message's
// fields. The fields joined again by the separator give the message back,
// and the array's last position is the smallest multiple of ten at or above
// the number of fields (at least ten).
#include <cstdlib>

#include "online/link/news_socket.h"
#include "protocol/utf16le_text.h"
#include "protocol/wire_messages.h"
#include "support/fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzingWorld();
    const QString text = Utf16LeText(InputBytes(data, size));
    QStringList array;
    ParseCommaList(QStringLiteral("OLD^1^2^3^4^5^6^7^8^9^10^11^12"), array);
    const QStringList before = array;
    ParseCommaList(text, array);
    if (text.isEmpty()) {
        if (array != before) std::abort();
        return 0;
    }
    const QChar separator = text.contains(QLatin1Char('^')) ? QLatin1Char('^') : QLatin1Char(',');
    const qsizetype fields = text.count(separator) + 1;
    const qsizetype last = ((fields + 9) / 10) * 10;
    if (array.size() != last + 1) std::abort();
    if (array.mid(1, fields).join(separator) != text) std::abort();
    return 0;
}

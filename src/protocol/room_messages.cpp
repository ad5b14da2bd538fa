#include "protocol/room_messages.h"

#include "protocol/utf16le_text.h"

qsizetype FirstMessageLength(const QString& scrambled, std::u16string_view key) {
    // The same as unscrambling the whole text and finding its first "]", but
    // only as far as that "]".
    for (qsizetype i = 0; i < scrambled.size(); ++i) {
        if ((scrambled.at(i).unicode() ^ key[static_cast<size_t>((i + 1) % 26)]) == u']') return i + 1;
    }
    return 0;
}

qsizetype TakeFirstMessage(const QByteArray& waiting, QString& message) {
    const qsizetype c = FirstMessageLength(Utf16LeText(waiting));
    message = c == 0 ? QString() : ScrambleMessage(Utf16LeText(waiting.left(2 * c)));
    return 2 * c;
}

/*
 * XORs text with a repeating key, so a second pass restores it.
 */
#include "online/link/scramble_text.h"

QString ScrambleText(const QString& text) {
    QString result = text;
    for (qsizetype i = 1; i <= text.size(); ++i) {
        // i starts at 1: the first character takes entry 1, the 26th entry 0.
        const char16_t key = MessageKey[static_cast<size_t>(i % 26)];
        result[i - 1] = QChar(static_cast<char16_t>(text[i - 1].unicode() ^ key));
    }
    return result;
}

QString ScrambleMessage(const QString& text) { return ScrambleText(text); }

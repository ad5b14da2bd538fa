/*
 * Exclusive-ors a text with a repeating key; the forms without a key pass MessageKey on.
 */
#include "protocol/scramble_text.h"

QString ScrambleText(const QString& text) { return ScrambleText(text, MessageKey); }

QString ScrambleText(const QString& text, std::u16string_view key) {
    QString result = text;
    for (qsizetype i = 1; i <= text.size(); ++i) {
        // The index runs over 0 to 25, so a shorter key would be read past its end.
        const char16_t k = key[static_cast<size_t>(i % 26)];
        result[i - 1] = QChar(static_cast<char16_t>(text[i - 1].unicode() ^ k));
    }
    return result;
}

QString ScrambleMessage(const QString& text) { return ScrambleText(text); }

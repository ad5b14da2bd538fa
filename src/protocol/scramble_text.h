#pragma once
// The room protocol's scrambler: each character's 16-bit code is combined
// by exclusive-or with a character of MessageKey, the message's first
// character with the key's second, the 25th with the 26th, the 26th with the
// first, and so on, starting afresh with every message. Applied twice it
// gives the text back; the length never changes, and a character can become
// any 16-bit code, NUL included. The room server uses the same key (its
// service takes it as an option defaulting to this one).
#include <QString>
#include <string_view>

// 26 printable ASCII characters.
inline constexpr std::u16string_view MessageKey = u"Fm7q#Lx2Rb9!Tz4&Kd8%Wn3@Hs";
static_assert(MessageKey.size() == 26);

// The scrambled text (or, given scrambled text, the plain one).
QString ScrambleText(const QString& text);
// The same with another 26-character key (the room service's option).
QString ScrambleText(const QString& text, std::u16string_view key);
// The same as ScrambleText: the room receiver's name for it.
QString ScrambleMessage(const QString& text);

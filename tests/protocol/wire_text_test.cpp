// The wire's text helpers: splitting a message into fields and the room
// protocol's scrambler.
#include <gtest/gtest.h>

#include "protocol/scramble_text.h"
#include "protocol/wire_messages.h"

namespace {

TEST(ParseCommaList, SplitsByCaretOrElseCommaAndSizesInTens) {
    struct Case {
        const char* list;
        QStringList fields;  // positions 1.. of the result
        qsizetype size;      // the array's size (last position + 1)
    } cases[] = {
        {"ENABLEROOM", {"ENABLEROOM"}, 11},
        {"SHOOT^1^", {"SHOOT", "1", ""}, 11},
        {"INFO^^x", {"INFO", "", "x"}, 11},
        {"1,2,3", {"1", "2", "3"}, 11},
        {"SAY^a,b^c", {"SAY", "a,b", "c"}, 11},  // one "^" anywhere: commas stay in the fields
        {" a ^ b~| ", {" a ", " b~| "}, 11},     // blanks kept, nothing unescaped
        {"^", {"", ""}, 11},
        {"W^1^2^3^4^5^6^7^8^9^10", {"W", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, 21},
        {"a,b,c,d,e,f,g,h,i,j", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}, 11},
    };
    for (const Case& c : cases) {
        QStringList array;
        ParseCommaList(QString::fromUtf8(c.list), array);
        SCOPED_TRACE(c.list);
        ASSERT_EQ(array.size(), c.size);
        EXPECT_EQ(array.mid(1, c.fields.size()), c.fields);
        for (qsizetype i = c.fields.size() + 1; i < array.size(); ++i) EXPECT_TRUE(array[i].isEmpty());
    }
}

TEST(ParseCommaList, AnEmptyTextLeavesTheArrayAndOldFieldsOutliveShorterMessages) {
    QStringList array;
    ParseCommaList(QStringLiteral("a^b^c^d^e"), array);
    ParseCommaList(QString(), array);
    EXPECT_EQ(array.mid(1, 5), (QStringList{"a", "b", "c", "d", "e"}));

    // Positions past the last field keep what the array held (callers that
    // need a clean split pass a fresh array).
    ParseCommaList(QStringLiteral("x^y"), array);
    EXPECT_EQ(array.size(), 11);
    EXPECT_EQ(array.mid(1, 5), (QStringList{"x", "y", "c", "d", "e"}));

    // A long message grows the array; a short one resizes it back to ten,
    // keeping positions 1 to 10.
    ParseCommaList(QStringLiteral("1^2^3^4^5^6^7^8^9^10^11^12"), array);
    EXPECT_EQ(array.size(), 21);
    ParseCommaList(QStringLiteral("z"), array);
    EXPECT_EQ(array.size(), 11);
    EXPECT_EQ(array.mid(1, 3), (QStringList{"z", "2", "3"}));
}

TEST(ScrambleText, TwiceGivesTheTextBackAndTheKeyRepeatsEvery26) {
    for (const QString& text :
         {QString(), QStringLiteral("LOGIN^Ann^secret]"), QString(60, QChar(0x20AC)), QString::fromUtf16(u"a\0b", 3)}) {
        const QString once = ScrambleText(text);
        EXPECT_EQ(once.size(), text.size());
        EXPECT_EQ(ScrambleText(once), text);
        EXPECT_EQ(ScrambleMessage(once), text);
    }
    EXPECT_TRUE(ScrambleText(QString()).isEmpty());

    // The first character pairs with the key's second: that character becomes NUL.
    const QString first = ScrambleText(QString(QChar(MessageKey[1])));
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first[0].unicode(), 0);
    // The 26th pairs with the key's first, the 27th again with the second.
    const QString same(27, QLatin1Char('x'));
    const QString scrambled = ScrambleText(same);
    EXPECT_EQ(scrambled[25].unicode(), u'x' ^ MessageKey[0]);
    EXPECT_EQ(scrambled[26], scrambled[0]);
    EXPECT_NE(scrambled[1], scrambled[0]);
    // Every position is scrambled on its own from the message's start.
    EXPECT_EQ(ScrambleText(QStringLiteral("xy")), scrambled.left(1) + ScrambleText(QStringLiteral("zy")).mid(1));
    // Codes above the printable range keep all 16 bits.
    EXPECT_EQ(ScrambleText(QString(QChar(0xFFFF)))[0].unicode(), 0xFFFF ^ MessageKey[1]);
}

}  // namespace

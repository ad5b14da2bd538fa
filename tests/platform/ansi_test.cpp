#include <gtest/gtest.h>

#include "platform/system/ansi.h"

using namespace platform;

TEST(AnsiTest, WindowsCodePageBothWays) {
    const QString text = QStringLiteral("Caf\u00e9 \u20ac5 \u2018q\u2019 \u0178");
    const QByteArray bytes = ToAnsi(text);
    EXPECT_EQ(bytes, QByteArray("Caf\xe9 \x80" "5 \x91q\x92 \x9f"));
    EXPECT_EQ(FromAnsi(bytes), text);
}

TEST(AnsiTest, UnmappedCharactersBecomeQuestionMarks) {
    EXPECT_EQ(ToAnsi(QStringLiteral("\u4e2d\u0100")), QByteArray("??"));
    // Every byte decodes to a character that encodes back to the same byte.
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
    EXPECT_EQ(ToAnsi(FromAnsi(all)), all);
}

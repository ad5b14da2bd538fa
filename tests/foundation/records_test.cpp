/*
 * Pins the byte layout of the record writer and reader: values are written one after another,
 * compared with hand-made bytes and read back in the same order. The data carries no type marks,
 * so a reader must ask for the types in the order they were written. Data that is too short or
 * contradicts itself must end in a ProgramError.
 */
#include <gtest/gtest.h>

#include "foundation/records.h"
#include "platform/system/program_error.h"

TEST(RecordsTest, EveryTypeLittleEndianWithoutGaps) {
    RecordWriter w;
    w.Integer(-2);
    w.Long(0x01020304);
    w.Single(1.5f);
    w.Double(-2.0);
    w.Byte(0xAB);
    w.Boolean(true);
    w.Boolean(false);
    w.String(QStringLiteral("Caf\u00e9"));
    w.FixedString(QStringLiteral("ab"), 4);
    const QByteArray expected = QByteArray::fromHex(
        "feff"              // Integer -2
        "04030201"          // Long
        "0000c03f"          // Single 1.5
        "00000000000000c0"  // Double -2
        "ab"                // Byte
        "ffff" "0000"       // Booleans
        "0400" "436166e9"   // String: byte count and ANSI bytes
        "61622020");        // fixed string padded with blanks
    EXPECT_EQ(w.Data(), expected);

    RecordReader r(w.Data());
    EXPECT_EQ(r.Integer(), -2);
    EXPECT_EQ(r.Long(), 0x01020304);
    EXPECT_EQ(r.Single(), 1.5f);
    EXPECT_EQ(r.Double(), -2.0);
    EXPECT_EQ(r.Byte(), 0xAB);
    EXPECT_TRUE(r.Boolean());
    EXPECT_FALSE(r.Boolean());
    EXPECT_EQ(r.String(), QStringLiteral("Caf\u00e9"));
    // The padding comes back with the text; the reader does not trim it.
    EXPECT_EQ(r.FixedString(4), QStringLiteral("ab  "));
    EXPECT_TRUE(r.AtEnd());
}

TEST(RecordsTest, DynamicArraysAndNeverDimensionedArrays) {
    RecordWriter w;
    w.Array(std::vector<int16_t>{7, 8}, 0, [](RecordWriter& o, int16_t v) { o.Integer(v); });
    w.UndimensionedArray();
    // An array is its number of dimensions, the element count, the lower bound and then the
    // elements. One never dimensioned is just a zero in place of the dimensions.
    EXPECT_EQ(w.Data(), QByteArray::fromHex("0100" "02000000" "00000000" "0700" "0800" "0000"));

    RecordReader r(w.Data());
    // Starts at -1 so that the 0 expected below must have come from the data.
    int32_t lb = -1;
    auto items = r.Array<int16_t>([](RecordReader& in) { return in.Integer(); }, 2, &lb);
    EXPECT_EQ(items, (std::vector<int16_t>{7, 8}));
    EXPECT_EQ(lb, 0);
    EXPECT_TRUE(r.Array<int16_t>([](RecordReader& in) { return in.Integer(); }).empty());
    EXPECT_TRUE(r.AtEnd());
}

TEST(RecordsTest, ShortOrLyingDataThrowsInsteadOfReadingPastTheEnd) {
    EXPECT_THROW(RecordReader(QByteArray::fromHex("01")).Integer(), ProgramError);
    EXPECT_THROW(RecordReader(QByteArray::fromHex("0500" "6162")).String(), ProgramError);
    // Read as a signed Integer this length is -1.
    EXPECT_THROW(RecordReader(QByteArray::fromHex("ffff")).String(), ProgramError);
    // An element count the remaining bytes cannot hold is refused before allocating.
    RecordReader huge(QByteArray::fromHex("0100" "ffffff7f" "00000000" "0000"));
    int32_t count, lb;
    // The header claims 2147483647 elements of two bytes each, with two bytes left.
    EXPECT_THROW(huge.ArrayHeader(count, lb, 2), ProgramError);
    RecordReader twoDims(QByteArray::fromHex("0200" "01000000" "00000000"));
    EXPECT_THROW(twoDims.ArrayHeader(count, lb), ProgramError);
    // Strings longer than an Integer can count cannot be written.
    RecordWriter w;
    // The length is a signed 16-bit value, at most 32767.
    EXPECT_THROW(w.String(QString(40000, QLatin1Char('x'))), ProgramError);
}

/*
 * Turns values into little-endian bytes and back. The writer appends to its buffer; the reader
 * moves a position through its own data, and Take is the one place that checks the bytes left and
 * advances. Scalar values carry no type mark, so reads must follow the order and types of the
 * writes.
 */
#include "foundation/records.h"

#include <QtEndian>
#include <cstring>

#include "platform/system/ansi.h"
#include "platform/system/program_error.h"

void RecordWriter::Integer(int16_t v) {
    char b[2];
    qToLittleEndian(v, b);
    data_.append(b, 2);
}

void RecordWriter::Long(int32_t v) {
    char b[4];
    qToLittleEndian(v, b);
    data_.append(b, 4);
}

void RecordWriter::Single(float v) {
    // Copies the bit pattern without converting the value: 1.5 is 0x3FC00000 and goes out as 00 00
    // C0 3F.
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    char b[4];
    qToLittleEndian(bits, b);
    data_.append(b, 4);
}

void RecordWriter::Double(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    char b[8];
    qToLittleEndian(bits, b);
    data_.append(b, 8);
}

void RecordWriter::Byte(uint8_t v) { data_.append(static_cast<char>(v)); }

void RecordWriter::String(const QString& s) {
    const QByteArray bytes = platform::ToAnsi(s);
    // The limit applies to the converted bytes, and is checked before the count is written so that
    // a refused text leaves the buffer unchanged.
    if (bytes.size() > 32767) RaiseError(QStringLiteral("Overflow"), 6);
    Integer(static_cast<int16_t>(bytes.size()));
    data_.append(bytes);
}

void RecordWriter::FixedString(const QString& s, int n) {
    // n counts bytes, not characters: "Ab" with n = 5 becomes "Ab" and three blanks, which
    // FixedString on the reader hands back untrimmed.
    QByteArray bytes = platform::ToAnsi(s).left(n);
    while (bytes.size() < n) bytes.append(' ');
    data_.append(bytes);
}

void RecordWriter::ArrayHeader(int32_t count, int32_t lowerBound) {
    Integer(1);
    Long(count);
    Long(lowerBound);
}

const char* RecordReader::Take(qsizetype n) {
    // Checked before the position moves, so a failed read consumes nothing. The returned pointer
    // points into data_ and must not outlive the reader.
    if (n < 0 || Remaining() < n) RaiseError(QStringLiteral("Input past end of file"), 62);
    const char* p = data_.constData() + pos_;
    pos_ += n;
    return p;
}

int16_t RecordReader::Integer() { return qFromLittleEndian<int16_t>(Take(2)); }
int32_t RecordReader::Long() { return qFromLittleEndian<int32_t>(Take(4)); }

float RecordReader::Single() {
    const uint32_t bits = qFromLittleEndian<uint32_t>(Take(4));
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

double RecordReader::Double() {
    const uint64_t bits = qFromLittleEndian<uint64_t>(Take(8));
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

uint8_t RecordReader::Byte() { return static_cast<uint8_t>(*Take(1)); }

QString RecordReader::String() {
    const int16_t n = Integer();
    if (n < 0) RaiseError(QStringLiteral("Bad record length"), 59);
    return platform::FromAnsi(QByteArray(Take(n), n));
}

QString RecordReader::FixedString(int n) { return platform::FromAnsi(QByteArray(Take(n), n)); }

QByteArray RecordReader::Bytes(qsizetype n) { return QByteArray(Take(n), n); }

bool RecordReader::ArrayHeader(int32_t& count, int32_t& lowerBound, int minElementSize) {
    const int16_t dims = Integer();
    count = 0;
    lowerBound = 0;
    // A never-dimensioned array ends after its 0, so no count or bound may be read.
    if (dims == 0) return false;
    if (dims != 1) RaiseError(QStringLiteral("Bad record length"), 59);
    count = Long();
    lowerBound = Long();
    // Refuses a damaged count before Array reserves memory for it: 1000 elements of at least 4
    // bytes need 4000 bytes left. The product is formed in 64 bits so that it cannot overflow.
    if (count < 0 || (minElementSize > 0 && static_cast<qint64>(count) * minElementSize > Remaining()))
        RaiseError(QStringLiteral("Input past end of file"), 62);
    return true;
}

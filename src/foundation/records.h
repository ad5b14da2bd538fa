#pragma once
// Records that go to files are written and read value by value, little-endian,
// with no gaps and no headers:
//   Integer 16-bit, Long 32-bit, Single and Double IEEE, Byte 8-bit,
//   Boolean as an Integer -1 (True) or 0 (False),
//   String as an Integer byte count followed by that many ANSI bytes,
//   a dynamic array as an Integer dimension count, then per dimension a Long
//   element count and a Long lower bound, then every element;
//   a never-dimensioned array as a lone Integer 0.
// Never dump structs: each field goes through here.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class RecordWriter {
public:
    void Integer(int16_t v);
    void Long(int32_t v);
    void Single(float v);
    void Double(double v);
    void Byte(uint8_t v);
    void Boolean(bool v) { Integer(v ? -1 : 0); }
    // Throws ProgramError (overflow) when the ANSI text is longer than 32767 bytes.
    void String(const QString& s);
    // A fixed-length String of n bytes: cut or padded with blanks.
    void FixedString(const QString& s, int n);
    void Bytes(const QByteArray& b) { data_.append(b); }

    // One-dimensional dynamic array: header, then each element through writeOne.
    template <class T, class F>
    void Array(const std::vector<T>& items, int32_t lowerBound, F writeOne) {
        ArrayHeader(static_cast<int32_t>(items.size()), lowerBound);
        for (const T& item : items) writeOne(*this, item);
    }
    void ArrayHeader(int32_t count, int32_t lowerBound);
    void UndimensionedArray() { Integer(0); }

    const QByteArray& Data() const { return data_; }
    qsizetype Size() const { return data_.size(); }

private:
    QByteArray data_;
};

class RecordReader {
public:
    explicit RecordReader(QByteArray data) : data_(std::move(data)) {}

    // Each read throws ProgramError 62 ("Input past end of file") on short data.
    int16_t Integer();
    int32_t Long();
    float Single();
    double Double();
    uint8_t Byte();
    bool Boolean() { return Integer() != 0; }
    QString String();
    QString FixedString(int n);
    QByteArray Bytes(qsizetype n);

    // Reads an array header: returns false for a never-dimensioned array;
    // otherwise the element count and lower bound. Only one dimension is
    // accepted; a count that is negative or larger than the bytes left could
    // hold (at least minElementSize bytes each) is refused.
    bool ArrayHeader(int32_t& count, int32_t& lowerBound, int minElementSize = 1);
    template <class T, class F>
    std::vector<T> Array(F readOne, int minElementSize = 1, int32_t* lowerBound = nullptr) {
        std::vector<T> items;
        int32_t count = 0, lb = 0;
        if (ArrayHeader(count, lb, minElementSize)) {
            items.reserve(static_cast<size_t>(count));
            for (int32_t i = 0; i < count; ++i) items.push_back(readOne(*this));
        }
        if (lowerBound) *lowerBound = lb;
        return items;
    }

    qsizetype Position() const { return pos_; }
    qsizetype Remaining() const { return data_.size() - pos_; }
    bool AtEnd() const { return pos_ >= data_.size(); }

private:
    const char* Take(qsizetype n);
    QByteArray data_;
    qsizetype pos_ = 0;
};

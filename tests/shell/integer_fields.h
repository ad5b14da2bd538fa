#pragma once
// A file's 16-bit little-endian fields, read and written in place.
#include <QByteArray>
#include <QtEndian>
#include <cstdint>

inline int16_t IntegerAt(const QByteArray& b, int offset) { return qFromLittleEndian<int16_t>(b.constData() + offset); }
inline void PutInteger(QByteArray& b, int offset, int16_t v) { qToLittleEndian(v, b.data() + offset); }

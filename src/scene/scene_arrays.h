#pragma once
// Checked access to the scene's 0-based arrays and its 16-bit counts: an index
// outside an array raises "Subscript out of range" (9) and a count or index
// past 32767 raises "Overflow" (6), both to the calling operation.
#include <QString>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/system/program_error.h"

// Element i of a: raises error 9 when i lies outside 0..upper bound.
template <class T>
typename std::vector<T>::reference At(std::vector<T>& a, long i) {
    if (i < 0 || static_cast<size_t>(i) >= a.size()) RaiseError(QStringLiteral("Subscript out of range"), 9);
    return a[static_cast<size_t>(i)];
}
template <class T>
typename std::vector<T>::const_reference At(const std::vector<T>& a, long i) {
    if (i < 0 || static_cast<size_t>(i) >= a.size()) RaiseError(QStringLiteral("Subscript out of range"), 9);
    return a[static_cast<size_t>(i)];
}

// The upper bound of an array; -1 for one never dimensioned.
template <class T>
long UpperBound(const std::vector<T>& a) {
    return static_cast<long>(a.size()) - 1;
}

// Dimensions a as (0 to upper), keeping its contents (a negative upper bound
// raises error 9, as no such array can be made).
template <class T>
void Redim(std::vector<T>& a, long upper) {
    if (upper < 0) RaiseError(QStringLiteral("Subscript out of range"), 9);
    a.resize(static_cast<size_t>(upper) + 1);
}
// Dimensions a afresh as (0 to upper): every element new.
template <class T>
void RedimFresh(std::vector<T>& a, long upper) {
    if (upper < 0) RaiseError(QStringLiteral("Subscript out of range"), 9);
    a.assign(static_cast<size_t>(upper) + 1, T{});
}

// v as an Integer; raises error 6 when it does not fit in 16 bits.
inline int16_t ToInteger(long v) {
    if (v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max())
        RaiseError(QStringLiteral("Overflow"), 6);
    return static_cast<int16_t>(v);
}
// v as a Long; raises error 6 when it does not fit in 32 bits.
inline int32_t ToLong(long long v) {
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        RaiseError(QStringLiteral("Overflow"), 6);
    return static_cast<int32_t>(v);
}

#pragma once
// The referee's 16-bit arithmetic: a result outside the Integer range is the
// error "Overflow" of the procedure that computes it, never a wrap.
#include <QString>
#include <cstdint>

#include "platform/system/program_error.h"

inline int16_t Int16(long long value) {
    if (value < INT16_MIN || value > INT16_MAX) RaiseError(QStringLiteral("Overflow"), 6);
    return static_cast<int16_t>(value);
}

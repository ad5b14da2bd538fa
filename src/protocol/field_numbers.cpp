/*
 * Reads message text as whole numbers, strictly or leniently, both ending in one shared rounding
 * and range check.
 */
#include "protocol/field_numbers.h"

#include <cmath>

#include "platform/system/program_error.h"
#include "protocol/leading_number.h"

namespace {

double InRange(double v, double lo, double hi) {
    v = std::nearbyint(v);
    // Rounding comes first, so 32767.4 still fits a limit of 32767; the negated test also rejects
    // NaN.
    if (!(v >= lo && v <= hi)) RaiseError(QStringLiteral("Overflow"), 6);
    return v;
}

}  // namespace

double Strict(const QString& text, double lo, double hi) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok) RaiseError(QStringLiteral("Type mismatch"), 13);
    return InRange(v, lo, hi);
}

double Lenient(const QString& text, double lo, double hi) { return InRange(LeadingNumber(text), lo, hi); }

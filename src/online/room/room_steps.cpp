#include "online/room/room_steps.h"

#include <cmath>

#include "protocol/leading_number.h"
#include "foundation/log.h"

namespace {

double InRange(double v, double lo, double hi) {
    v = std::nearbyint(v);
    if (!(v >= lo && v <= hi)) RaiseError(QStringLiteral("Overflow"), 6);
    return v;
}

}  // namespace

const QString& Steps::F(int i) const {
    if (i < 0 || i >= p_.size()) RaiseError(QStringLiteral("Subscript out of range"), 9);
    return p_[i];
}

void Steps::Log(std::exception_ptr e) const {
    const ProgramError error = AsProgramError(e);
    WriteLog(QString::number(error.Number()) + QLatin1Char(' ') + error.Description() + QStringLiteral(" processing ") +
             p_.value(1));
}

double Strict(const QString& text, double lo, double hi) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok) RaiseError(QStringLiteral("Type mismatch"), 13);
    return InRange(v, lo, hi);
}

double Lenient(const QString& text, double lo, double hi) { return InRange(LeadingNumber(text), lo, hi); }

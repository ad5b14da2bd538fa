/*
 * Strips the blanks first, then walks the rest once with a single index, copying the accepted
 * characters into a string that Qt converts.
 */
#include "protocol/leading_number.h"

namespace {

bool Skipped(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'); }

}  // namespace

double LeadingNumber(const QString& text) {
    QString kept;
    for (QChar c : text) {
        if (!Skipped(c)) kept += c;
    }

    QString number;
    qsizetype i = 0;
    // Copies a run of digits and tells whether there was one. The test below 128 keeps out digits
    // of other scripts, which isDigit also accepts.
    auto digits = [&] {
        const qsizetype from = i;
        while (i < kept.size() && kept.at(i).isDigit() && kept.at(i).unicode() < 128) number += kept.at(i++);
        return i > from;
    };
    if (i < kept.size() && (kept.at(i) == QLatin1Char('+') || kept.at(i) == QLatin1Char('-'))) number += kept.at(i++);
    bool any = digits();
    if (i < kept.size() && kept.at(i) == QLatin1Char('.')) {
        number += kept.at(i++);
        // digits() stands first so that it runs even after whole digits; the other way round "1.5"
        // would read as 1.
        any = digits() || any;
    }
    if (!any) return 0.0;

    // An exponent counts only when digits follow it.
    if (i < kept.size() && QStringLiteral("EeDd").contains(kept.at(i))) {
        QString exponent = QStringLiteral("e");
        qsizetype j = i + 1;
        if (j < kept.size() && (kept.at(j) == QLatin1Char('+') || kept.at(j) == QLatin1Char('-')))
            exponent += kept.at(j++);
        const qsizetype firstDigit = j;
        while (j < kept.size() && kept.at(j).isDigit() && kept.at(j).unicode() < 128) exponent += kept.at(j++);
        if (j > firstDigit) number += exponent;
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    // An overflowing number such as "1e999" fails the conversion and reads as 0.
    return ok ? value : 0.0;
}

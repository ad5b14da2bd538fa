/*
 * Formats numbers through std::to_chars, which ignores the locale, so the decimal separator is a
 * point whatever the user's region. The general form takes correctly rounded scientific digits and
 * lays them out again by hand; the fixed and shortest forms use the library's text almost as it
 * comes.
 */
#include "foundation/text_numbers.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

// The general text form with the given number of significant digits.
QString GeneralText(double v, int digits) {
    if (std::isnan(v)) return QStringLiteral("-1.#IND");
    if (std::isinf(v)) return v < 0 ? QStringLiteral("-1.#INF") : QStringLiteral(" 1.#INF");
    const QString sign = v < 0 ? QStringLiteral("-") : QStringLiteral(" ");
    // Negative zero ends here too, because -0.0 < 0 is false, and so gets a blank and no minus.
    if (v == 0) return QStringLiteral(" 0");

    // d.ddddde+XX, correctly rounded (ties to even) by the standard library.
    char buf[64];
    // One digit stands before the point, hence digits - 1 after it. With seven digits 12345 gives
    // 1.234500e+04, that is mantissa "12345" and exponent 4.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific,
                                   digits - 1);
    const std::string text(buf, res.ptr);
    const size_t e = text.find('e');
    std::string mantissa;
    for (size_t i = 0; i < e; ++i)
        if (text[i] != '.') mantissa += text[i];
    const int exponent = std::stoi(text.substr(e + 1));
    while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();

    std::string out;
    // The exponent is read after rounding, so 999999999999999.9 at fifteen digits counts as 1E+15
    // and takes the exponent form.
    if (exponent >= digits || exponent < -4) {
        out = mantissa.substr(0, 1);
        if (mantissa.size() > 1) out += "." + mantissa.substr(1);
        const int a = std::abs(exponent);
        out += exponent < 0 ? "E-" : "E+";
        if (a < 10) out += '0';
        out += std::to_string(a);
    } else if (exponent >= 0) {
        const size_t whole = static_cast<size_t>(exponent) + 1;
        if (mantissa.size() <= whole) {
            // Puts back zeros that were stripped from the whole part: 1200 has mantissa "12" and
            // exponent 3, so two are added.
            out = mantissa + std::string(whole - mantissa.size(), '0');
        } else {
            out = mantissa.substr(0, whole) + "." + mantissa.substr(whole);
        }
    } else {
        // 0.045 has exponent -2, so one zero goes between the point and "45".
        out = "." + std::string(static_cast<size_t>(-exponent - 1), '0') + mantissa;
    }
    return sign + QString::fromLatin1(out.c_str());
}

}  // namespace

QString SingleText(float v) { return GeneralText(static_cast<double>(v), 7); }

QString DoubleText(double v) { return GeneralText(v, 15); }

QString FixedText(double v, int decimals) {
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    // The buffer holds the 309 whole digits of the largest double, but a very large number of
    // decimals can overflow it; Qt then formats the value.
    if (res.ec != std::errc()) return QString::number(v, 'f', decimals);
    QString out = QString::fromLatin1(buf, res.ptr - buf);
    // "-0.00" is written without its sign.
    bool allZero = true;
    for (QChar c : out)
        if (c.isDigit() && c != QLatin1Char('0')) allZero = false;
    // -0.001 with two decimals rounds to "-0.00" and comes out as "0.00".
    if (allZero && out.startsWith(QLatin1Char('-'))) out.remove(0, 1);
    return out;
}

QString ShortestText(float v) {
    char buf[128];
    // The value must stay a float here: widened to double, 0.7f would need the text
    // 0.699999988079071 to read back exactly.
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (res.ec != std::errc()) return QString::number(static_cast<double>(v));
    return QString::fromLatin1(buf, res.ptr - buf);
}

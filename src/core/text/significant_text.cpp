/*
 * Turns a double into decimal text by letting std::to_chars round it once, then laying out the
 * digits by hand in plain or scientific notation. Both public functions go through Format:
 * FormatSignificant lets the exponent pick the notation, while FormatFieldValue measures the plain
 * text first and falls back to scientific.
 */
#include "core/text/significant_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace korvanel {

namespace {

enum class Notation { Auto, Plain, Scientific };

std::string Format(double value, int digits, bool keep_zeros, Notation notation) {
    if (std::isnan(value)) return "Nan";
    if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
    digits = std::clamp(digits, 1, 17);
    // Scientific text gives the correctly rounded digits and the decimal
    // exponent of the rounded value: "d.ddde+XX".
    std::array<char, 64> buf{};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(value),
                                   std::chars_format::scientific, digits - 1);
    const std::string sci(buf.data(), res.ptr);
    const std::size_t e = sci.find('e');
    std::string mantissa;  // the significant digits, without the point
    for (std::size_t i = 0; i < e; ++i) {
        if (sci[i] != '.') mantissa += sci[i];
    }
    int exponent = 0;
    // from_chars takes a minus but no plus, so "e+04" is read from the "0" and "e-05" from the
    // "-".
    std::from_chars(sci.data() + e + (sci[e + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exponent);
    const bool zero = value == 0.0;
    if (zero) exponent = 0;

    std::string text = std::signbit(value) && !zero ? "-" : "";
    // The exponent is the one after rounding: 0.000099996 to 4 digits becomes 1.000e-04, so it
    // stays plain as "0.0001".
    const bool scientific = notation == Notation::Scientific ||
                            (notation == Notation::Auto && (exponent < -4 || exponent >= 15));
    if (!zero && scientific) {
        std::string m = mantissa.substr(0, 1);
        std::string frac = mantissa.substr(1);
        // For a fraction of zeros alone the search gives npos, and npos + 1 wraps to 0, so
        // everything is erased and no point is written.
        if (!keep_zeros) frac.erase(frac.find_last_not_of('0') + 1);
        if (!frac.empty()) m += "." + frac;
        const char* sign = exponent < 0 ? "-" : "+";
        const int mag = std::abs(exponent);
        text += m + "e" + sign + (mag < 10 ? "0" : "") + std::to_string(mag);
        return text;
    }
    std::string whole, frac;
    if (exponent >= 0) {
        // Digits beyond the mantissa are zeros of the integer part.
        const std::size_t int_digits = static_cast<std::size_t>(exponent) + 1;
        // 12346 to 4 digits has mantissa "1235" and exponent 4: five integer digits, so one "0" is
        // appended, giving "12350".
        whole = mantissa.substr(0, std::min(int_digits, mantissa.size()));
        whole.append(int_digits > mantissa.size() ? int_digits - mantissa.size() : 0, '0');
        frac = int_digits < mantissa.size() ? mantissa.substr(int_digits) : "";
    } else {
        whole = "0";
        // 0.001234 has exponent -3, so two zeros go before "1234".
        frac = std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa;
    }
    if (!keep_zeros) frac.erase(frac.find_last_not_of('0') + 1);
    if (zero && !keep_zeros) frac.clear();
    text += whole;
    if (!frac.empty()) text += "." + frac;
    return text;
}

}  // namespace

std::string FormatSignificant(double value, int digits, bool keep_zeros) {
    return Format(value, digits, keep_zeros, Notation::Auto);
}

std::string FormatFieldValue(double value) {
    if (!std::isfinite(value)) return FormatSignificant(value, kFieldDigits);
    // Far beyond the field either way: no need to lay out hundreds of zeros.
    if (value != 0.0 && (std::fabs(value) < 1e-12 || std::fabs(value) >= 1e12)) {
        return Format(value, kFieldDigits, false, Notation::Scientific);
    }
    std::string plain = Format(value, kFieldDigits, false, Notation::Plain);
    // Trailing zeros are already gone when the length is measured, so 0.001 stays plain while
    // 0.00123457, ten characters, turns scientific.
    if (plain.size() <= kFieldChars) return plain;
    return Format(value, kFieldDigits, false, Notation::Scientific);
}

}  // namespace korvanel

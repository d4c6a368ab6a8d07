#include "core/text/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace korvanel {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (x != b[i]) return false;
    }
    return true;
}

// Converts a syntactically checked decimal number (no sign) to a double.
// from_chars leaves the value alone when it is out of range, so overflow and
// underflow are resolved here: too large becomes infinity, too small zero.
double ConvertUnsigned(std::string_view digits) {
    double v = 0.0;
    const char* first = digits.data();
    const char* last = first + digits.size();
    auto res = std::from_chars(first, last, v, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // Decimal exponent of the leading significant digit decides.
        long long point = -1, lead = -1, exp = 0, idx = 0;
        std::size_t i = 0;
        for (; i < digits.size() && digits[i] != 'e' && digits[i] != 'E'; ++i) {
            if (digits[i] == '.') { point = idx; continue; }
            if (lead < 0 && digits[i] != '0') lead = idx;
            ++idx;
        }
        if (point < 0) point = idx;
        if (i < digits.size()) {
            ++i;
            bool neg = false;
            if (i < digits.size() && (digits[i] == '+' || digits[i] == '-')) neg = digits[i++] == '-';
            for (; i < digits.size(); ++i) {
                if (exp < 100000000) exp = exp * 10 + (digits[i] - '0');
            }
            if (neg) exp = -exp;
        }
        if (lead < 0) return 0.0;
        return (point - lead - 1 + exp) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return v;
}

}  // namespace

bool ParseNumberToken(std::string_view s, bool exponent_needs_digits, double& out) {
    bool negative = false;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    const std::string_view body = s.substr(i);
    if (EqualsNoCase(body, "inf")) {
        out = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return true;
    }
    if (EqualsNoCase(body, "nan")) {
        out = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    std::size_t mantissa_digits = 0;
    while (i < s.size() && IsDigit(s[i])) { ++i; ++mantissa_digits; }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) { ++i; ++mantissa_digits; }
    }
    if (mantissa_digits == 0) return false;
    const std::size_t mantissa_end = i;
    bool has_exponent_digits = false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        if (i + 1 == s.size()) return false;  // "E" may not be the last character
        ++i;
        if (s[i] == '+' || s[i] == '-') ++i;
        while (i < s.size() && IsDigit(s[i])) { ++i; has_exponent_digits = true; }
        if (exponent_needs_digits && !has_exponent_digits) return false;
    }
    if (i != s.size()) return false;
    // A sign without digits after the "E" counts as the exponent 0.
    const std::size_t start = s.size() - body.size();
    const std::string_view number = has_exponent_digits ? body : s.substr(start, mantissa_end - start);
    double v = ConvertUnsigned(number);
    out = negative ? -v : v;
    return true;
}

double ParseEditValue(std::string_view text) {
    if (text.size() > 255) return 0.0;
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    double v = 0.0;
    if (!ParseNumberToken(text.substr(i), false, v)) return 0.0;
    return v;
}

namespace {

std::string PadLeft(std::string s, int width) {
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
    return s;
}

std::string NonFinite(double v) {
    if (std::isnan(v)) return "Nan";
    return v > 0 ? "+Inf" : "-Inf";
}

}  // namespace

std::string FormatFixed(double value, int width, int decimals) {
    if (!std::isfinite(value)) return PadLeft(NonFinite(value), width);
    std::array<char, 400> buf{};
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed, decimals);
    return PadLeft(std::string(buf.data(), res.ptr), width);
}

std::string FormatInt(std::int64_t value, int width) {
    std::array<char, 32> buf{};
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    return PadLeft(std::string(buf.data(), res.ptr), width);
}

namespace {

// Plain decimal text of `value` with `digits` significant digits, in fixed
// notation for moderate exponents and with an exponent otherwise; trailing
// zeros of the fraction dropped.
std::string DecimalText(double value, int digits) {
    std::array<char, 64> buf{};
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific, digits - 1);
    std::string sci(buf.data(), res.ptr);
    const std::size_t e = sci.find('e');
    const int exp = std::stoi(sci.substr(e + 1));
    // The sign is kept apart as a plain pointer: GCC 12 at -O3 warns falsely
    // about small string assignments here.
    const bool negative = sci[0] == '-';
    const char* sign = negative ? "-" : "";
    const std::string mant = sci.substr(negative ? 1 : 0, e - (negative ? 1 : 0));
    std::string ds;
    for (char c : mant) if (c != '.') ds += c;
    while (ds.size() > 1 && ds.back() == '0') ds.pop_back();
    if (exp < -6 || exp > 15) {
        std::string m = ds.substr(0, 1);
        if (ds.size() > 1) m.append(".").append(ds, 1);
        return sign + m + "e" + std::to_string(exp);
    }
    std::string out;
    if (exp < 0) {
        out.assign("0.").append(static_cast<std::size_t>(-exp - 1), '0').append(ds);
    } else if (static_cast<int>(ds.size()) <= exp + 1) {
        out = ds + std::string(static_cast<std::size_t>(exp + 1) - ds.size(), '0');
    } else {
        out.assign(ds, 0, static_cast<std::size_t>(exp + 1)).append(".").append(ds, static_cast<std::size_t>(exp + 1));
    }
    return sign + out;
}

}  // namespace

std::string FormatShortest(double value) {
    if (!std::isfinite(value)) return NonFinite(value);
    if (value == 0.0) return std::signbit(value) ? "-0" : "0";
    for (int digits = 1; digits < 10; ++digits) {
        std::string text = DecimalText(value, digits);
        if (ParseEditValue(text) == value) return text;
    }
    // Ten digits rounded up can pass the largest double: the text would read
    // as infinity, so such a value gets all seventeen digits instead.
    std::string text = DecimalText(value, 10);
    if (!std::isfinite(ParseEditValue(text))) text = DecimalText(value, 17);
    return text;
}

std::string FormatRoundTrip(double value) {
    if (!std::isfinite(value)) return NonFinite(value);
    if (value == 0.0) return std::signbit(value) ? "-0" : "0";
    for (int digits = 1; digits < 17; ++digits) {
        std::string text = DecimalText(value, digits);
        if (ParseEditValue(text) == value) return text;
    }
    // Seventeen significant digits single out every double.
    return DecimalText(value, 17);
}

bool ParsePositiveNumber(std::string_view token, double& out) {
    return ParseNumberToken(token, true, out) && std::isfinite(out) && out > 0.0;
}

std::string FormatCsv(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    std::array<char, 64> buf{};
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::general, 17);
    return std::string(buf.data(), res.ptr);
}

std::string FormatExponent(double value) {
    std::array<char, 64> buf{};
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific);
    return std::string(buf.data(), res.ptr);
}

}  // namespace korvanel

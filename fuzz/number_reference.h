#pragma once
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

// An independent reading of a decimal number for the fuzz targets to compare
// with: the C library's strtod in the "C" locale, which rounds correctly and
// takes a superset of our syntax, so whatever our reader accepts it must read
// to the same double.
namespace korvanel::fuzz {

// False when strtod does not take the whole token.
inline bool ReferenceDecimal(std::string_view token, double& out) {
    const std::string s(token);
    char* end = nullptr;
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size();
}

// True when both are the same double, every NaN counting as one value.
inline bool SameDouble(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

inline bool IsInfOrNanWord(std::string_view token) {
    if (!token.empty() && (token[0] == '+' || token[0] == '-')) token.remove_prefix(1);
    if (token.size() != 3) return false;
    std::string lower;
    for (char c : token) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower == "inf" || lower == "nan";
}

}  // namespace korvanel::fuzz

#pragma once
#include <string>
#include <string_view>

// The shape of a read-only field's text, for the fuzz targets and the soak
// test to check every text the form shows.
namespace korvanel::fuzz {

// "%W.Df": blanks, an optional "-", digits, ".", exactly D digits, at least W
// wide with no blank to spare; or a non-finite word right-aligned in W.
inline bool WellFormed(const std::string& text, std::size_t width, std::size_t decimals) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (text.size() < width) return false;
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    const std::string_view body = std::string_view(text).substr(i);
    if (i > 0 && text.size() != width) return false;
    if (body == "+Inf" || body == "-Inf" || body == "Nan") return true;
    std::size_t j = 0;
    if (j < body.size() && body[j] == '-') ++j;
    const std::size_t int_start = j;
    while (j < body.size() && digit(body[j])) ++j;
    if (j == int_start || j >= body.size() || body[j] != '.') return false;
    ++j;
    const std::size_t frac_start = j;
    while (j < body.size() && digit(body[j])) ++j;
    return j == body.size() && j - frac_start == decimals;
}

}  // namespace korvanel::fuzz

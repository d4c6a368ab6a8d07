#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Number text in and out, independent of the process locale: GTK switches the
// C locale at start-up, so nothing here may go through strtod or printf.
namespace korvanel {

// The input fields' reading of a text: never fails, anything that is not a
// complete number gives 0. Also accepts "Inf"/"Nan" in any case after an
// optional sign, so every text the program itself shows reads back.
double ParseEditValue(std::string_view text);

// Strict number syntax shared with the parameter-file reader: optional sign,
// digits with optional "." and fraction, optional exponent; "Inf"/"Nan" in any
// case. Returns false when the token is not such a number.
bool ParseNumberToken(std::string_view token, bool exponent_needs_digits, double& out);

// A token as ParseNumberToken reads it (exponent digits required) that is
// finite and above 0: a frequency, a Q, a component value.
bool ParsePositiveNumber(std::string_view token, double& out);

// printf-style "%W.Df" with "." always; non-finite values as "+Inf", "-Inf",
// "Nan", right-aligned in the width. Ties follow the exact binary value.
std::string FormatFixed(double value, int width, int decimals);
inline std::string Format62(double v) { return FormatFixed(v, 6, 2); }
inline std::string Format53(double v) { return FormatFixed(v, 5, 3); }

// "%Wd".
std::string FormatInt(std::int64_t value, int width);

// Shortest text of at most 10 significant digits that ParseEditValue reads as
// exactly `value`; 10 digits when none does. Non-finite values as "+Inf",
// "-Inf", "Nan".
std::string FormatShortest(double value);

// Shortest text in FormatShortest's notation that reads back as exactly
// `value`, with as many significant digits as that takes (at most 17), for
// files that must give back the very double they were given. Non-finite
// values as FormatShortest writes them.
std::string FormatRoundTrip(double value);

// 17 significant digits in the shortest notation; "nan", "inf", "-inf".
std::string FormatCsv(double value);

// The shortest text that reads back as exactly `value`, always with an
// exponent ("4.66e-02", "1e+04"): circuit simulators read a plain number's
// trailing letters as a scale ("1m" is a thousandth), an exponent never.
// Finite values only.
std::string FormatExponent(double value);

}  // namespace korvanel

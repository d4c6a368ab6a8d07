#pragma once
#include <cstddef>
#include <string>

// Numbers to a given count of significant digits, for values read off the
// graph and written to other tools. Never consults the locale: "." always.
namespace korvanel {

// `value` rounded to `digits` significant digits (1 .. 17; ties follow the
// exact binary value). Plain notation while the rounded magnitude lies in
// [1e-4, 1e15), as in "40.78", "0.001234" or "12350"; outside it, scientific
// as in "1.234e-05" or "-2.5e+17". Zeros after the decimal point are dropped
// ("7.1", "100") unless `keep_zeros`, which keeps all `digits` of them
// ("7.100", "100.0"). Zero is "0" ("0.000" with keep_zeros). Non-finite values
// are "+Inf", "-Inf" and "Nan".
std::string FormatSignificant(double value, int digits, bool keep_zeros = false);

// What the program types into an input field for a value it computed (a
// fit, a library driver, the optimiser): a text the field shows whole, and
// which the field then reads as the design's value, so what is shown is what
// is computed with. kFieldDigits significant digits, zeros after the point
// dropped; plain notation while that takes at most kFieldChars characters
// ("10.8487", "123457000", "-0.123457"), scientific beyond ("1.23457e-04",
// "1.23457e+09"). Non-finite values as FormatSignificant writes them.
inline constexpr int kFieldDigits = 6;
inline constexpr std::size_t kFieldChars = 9;  // "-0.123457", the widest six digits below 1
std::string FormatFieldValue(double value);

}  // namespace korvanel

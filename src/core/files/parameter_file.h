#pragma once
#include <array>
#include <string>
#include <string_view>

#include "core/files/file_error.h"
#include "core/files/safe_save.h"
#include "core/model/parameter_set.h"

// The ".param" file: the 24 circuit values in SI units, one per line, in the
// order of FileLineOrder(). No header and no version, so any text file holding
// 24 numbers in that order opens.
namespace korvanel {

using ParameterValues = std::array<double, kFileValueCount>;

// The values a file holds for this parameter set, in line order.
ParameterValues FileValues(const ParameterSet& params);

// One line's text without its line feed, always 24 characters: " 1.0500000000000000E+001",
// "-0.0000000000000000E+000", right-aligned "+Inf", "-Inf", "Nan". Seventeen
// significant digits bring every finite double back bit for bit.
std::string FormatFileNumber(double value);
// The whole file: 24 such lines, each ending in a line feed (600 bytes).
std::string FormatParameterFile(const ParameterValues& values);

// Reads file text. Blanks and control characters before a number are skipped
// across lines; a number is the following run of visible characters in the
// input fields' syntax (an exponent needs digits) or Inf/Nan in any case;
// the rest of its line is ignored, and so is everything after the 24th line.
// When the text ends while blanks are being skipped the value is 0; when it
// ends right after the previous line end, that number is missing. On failure
// returns false with `error_line` the 1-based line in the text, and leaves
// `out` unchanged.
bool ParseParameterFile(std::string_view text, ParameterValues& out, int& error_line);

// Saves by temporary file and rename (see SaveFileSafely).
bool SaveParameterFile(const std::string& path, const ParameterSet& params, FileError& err);
bool SaveParameterFile(const std::string& path, const ParameterSet& params, SaveCalls& calls, FileError& err);

// Reads and checks the whole file before anything is handed out: on failure
// `out` is unchanged and `err` names the file and, for "Invalid input", the line.
bool LoadParameterFile(const std::string& path, ParameterValues& out, FileError& err);

}  // namespace korvanel

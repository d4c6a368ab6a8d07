#pragma once
#include <array>
#include <string>
#include <string_view>

#include "core/files/file_error.h"
#include "core/files/safe_save.h"
#include "core/files/switches_section.h"
#include "core/model/limits.h"
#include "core/model/parameter_set.h"

// The ".param" file: the 24 circuit values in SI units, one per line, in the
// order of FileLineOrder(). No header and no version, so any text file holding
// 24 numbers in that order opens. A design saved by this program adds, after
// the 24th line, its switches section (see switches_section.h) and then,
// when a limit is set, its limits section (see limits_section.h); the 24
// lines stay exactly the 600 bytes they always were.
namespace korvanel {

using ParameterValues = std::array<double, kFileValueCount>;

// Everything a file holds.
struct ParameterFileContents {
    ParameterValues values{};
    bool has_limits = false;  // the file has the limits section
    Limits limits{};          // the section's limits; all 0 when it has none
    bool has_switches = false;  // the file has the switches section
    DesignSwitches switches{};  // the section's; the defaults when it has none
};

// The values a file holds for this parameter set, in line order.
ParameterValues FileValues(const ParameterSet& params);

// One line's text without its line feed, always 24 characters: " 1.0500000000000000E+001",
// "-0.0000000000000000E+000", right-aligned "+Inf", "-Inf", "Nan". Seventeen
// significant digits bring every finite double back bit for bit.
std::string FormatFileNumber(double value);
// The whole file: 24 such lines, each ending in a line feed (600 bytes),
// then the limits section when a limit is set; with `switches`, their
// section between the two.
std::string FormatParameterFile(const ParameterValues& values);
std::string FormatParameterFile(const ParameterValues& values, const Limits& limits);
std::string FormatParameterFile(const ParameterValues& values, const DesignSwitches& switches, const Limits& limits);

// Reads file text. Blanks and control characters before a number are skipped
// across lines; a number is the following run of visible characters in the
// input fields' syntax (an exponent needs digits) or Inf/Nan in any case;
// the rest of its line is ignored. When the text ends while blanks are being
// skipped the value is 0; when it ends right after the previous line end,
// that number is missing. The text after the 24th value's line is ignored
// up to the first section tag; the switches section, then the limits
// section, are read strictly from there (see ParseSwitchesSection and
// ParseLimitsSection). On failure returns false with `error_line` the
// 1-based line in the text and `reason` what is wrong with a line of the
// section (empty for a fault in the 24 values), and leaves `out` unchanged.
bool ParseParameterFile(std::string_view text, ParameterFileContents& out, int& error_line, std::string& reason);
// The values alone, refusing what the full reading refuses.
bool ParseParameterFile(std::string_view text, ParameterValues& out, int& error_line);

// Saves by temporary file and rename (see SaveFileSafely). Without `limits`
// the file has no limits section, without `switches` no switches section: a
// design is saved with both, as the main window and --write-param save it.
bool SaveParameterFile(const std::string& path, const ParameterSet& params, const DesignSwitches& switches,
                       const Limits& limits, SaveCalls& calls, FileError& err);
bool SaveParameterFile(const std::string& path, const ParameterSet& params, const DesignSwitches& switches,
                       const Limits& limits, FileError& err);
bool SaveParameterFile(const std::string& path, const ParameterSet& params, const Limits& limits, FileError& err);
bool SaveParameterFile(const std::string& path, const ParameterSet& params, const Limits& limits, SaveCalls& calls,
                       FileError& err);
bool SaveParameterFile(const std::string& path, const ParameterSet& params, FileError& err);
bool SaveParameterFile(const std::string& path, const ParameterSet& params, SaveCalls& calls, FileError& err);

// Reads and checks the whole file before anything is handed out: on failure
// `out` is unchanged and `err` names the file and, for "Invalid input", the
// line, and for a line of a section what is wrong with it.
bool LoadParameterFile(const std::string& path, ParameterFileContents& out, FileError& err);
bool LoadParameterFile(const std::string& path, ParameterValues& out, FileError& err);

}  // namespace korvanel

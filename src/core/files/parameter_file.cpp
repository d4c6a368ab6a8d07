/*
 * Writes and reads the parameter file: one number per line in a fixed order, then an optional
 * switches section and an optional limits section. Saving goes from ParameterSet through
 * FileValues and FormatParameterFile to SaveFileSafely; loading reads the text, parses the
 * numbers, then hands the remainder to the two section parsers in turn. The shorter overloads
 * forward to the fuller ones or leave sections out. Parsing fills the caller's result only after
 * all parts have been accepted.
 */
#include "core/files/parameter_file.h"

#include <charconv>
#include <cmath>

#include "core/files/file_read.h"
#include "core/files/limits_section.h"
#include "core/text/number_text.h"
#include "core/text/text_scanner.h"

namespace korvanel {

namespace {

// Sign, "d.", 16 digits, 'E', exponent sign and 3 exponent digits: 1 + 2 + 16 + 1 + 1 + 3 = 24.
constexpr std::size_t kLineWidth = 24;

// The text must not be longer than kLineWidth, or the unsigned subtraction wraps round.
std::string RightAligned(std::string_view text) {
    std::string line(kLineWidth - text.size(), ' ');
    line += text;
    return line;
}

}  // namespace

ParameterValues FileValues(const ParameterSet& params) {
    ParameterValues values{};
    const auto& order = FileLineOrder();
    for (std::size_t i = 0; i < kFileValueCount; ++i) values[i] = params.Input(order[i]);
    return values;
}

// Examples: 5 gives " 5.0000000000000000E+000" and -0.001 gives "-1.0000000000000000E-003". With
// 17 significant digits every finite double can be read back exactly.
std::string FormatFileNumber(double value) {
    if (std::isnan(value)) return RightAligned("Nan");
    if (std::isinf(value)) return RightAligned(value > 0 ? "+Inf" : "-Inf");
    // to_chars gives "d.<16 digits>e±XX[X]", rounded to nearest, with "-"
    // for negative zero too; only the exponent needs widening to 3 digits.
    char buf[40];
    // The sign is taken off here and written separately below, so that positive numbers get a
    // space in its place and the columns line up.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 16);
    const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    const std::size_t e = sci.find('e');
    std::string line(1, std::signbit(value) ? '-' : ' ');
    line += sci.substr(0, e);
    line += 'E';
    line += sci[e + 1];
    const std::string_view exp_digits = sci.substr(e + 2);
    // to_chars writes at least two exponent digits and a double needs at most three, so the count
    // is 1 or 0 and cannot wrap.
    line.append(3 - exp_digits.size(), '0');
    line += exp_digits;
    return line;
}

std::string FormatParameterFile(const ParameterValues& values) {
    std::string text;
    text.reserve(kFileValueCount * (kLineWidth + 1));
    for (double v : values) {
        text += FormatFileNumber(v);
        text += '\n';
    }
    return text;
}

std::string FormatParameterFile(const ParameterValues& values, const Limits& limits) {
    return FormatParameterFile(values) + FormatLimitsSection(limits);
}

// The order matters: the limits parser refuses a switches tag that comes after its own.
std::string FormatParameterFile(const ParameterValues& values, const DesignSwitches& switches, const Limits& limits) {
    return FormatParameterFile(values) + FormatSwitchesSection(switches) + FormatLimitsSection(limits);
}

// A bad or missing number fails with an empty reason; the section parsers supply one for their own
// faults.
bool ParseParameterFile(std::string_view text, ParameterFileContents& out, int& error_line, std::string& reason) {
    reason.clear();
    ParameterValues values{};
    TextScanner scan(text);
    for (double& value : values) {
        const std::size_t skipped = scan.SkipBlanks();
        if (scan.AtEnd()) {
            if (skipped == 0) {
                // The missing number belongs on the line after the last one read.
                const bool ends_a_line = !text.empty() && (text.back() == '\n' || text.back() == '\r');
                error_line = scan.Line() + (text.empty() || ends_a_line ? 0 : 1);
                return false;
            }
            // Blanks at the very end of the text stand for one 0. If more values are due, the next
            // round finds nothing left to skip and fails above.
            value = 0;
            continue;
        }
        const int line = scan.Line();
        if (!ParseNumberToken(scan.TakeToken(), true, value)) {
            error_line = line;
            return false;
        }
        // Text after a number is dropped. After the last number this also puts the scanner at the
        // start of the next line, where the sections are looked for.
        scan.SkipLine();
    }
    const std::string_view rest = text.substr(scan.Position());
    SwitchesSectionResult switches;
    if (!ParseSwitchesSection(rest, scan.Line(), switches, error_line, reason)) return false;
    LimitsSectionResult section;
    // Starts where the switches parser stopped, with the matching line number, so errors in either
    // section name a line of the whole file.
    if (!ParseLimitsSection(rest.substr(switches.rest_offset), switches.rest_line, section, error_line, reason)) {
        return false;
    }
    out = ParameterFileContents{values, section.found, section.limits, switches.found, switches.switches};
    return true;
}

// For callers that want the numbers alone. A malformed section still makes the file fail, though
// its reason is not passed on.
bool ParseParameterFile(std::string_view text, ParameterValues& out, int& error_line) {
    ParameterFileContents contents;
    std::string reason;
    if (!ParseParameterFile(text, contents, error_line, reason)) return false;
    out = contents.values;
    return true;
}

bool SaveParameterFile(const std::string& path, const ParameterSet& params, const DesignSwitches& switches,
                       const Limits& limits, SaveCalls& calls, FileError& err) {
    return SaveFileSafely(path, FormatParameterFile(FileValues(params), switches, limits), calls, err);
}

bool SaveParameterFile(const std::string& path, const ParameterSet& params, const DesignSwitches& switches,
                       const Limits& limits, FileError& err) {
    SaveCalls calls;
    return SaveParameterFile(path, params, switches, limits, calls, err);
}

// Writes no switches section at all, so switches already in the file at this path are lost when it
// is replaced.
bool SaveParameterFile(const std::string& path, const ParameterSet& params, const Limits& limits, SaveCalls& calls,
                       FileError& err) {
    return SaveFileSafely(path, FormatParameterFile(FileValues(params), limits), calls, err);
}

bool SaveParameterFile(const std::string& path, const ParameterSet& params, const Limits& limits, FileError& err) {
    SaveCalls calls;
    return SaveParameterFile(path, params, limits, calls, err);
}

// With no limit set the limits section is empty, so the file holds just the numbers.
bool SaveParameterFile(const std::string& path, const ParameterSet& params, SaveCalls& calls, FileError& err) {
    return SaveParameterFile(path, params, Limits{}, calls, err);
}

bool SaveParameterFile(const std::string& path, const ParameterSet& params, FileError& err) {
    return SaveParameterFile(path, params, Limits{}, err);
}

bool LoadParameterFile(const std::string& path, ParameterFileContents& out, FileError& err) {
    std::string text;
    if (!ReadRegularFile(path, text, err)) return false;
    int line = 0;
    std::string reason;
    // On failure `out` keeps its old contents, so a design already loaded survives a bad file.
    if (!ParseParameterFile(text, out, line, reason)) {
        err = InvalidInput(path, line, reason);
        return false;
    }
    return true;
}

bool LoadParameterFile(const std::string& path, ParameterValues& out, FileError& err) {
    ParameterFileContents contents;
    if (!LoadParameterFile(path, contents, err)) return false;
    out = contents.values;
    return true;
}

}  // namespace korvanel

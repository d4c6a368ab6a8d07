// The parameter-file reader on arbitrary bytes: it must end, accept exactly
// what it documents, read numbers as the C library rounds them, leave its
// output alone on failure, and read back bit for bit whatever it writes, the
// limits section included, where only space and tab are blanks (the
// switches section has a target of its own).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/files/file_error.h"
#include "core/files/limits_section.h"
#include "core/files/parameter_file.h"
#include "core/text/display_text.h"
#include "core/text/number_text.h"
#include "core/text/text_scanner.h"
#include "fuzz_check.h"
#include "number_reference.h"

namespace {

using korvanel::fuzz::IsInfOrNanWord;
using korvanel::fuzz::ReferenceDecimal;
using korvanel::fuzz::SameDouble;

// Lines as the scanner counts them: every LF, CR LF or lone CR ends one.
int LineCount(std::string_view text) {
    int lines = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))) ++lines;
    }
    return lines;
}

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// The scanner alone: tokens are runs of visible characters of bounded
// length, each call makes progress, and the line count only grows.
void CheckScanner(std::string_view text) {
    korvanel::TextScanner scan(text);
    const int lines = LineCount(text);
    int last_line = 1;
    std::size_t steps = 0;
    while (!scan.AtEnd()) {
        FUZZ_CHECK(++steps <= text.size() + 1, "the scanner stopped making progress");
        scan.SkipBlanks();
        if (scan.AtEnd()) break;
        const std::string_view token = scan.TakeToken();
        FUZZ_CHECK(!token.empty() && token.size() <= korvanel::TextScanner::kMaxToken, "token length");
        for (char c : token) FUZZ_CHECK(!IsBlank(c), "blank inside a token");
        // The number syntax on the token: accepted with a required exponent
        // digit means accepted without, with the same value, and the same
        // value as the input fields and the C library read.
        double strict = 0.0;
        if (korvanel::ParseNumberToken(token, true, strict)) {
            double loose = 0.0;
            FUZZ_CHECK(korvanel::ParseNumberToken(token, false, loose), "strict accepts, loose refuses");
            FUZZ_CHECK(SameDouble(strict, loose), "strict and loose readings differ");
            FUZZ_CHECK(SameDouble(korvanel::ParseEditValue(token), strict), "field and file readings differ");
            double reference = 0.0;
            if (!IsInfOrNanWord(token)) {
                FUZZ_CHECK(ReferenceDecimal(token, reference), "strtod refuses an accepted token");
                FUZZ_CHECK(SameDouble(strict, reference), std::string(token));
            }
        }
        scan.SkipLine();
        FUZZ_CHECK(scan.Line() >= last_line && scan.Line() <= lines, "line count out of step");
        last_line = scan.Line();
    }
}

// A control byte a section's line may hold: only tab is a blank there, and
// CR and LF end lines.
bool IsSectionControl(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u < 0x20 && c != '\t' && c != '\r' && c != '\n') || u == 0x7F;
}

// The text after the first whole line that reads "[limits]" with only spaces
// and tabs around it: in a file that reads, that line is the section's tag
// (a line of the 24 values would have to be a number).
std::string_view AfterLimitsTag(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = pos;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
        std::string_view line = text.substr(pos, end - pos);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        pos = end < text.size() ? end + 1 : end;
        if (line == korvanel::kLimitsTag) return text.substr(pos);
    }
    return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckScanner(text);
    // Whatever bytes a file name holds, its display text is UTF-8, which
    // DisplayText leaves as it is.
    const std::string shown = korvanel::DisplayText(text);
    FUZZ_CHECK(korvanel::DisplayText(shown) == shown, "display text is not UTF-8");

    korvanel::ParameterFileContents contents;
    contents.values.fill(12345.0);
    contents.limits[korvanel::Limit::Pe] = 54321.0;
    const korvanel::ParameterFileContents untouched = contents;
    int error_line = -7;
    std::string reason = "stale";
    const bool read = korvanel::ParseParameterFile(text, contents, error_line, reason);
    if (!read) {
        for (double v : contents.values) FUZZ_CHECK(v == 12345.0, "a failed read changed the values");
        FUZZ_CHECK(contents.limits == untouched.limits && !contents.has_limits, "a failed read changed the limits");
        FUZZ_CHECK(contents.switches == untouched.switches && !contents.has_switches,
                   "a failed read changed the switches");
        FUZZ_CHECK(error_line >= 1 && error_line <= LineCount(text) + 1, "error line " + std::to_string(error_line));
        // A section's line comes after the 24 values' lines and its tag line.
        FUZZ_CHECK(reason.empty() || error_line >= 26, "a section fault on line " + std::to_string(error_line));
        const std::string message = korvanel::InvalidInput("x.param", error_line, reason).UserText();
        FUZZ_CHECK(korvanel::DisplayText(message) == message, "the message is not UTF-8");
        for (char c : message) {
            FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F, "a control byte in the message");
        }
        return 0;
    }
    FUZZ_CHECK(reason.empty(), "a reason for a file that reads");
    const korvanel::Limits& limits = contents.limits;
    for (const korvanel::LimitInfo& info : korvanel::LimitInfos()) {
        FUZZ_CHECK(limits[info.id] == 0.0 || limits.IsSet(info.id), "a limit that is neither set nor 0");
        FUZZ_CHECK(!std::signbit(limits[info.id]), "a limit of -0");
    }
    FUZZ_CHECK(contents.has_limits || limits == korvanel::Limits{}, "limits without a section");
    if (text.find(korvanel::kLimitsTag) == std::string_view::npos) FUZZ_CHECK(!contents.has_limits, "a section untagged");
    // Only space and tab are blanks: a section that reads holds no other control.
    if (contents.has_limits) {
        for (char c : AfterLimitsTag(text)) FUZZ_CHECK(!IsSectionControl(c), "a control byte read as a blank");
    }

    // Whatever was read, written and read again, is the same to the bit: the
    // 24 lines as ever, the section after them only when a limit is set.
    const std::string lines = korvanel::FormatParameterFile(contents.values);
    FUZZ_CHECK(lines.size() == 600, "a written file is 600 bytes");
    for (std::size_t line = 0; line < 24; ++line) FUZZ_CHECK(lines[line * 25 + 24] == '\n', "line width");
    const std::string written = korvanel::FormatParameterFile(contents.values, limits);
    FUZZ_CHECK(written.compare(0, 600, lines) == 0, "the section changed the 24 lines");
    FUZZ_CHECK((written.size() > 600) == limits.AnySet(), "a section without limits, or limits without one");
    korvanel::ParameterFileContents again;
    FUZZ_CHECK(korvanel::ParseParameterFile(written, again, error_line, reason), "own file refused: " + reason);
    for (std::size_t i = 0; i < contents.values.size(); ++i) {
        FUZZ_CHECK(SameDouble(contents.values[i], again.values[i]), korvanel::FormatFileNumber(contents.values[i]));
    }
    FUZZ_CHECK(again.has_limits == limits.AnySet(), "the section read back");
    for (const korvanel::LimitInfo& info : korvanel::LimitInfos()) {
        FUZZ_CHECK(SameDouble(again.limits[info.id], limits[info.id]), std::string(info.name));
    }
    return 0;
}

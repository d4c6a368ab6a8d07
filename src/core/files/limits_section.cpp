/*
 * Writes and reads the block of NAME=VALUE lines that holds the limits. The parser walks the text
 * line by line, passes over everything up to the tag, then gives each line that is not blank to
 * ReadLimitLine, which returns an empty string or the reason for refusal. Results gather in a
 * local copy that reaches the caller only when the last line has passed.
 */
#include "core/files/limits_section.h"

#include <cmath>

#include "core/files/section_lines.h"
#include "core/files/switches_section.h"
#include "core/text/number_text.h"

namespace korvanel {

namespace {

// One NAME=VALUE line into `limits`; the reason when it cannot be.
std::string ReadLimitLine(std::string_view line, Limits& limits, bool (&seen)[kLimitCount]) {
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return "expected NAME=VALUE, got " + QuotedLine(line);
    const std::string_view name = TrimmedLine(line.substr(0, eq));
    const std::string_view text = TrimmedLine(line.substr(eq + 1));
    Limit id{};
    if (!FindLimit(name, id)) return "unknown limit " + QuotedLine(name) + " (" + LimitNameList() + ")";
    // Marked before the value is looked at, so a name counts as given even when its value is
    // empty: "Xmax=" followed by "Xmax=5" is refused.
    bool& was_seen = seen[static_cast<std::size_t>(id)];
    if (was_seen) return std::string(name) + " is given twice";
    was_seen = true;
    const std::string shown = std::string(name) + ": " + QuotedLine(text);
    double value = 0;
    // An empty value skips the number parser and leaves 0, which means not set.
    if (!text.empty() && !ParseNumberToken(text, true, value)) return shown + " is not a number";
    // Must come before the sign test, since a NaN compares false with 0 and would pass it.
    if (!std::isfinite(value)) return shown + " is not a finite number";
    if (value < 0) return shown + " is negative";
    limits[id] = value == 0 ? 0.0 : value;  // "-0" is no limit either
    return {};
}

}  // namespace

std::string FormatLimitsSection(const Limits& limits) {
    if (!limits.AnySet()) return {};
    std::string text(kLimitsTag);
    text += '\n';
    for (const LimitInfo& info : LimitInfos()) {
        if (!limits.IsSet(info.id)) continue;
        text += info.name;
        text += '=';
        text += FormatRoundTrip(limits[info.id]);
        text += '\n';
    }
    return text;
}

bool ParseLimitsSection(std::string_view rest, int first_line, LimitsSectionResult& out, int& error_line,
                        std::string& reason) {
    LimitsSectionResult result;
    bool seen[kLimitCount] = {};
    std::size_t pos = 0;
    // The count goes up in the loop header, so ignored and blank lines are counted too and
    // error_line stays a line of the file.
    for (int line_no = first_line; pos < rest.size(); ++line_no) {
        const std::string_view line = TrimmedLine(TakeSectionLine(rest, pos));
        if (!result.found) {
            result.found = line == kLimitsTag;
            continue;
        }
        if (line.empty()) continue;
        // The switches are written before the limits, where a reader that
        // knows only the limits skips them; a file that has them after is
        // not one this program wrote.
        const std::string problem = line == kSwitchesTag ? std::string(kSwitchesTag) + " goes before [limits]"
                                                         : ReadLimitLine(line, result.limits, seen);
        if (!problem.empty()) {
            error_line = line_no;
            reason = problem;
            return false;
        }
    }
    // A text without the tag also ends here: success, with found false and no limit set.
    out = result;
    return true;
}

}  // namespace korvanel

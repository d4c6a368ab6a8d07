#include "core/files/limits_section.h"

#include <cmath>

#include "core/text/number_text.h"

namespace korvanel {

namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The line at `pos` without its end; moves `pos` past the end.
std::string_view TakeLine(std::string_view text, std::size_t& pos) {
    const std::size_t start = pos;
    while (pos < text.size() && text[pos] != '\n' && text[pos] != '\r') ++pos;
    const std::string_view line = text.substr(start, pos - start);
    if (pos < text.size() && text[pos++] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
    return line;
}

// The file's own text in a message, cut short: a line may be anything.
std::string Quoted(std::string_view s) {
    constexpr std::size_t kShown = 40;
    std::string q = "'";
    q += s.substr(0, kShown);
    if (s.size() > kShown) q += "...";
    return q + "'";
}

// One NAME=VALUE line into `limits`; the reason when it cannot be.
std::string ReadLimitLine(std::string_view line, Limits& limits, bool (&seen)[kLimitCount]) {
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return "expected NAME=VALUE, got " + Quoted(line);
    const std::string_view name = Trimmed(line.substr(0, eq));
    const std::string_view text = Trimmed(line.substr(eq + 1));
    Limit id{};
    if (!FindLimit(name, id)) return "unknown limit " + Quoted(name) + " (" + LimitNameList() + ")";
    bool& was_seen = seen[static_cast<std::size_t>(id)];
    if (was_seen) return std::string(name) + " is given twice";
    was_seen = true;
    const std::string shown = std::string(name) + ": " + Quoted(text);
    double value = 0;
    if (!text.empty() && !ParseNumberToken(text, true, value)) return shown + " is not a number";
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
    for (int line_no = first_line; pos < rest.size(); ++line_no) {
        const std::string_view line = Trimmed(TakeLine(rest, pos));
        if (!result.found) {
            result.found = line == kLimitsTag;
            continue;
        }
        if (line.empty()) continue;
        const std::string problem = ReadLimitLine(line, result.limits, seen);
        if (!problem.empty()) {
            error_line = line_no;
            reason = problem;
            return false;
        }
    }
    out = result;
    return true;
}

}  // namespace korvanel

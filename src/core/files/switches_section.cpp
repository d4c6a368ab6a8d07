/*
 * Turns the network switches and the range into tagged text and back, both ways using one table of
 * names. The reader takes one line at a time, ignores what comes before the switches tag, and has
 * a helper read each non-blank line after it into a local result. The caller's result is assigned
 * only once the reading has ended without a problem, together with the place where the limits
 * reader goes on.
 */
#include "core/files/switches_section.h"

#include <array>

#include "core/files/limits_section.h"
#include "core/files/section_lines.h"

namespace korvanel {

namespace {

enum class SwitchName { Compensator, LowUp, Zobel, Range };

// In the order of SwitchName: an index found here is cast to that enum, and the writer uses the
// same positions, so they must change together.
constexpr std::array<std::string_view, 4> kNames{"Compensator", "LowUp", "Zobel", "Range"};

std::string NameList() {
    std::string list;
    for (std::string_view n : kNames) list += (list.empty() ? "" : ", ") + std::string(n);
    return list;
}

std::string RangeList() {
    std::string list;
    for (const FrequencyRange& r : kRanges) list += (list.empty() ? "" : ", ") + std::string(r.caption);
    return list;
}

// Range would fall through to `zobel`; ReadSwitchLine deals with it and returns before it calls
// this.
bool& SwitchOf(DesignSwitches& s, SwitchName n) {
    return n == SwitchName::Compensator ? s.compensator : n == SwitchName::LowUp ? s.low_up : s.zobel;
}

// One NAME=VALUE line into `switches`; the reason when it cannot be.
std::string ReadSwitchLine(std::string_view line, DesignSwitches& switches, std::array<bool, 4>& seen) {
    // Only the first '=' splits, so "Zobel=1=1" gives the value "1=1", which is refused below.
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return "expected NAME=VALUE, got " + QuotedLine(line);
    const std::string_view name = TrimmedLine(line.substr(0, eq));
    const std::string_view text = TrimmedLine(line.substr(eq + 1));
    std::size_t index = 0;
    while (index < kNames.size() && kNames[index] != name) ++index;
    if (index == kNames.size()) return "unknown switch " + QuotedLine(name) + " (" + NameList() + ")";
    if (seen[index]) return std::string(name) + " is given twice";
    seen[index] = true;
    const std::string shown = std::string(name) + ": " + QuotedLine(text);
    const auto id = static_cast<SwitchName>(index);
    if (id == SwitchName::Range) {
        const int range = FindRange(text);
        if (range < 0) return shown + " is not a range (" + RangeList() + ")";
        switches.range = static_cast<std::size_t>(range);
        return {};
    }
    if (text != "0" && text != "1") return shown + " is not 0 or 1";
    SwitchOf(switches, id) = text == "1";
    return {};
}

}  // namespace

SweepSettings SettingsOf(const DesignSwitches& switches) {
    return SettingsForRange(switches.range, switches.compensator, switches.low_up, switches.zobel);
}

std::string FormatSwitchesSection(const DesignSwitches& switches) {
    const auto bit = [](bool on) { return on ? "1\n" : "0\n"; };
    std::string text(kSwitchesTag);
    text += '\n';
    text += std::string(kNames[0]) + '=' + bit(switches.compensator);
    text += std::string(kNames[1]) + '=' + bit(switches.low_up);
    text += std::string(kNames[2]) + '=' + bit(switches.zobel);
    // `range` is used as an index unchecked, so the caller must keep it within kRanges.
    text += std::string(kNames[3]) + '=' + std::string(kRanges[switches.range].caption) + '\n';
    return text;
}

bool ParseSwitchesSection(std::string_view rest, int first_line, SwitchesSectionResult& out, int& error_line,
                          std::string& reason) {
    SwitchesSectionResult result;
    std::array<bool, 4> seen{};
    std::size_t pos = 0;
    int line_no = first_line;
    // Ignored and blank lines count too, but the break skips the increment: with `first_line` 25
    // and the limits tag on the third line, `rest_line` is 27.
    for (; pos < rest.size(); ++line_no) {
        const std::size_t line_start = pos;
        const std::string_view line = TrimmedLine(TakeSectionLine(rest, pos));
        if (line == kLimitsTag) {
            // The limits reader takes it from its tag line on.
            pos = line_start;
            break;
        }
        // A second switches tag gets past this and is refused as a line without '='.
        if (!result.found) {
            result.found = line == kSwitchesTag;
            continue;
        }
        if (line.empty()) continue;
        const std::string problem = ReadSwitchLine(line, result.switches, seen);
        if (!problem.empty()) {
            error_line = line_no;
            reason = problem;
            return false;
        }
    }
    result.rest_offset = pos;
    result.rest_line = line_no;
    out = result;
    return true;
}

}  // namespace korvanel

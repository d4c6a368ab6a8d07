#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "core/model/frequency_range.h"

// The design's network switches and sweep range, kept in a ".param" file
// after its 24 values and before the limits section:
//
//   [switches]
//   Compensator=1
//   LowUp=0
//   Zobel=1
//   Range=1-1000
//
// Readers that stop after the 24th value never see it, and this program's
// earlier versions, which skip everything up to "[limits]", skip it too:
// that is why it comes first.
namespace korvanel {

inline constexpr std::string_view kSwitchesTag = "[switches]";

// The main window's three network boxes and its checked range button.
struct DesignSwitches {
    bool compensator = false;
    bool low_up = false;
    bool zobel = false;
    std::size_t range = kDefaultRangeIndex;  // into kRanges
    bool operator==(const DesignSwitches&) const = default;
};

// The sweep settings they stand for.
SweepSettings SettingsOf(const DesignSwitches& switches);

// The tag line and the four lines, always all four, in the order above:
// 0 or 1 for a switch, the range by its button's caption.
std::string FormatSwitchesSection(const DesignSwitches& switches);

// What ParseSwitchesSection found.
struct SwitchesSectionResult {
    bool found = false;          // the text holds the tag line
    DesignSwitches switches{};   // the section's; one it does not name is off, or the layout's range
    std::size_t rest_offset = 0; // where the text after the section starts: its "[limits]" line, or the end
    int rest_line = 0;           // that line's number in the file
};

// Reads the section from `rest`, the text after the line of the 24th value,
// whose first line is line `first_line` of the file; lines and blanks as the
// limits section counts them.
//
// Lines before the first tag line, "[switches]" or "[limits]", are ignored,
// as text after the 24 values always was. At a "[limits]" line the reading
// stops and leaves the rest to ParseLimitsSection. From a "[switches]" line
// on, every line up to "[limits]" or the end is blank or NAME=VALUE, blanks
// around NAME and VALUE allowed: NAME one of Compensator, LowUp, Zobel,
// Range, in that exact case and at most once; a switch's VALUE 0 or 1, the
// range's one of the eight captions ("1-1000"). Anything else fails: false,
// with `error_line` the line in the file and `reason` what is wrong with
// it, and `out` unchanged.
bool ParseSwitchesSection(std::string_view rest, int first_line, SwitchesSectionResult& out, int& error_line,
                          std::string& reason);

}  // namespace korvanel

#pragma once
#include <string>
#include <string_view>

#include "core/model/limits.h"

// The design's limits, kept in a ".param" file after its 24 values:
//
//   [limits]
//   Xmax=5
//   Vamp=28.284271247461902
//
// Every reader of these files stops after the 24th value, so a file with the
// section still opens in a program that knows nothing of limits, and a file
// without it is exactly what it always was.
namespace korvanel {

inline constexpr std::string_view kLimitsTag = "[limits]";

// The tag line and one NAME=VALUE line for each limit that is set, in the
// order of LimitInfos(), each value in the shortest text that reads back as
// the same double ("." always); empty when no limit is set.
std::string FormatLimitsSection(const Limits& limits);

// What ParseLimitsSection found.
struct LimitsSectionResult {
    bool found = false;  // the text holds the tag line
    Limits limits{};     // the section's limits; those it does not name are 0
};

// Reads the section from `rest`, the text after the line of the 24th value,
// whose first line is line `first_line` of the file. Lines end in LF, CR LF
// or a lone CR; "blank" means space or tab (a NUL or other control byte is
// not blank: "Xmax=\0" "5" is refused, not read as 5).
//
// Lines before the tag line are ignored, as text after the 24 values always
// was; the tag line reads "[limits]", with blanks around it allowed. From
// there to the end of the text every line is either blank or NAME=VALUE,
// blanks around NAME and VALUE allowed: NAME one of the limits' names, in its
// exact case and at most once; VALUE empty, or a number as the fields read
// it (an exponent needs digits) that is finite and not negative. Empty or 0
// means not set. Anything else, including a second tag or another section,
// fails: false, with `error_line` the line in the file and `reason` what is
// wrong with it, and `out` unchanged.
bool ParseLimitsSection(std::string_view rest, int first_line, LimitsSectionResult& out, int& error_line,
                        std::string& reason);

}  // namespace korvanel

#pragma once
#include <string>
#include <utility>
#include <vector>

#include "core/model/limits.h"

// --limit NAME=VALUE: one of the design's limits, set on the command line.
namespace korvanel::cli {

// One --limit, in the order given; a value of 0 clears the limit.
using LimitSetting = std::pair<Limit, double>;

// Checks "NAME=VALUE" whole and appends it to `settings`: NAME one of the
// limits' names (exact case), VALUE a number above 0 in the limit's unit,
// or 0 or empty to clear it. On a usage error returns false with a one-line
// message in `error`.
bool ParseLimitOption(const std::string& value, std::vector<LimitSetting>& settings, std::string& error);

// Each setting in order, so a later one for the same limit wins.
void ApplyLimitSettings(const std::vector<LimitSetting>& settings, Limits& limits);

// The option's lines of the help, with the table of limits.
std::string LimitUsageText();

}  // namespace korvanel::cli

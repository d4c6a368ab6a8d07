#pragma once
#include <string>
#include <vector>

#include "core/model/frequency_range.h"
#include "core/variation/step_family.h"
#include "core/variation/step_request.h"

// --step NAME=FROM:TO:N[:log]: one value of the design stepped through a
// range, the curves computed once per step.
namespace korvanel::cli {

struct Options;  // cli_options.h

// Checks "NAME=FROM:TO:N[:log]" whole: NAME a field (as --set names it, InputLevel
// too) or a limit (as --limit names it), FROM and TO numbers in its display unit
// (a limit's not below 0), N a whole number of steps from 2 to 50, ":log" for
// logarithmic spacing (both ends above 0). On a usage error returns false with
// a one-line message in `error`.
bool ParseStepOption(const std::string& value, StepRequest& out, std::string& error);

// With --step, once every option is known: the step needs an output of its
// own (--export, --png or --svg), and its exports are tables, one column per
// step, so only .csv files take them. False with a one-line message when not.
bool CheckStepOptions(const Options& opt, std::string& error);

// The option's lines of the help.
std::string StepUsageText();

}  // namespace korvanel::cli

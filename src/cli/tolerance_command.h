#pragma once
#include <ostream>

#include "cli_options.h"
#include "core/model/parameter_set.h"

namespace korvanel::cli {

// The tolerance run of `design`: prints the yield and the sensitivities asked
// for on `out` and writes the exports' spreads. Returns the exit status.
int RunToleranceCommand(const Options& opt, const ParameterSet& design, std::ostream& out);

}  // namespace korvanel::cli

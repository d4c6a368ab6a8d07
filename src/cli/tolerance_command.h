#pragma once
#include <ostream>

#include "cli_options.h"
#include "core/files/output_batch.h"
#include "core/model/limits.h"
#include "core/model/parameter_set.h"
#include "core/variation/tolerance_analysis.h"

namespace korvanel::cli {

// The tolerance run of `design` (its extra curves against `limits`): prints
// the yield and the sensitivities asked for on `out`, stages the exports'
// spreads in `outputs` and leaves in `result` the spread of every curve exported or shown
// in the pictures. Returns the exit status.
int RunToleranceCommand(const Options& opt, const ParameterSet& design, const Limits& limits, std::ostream& out,
                        OutputBatch& outputs, ToleranceResult& result);

}  // namespace korvanel::cli

#pragma once
#include <ostream>
#include <string>

#include "cli_options.h"
#include "core/model/curve_store.h"
#include "core/model/limits.h"

// What the command line asks of the headroom curves: the checks that need
// the design's limits (known once --param is read), and --headroom's lines.
namespace korvanel::cli {

// "" when the options can be served with these limits, else the one-line
// usage message: --headroom, an --export or --show of MaxSpl or MaxInput
// without a limit set; a --band of --headroom outside the sweep range.
std::string HeadroomProblem(const Options& opt, const Limits& limits);

// The extra curves an --export request writes: those named, and for all=
// those that hold values.
std::vector<ExtraCurve> ExportedExtras(const CurveExportRequest& request, const CurveStore& curves);

// --headroom's lines, name, value and unit tab-separated, over --band or the
// sweep range; numbers with 9 significant digits.
void PrintHeadroom(const Options& opt, const CurveStore& curves, const Samples& freq, double input_level,
                   std::ostream& out);

}  // namespace korvanel::cli

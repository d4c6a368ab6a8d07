#pragma once
#include <string>

#include "core/model/frequency_range.h"

// The bands a run is given, each checked over the sweep of the run's range:
// --band and the yield's own (--yield DB@LOW-HIGH).
namespace korvanel::cli {

struct Options;

// False with a one-line message naming the option as typed when a band is
// reversed or holds no sweep point: every result over it would be made of
// nothing. A usage error, found before anything is written.
bool CheckBandOptions(const Options& opt, const SweepSettings& settings, std::string& error);

// Whether --band has an option that takes it besides --optimize:
// --headroom, or a tolerance run's --yield or --sensitivity.
bool BandWantedBesidesOptimize(const Options& opt);

}  // namespace korvanel::cli

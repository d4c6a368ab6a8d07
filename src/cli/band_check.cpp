/*
 * Refuses the bands typed for --band and --yield when no result could be computed over them.
 * CheckBandOptions hands each given band to CheckBand, which turns the fault found into a message;
 * the first fault ends the check, so error holds a single message.
 */
#include "band_check.h"

#include <string_view>

#include "cli_options.h"
#include "core/model/sweep_band.h"

namespace korvanel::cli {

namespace {

bool CheckBand(const std::string& named, double low, double high, const SweepSettings& settings,
               std::string_view range, std::string& error) {
    switch (FindSweepBandFault(settings, low, high)) {
        case SweepBandFault::None:
            return true;
        case SweepBandFault::Reversed:
            error = named + ": the band is empty: its low limit is not below its high limit";
            return false;
        case SweepBandFault::NoSweepPoint:
            error = named + ": the band is empty: it holds no sweep point of the range " + std::string(range) + " Hz";
            return false;
    }
    // Reached only if the fault matches no case above; such a band passes.
    return true;
}

}  // namespace

bool CheckBandOptions(const Options& opt, const SweepSettings& settings, std::string& error) {
    // range_index must already be a valid index into kRanges; the caption only serves the message.
    const std::string_view range = kRanges[static_cast<std::size_t>(opt.range_index)].caption;
    const OptimizeOptions& o = opt.optimize;
    if (o.band_given && !CheckBand("--band " + o.band_text, o.band_low, o.band_high, settings, range, error)) {
        return false;
    }
    const ToleranceOptions& t = opt.tolerance;
    return !t.yield_band_given ||
           CheckBand("--yield " + t.yield_text, t.yield_low, t.yield_high, settings, range, error);
}

bool BandWantedBesidesOptimize(const Options& opt) {
    return opt.headroom || (opt.tolerance.active && (opt.tolerance.yield || opt.tolerance.sensitivity));
}

}  // namespace korvanel::cli

/*
 * Turns the two typed texts of a band into frequencies and checks them against the sweep in use.
 * The texts are read first; only two positive numbers go on to the check of order and sweep
 * points, whose verdict picks the sentence to show.
 */
#include "core/form/dialogs/typed_band.h"

#include "core/form/common/typed_number.h"
#include "core/model/sweep_band.h"

namespace korvanel {

namespace {

std::string RangeCaption(const SweepSettings& s) {
    for (const FrequencyRange& r : kRanges) {
        if (r.freq_low == s.freq_low && r.decade_count == s.decade_count) return std::string(r.caption);
    }
    return "swept";
}

}  // namespace

// `low` and `high` count only when this returns true: a band refused by the second check has
// already had its numbers written to them.
bool ReadTypedBand(std::string_view low_text, std::string_view high_text, const SweepSettings& settings,
                   double& low, double& high, std::string& error) {
    if (!ReadPositive(low_text, low) || !ReadPositive(high_text, high)) {
        error = "The band takes two frequencies in Hz above 0, the lower first.";
        return false;
    }
    switch (FindSweepBandFault(settings, low, high)) {
        case SweepBandFault::None:
            return true;
        case SweepBandFault::Reversed:
            error = "The band is empty: its low frequency is not below its high one.";
            return false;
        case SweepBandFault::NoSweepPoint:
            error = "The band is empty: it holds no sweep point of the range " + RangeCaption(settings) + " Hz.";
            return false;
    }
    // Every case above returns, so only a value without a case gets here, and it counts as no
    // fault.
    return true;
}

}  // namespace korvanel

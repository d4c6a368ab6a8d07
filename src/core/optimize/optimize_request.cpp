/*
 * Decides whether a request can run, and derives from the sweep settings the components and the
 * frequency range it is measured against. The checks go from the networks and the free list to the
 * band, the bounds and the target, and the first one that fails gives the message. The band comes
 * before the target because a file's coverage is compared with band limits that must already be
 * finite.
 */
#include "core/optimize/optimize_request.h"

#include <algorithm>
#include <cmath>

#include "core/model/sweep_band.h"

namespace korvanel {

namespace {

constexpr InputField kCompensator[]{InputField::Rco1, InputField::Rco2, InputField::Cco1,
                                    InputField::Rgy1, InputField::Rgy2, InputField::Cgy};
constexpr InputField kLowUp[]{InputField::Rlu1, InputField::Rlu2, InputField::Rlu3, InputField::Clu1};

bool PositiveFinite(double v) { return std::isfinite(v) && v > 0; }

std::string BandProblem(const OptimizeRequest& r) {
    const double low = r.band_low, high = r.band_high;
    if (!std::isfinite(low) || !std::isfinite(high)) return "the band's limits are not finite";
    // Equal limits are refused too.
    if (!(low < high)) return "the band is empty: its low limit is not below its high limit";
    if (low < SweepLow(r.settings) || high > SweepHigh(r.settings)) {
        return "the band lies outside the sweep range";
    }
    // A band with low below high can still fall between two sweep points, so the points are
    // counted as well.
    if (SweepPointsInBand(r.settings, low, high) < 2) return "the band is empty: it holds fewer than 2 sweep points";
    return "";
}

std::string TargetProblem(const OptimizeRequest& r) {
    const OptimizeTarget& t = r.target;
    if (t.level_fixed && !std::isfinite(t.level)) return "the target's level is not finite";
    if (!t.from_file) {
        if (!PositiveFinite(t.fc) || !PositiveFinite(t.q)) return "the target needs a positive finite fc and Q";
        return "";
    }
    // This test must come first: front() and back() below need a vector that is not empty, and
    // FileLevel interpolates between two neighbours.
    if (t.freq.size() < 2 || t.freq.size() != t.level_db.size()) return "the target file holds no response";
    // Only the ends are compared, which relies on ascending frequencies, as does the binary search
    // in FileLevel.
    if (t.freq.front() > r.band_low || t.freq.back() < r.band_high) return "the target file does not cover the band";
    return "";
}

}  // namespace

std::vector<InputField> NetworkComponents(const SweepSettings& settings) {
    std::vector<InputField> out;
    if (settings.use_compensator) {
        for (InputField f : kCompensator) out.push_back(f);
    }
    if (settings.use_low_up) {
        for (InputField f : kLowUp) out.push_back(f);
    }
    return out;
}

double SweepLow(const SweepSettings& settings) { return settings.freq_low; }

// Multiplies by ten once per decade: from 10 Hz, 3 decades end at 10000 Hz, while a count of 0
// gives the low end itself.
double SweepHigh(const SweepSettings& settings) {
    double high = settings.freq_low;
    for (int k = 0; k < settings.decade_count; ++k) high *= 10.0;
    return high;
}

std::string OptimizeProblem(const OptimizeRequest& r) {
    if (!r.settings.use_compensator && !r.settings.use_low_up) return "no network is switched into the chain";
    if (r.free.empty()) return "no component is free";
    const auto in_chain = NetworkComponents(r.settings);
    for (std::size_t k = 0; k < r.free.size(); ++k) {
        const InputField f = r.free[k];
        const std::string name(Info(f).name);
        if (std::find(in_chain.begin(), in_chain.end(), f) == in_chain.end()) {
            return name + " is not a component of a network in the chain";
        }
        // Searches only the entries before k, so the later of two equal ones is reported: Rco1,
        // Rco2, Rco1 fails at k = 2.
        if (std::find(r.free.begin(), r.free.begin() + static_cast<long>(k), f) != r.free.begin() + static_cast<long>(k)) {
            return name + " is listed twice";
        }
        if (!PositiveFinite(r.design.Input(f))) return name + " has no positive value to start from";
    }
    if (auto band = BandProblem(r); !band.empty()) return band;
    if (auto bounds = BoundsProblem(r.bounds, r.series); !bounds.empty()) return bounds;
    return TargetProblem(r);
}

}  // namespace korvanel

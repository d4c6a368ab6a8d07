#include "core/variation/tolerance_sampling.h"

#include <cmath>

#include "core/model/derived_elements.h"
#include "core/model/math_helpers.h"

namespace korvanel {

std::uint64_t SplitMix64(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

namespace {

// A sample's own stream: SplitMix64 over a counter from the sample's key. A
// sample draws some fifty numbers, and a generator with a large state (a
// Mersenne twister) would spend more on seeding that state than on them.
class SampleStream {
public:
    explicit SampleStream(std::uint64_t key) : state_(key) {}
    // [0, 1) from the top 53 bits.
    double Unit() {
        const std::uint64_t x = SplitMix64(state_);
        state_ += 0x9E3779B97F4A7C15ULL;
        return static_cast<double>(x >> 11) * 0x1.0p-53;
    }

private:
    std::uint64_t state_;
};

}  // namespace

SampleDraws DrawSample(std::uint64_t seed, std::uint64_t index, ToleranceDistribution distribution) {
    SampleStream rng(SplitMix64(SplitMix64(seed) ^ index));
    SampleDraws d{};
    // Every value draws two numbers whatever the distribution, so value k's
    // draw does not depend on the distribution of the others.
    for (std::size_t k = 0; k < kInputFieldCount; ++k) {
        const double u1 = rng.Unit();
        const double u2 = rng.Unit();
        if (distribution == ToleranceDistribution::Uniform) {
            d.unit[k] = 2.0 * u1 - 1.0;
        } else {
            // Box-Muller; 1 - u1 lies in (0, 1], so the logarithm is finite.
            const double r = std::sqrt(-2.0 * std::log(1.0 - u1));
            d.unit[k] = r * std::cos(2.0 * kPi * u2) / 3.0;
        }
    }
    return d;
}

ParameterSet SampleDesign(const ParameterSet& nominal, const ToleranceTable& table, std::uint64_t seed,
                          std::uint64_t index, ToleranceDistribution distribution) {
    const SampleDraws d = DrawSample(seed, index, distribution);
    ParameterSet p = nominal;
    for (const InputField f : FileLineOrder()) {
        const double pct = table.Percent(f);
        if (pct == 0.0) continue;
        p.Input(f) = nominal.Input(f) * (1.0 + pct / 100.0 * d.unit[static_cast<std::size_t>(f)]);
    }
    RefreshDerived(p);
    return p;
}

}  // namespace korvanel

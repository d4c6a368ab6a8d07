#pragma once
#include <cstdint>

#include "core/model/parameter_set.h"
#include "core/variation/tolerance_table.h"

// The designs of a tolerance run. Sample i draws from a random stream of its
// own, seeded from the run's seed and i, so a sample is the same whichever
// thread computes it and whatever the number of samples before it. The
// uniform and normal transforms are our own: the standard distributions are
// not specified bit for bit and would change with the library.
namespace korvanel {

enum class ToleranceDistribution {
    Uniform,  // within +- the tolerance
    Gauss,    // sigma = tolerance / 3
};

inline constexpr std::uint64_t kDefaultToleranceSeed = 20240611;

std::uint64_t SplitMix64(std::uint64_t x);

// The relative deviation of every value of sample `index` (each within
// [-1, 1] for Uniform, a standard normal / 3 for Gauss), to be scaled by its
// tolerance; the same for any table.
struct SampleDraws {
    double unit[kInputFieldCount];
};
SampleDraws DrawSample(std::uint64_t seed, std::uint64_t index, ToleranceDistribution distribution);

// The design of sample `index`: every toleranced input of `nominal` scaled by
// (1 + tolerance * draw), and the derived elements recomputed.
ParameterSet SampleDesign(const ParameterSet& nominal, const ToleranceTable& table, std::uint64_t seed,
                          std::uint64_t index, ToleranceDistribution distribution);

}  // namespace korvanel

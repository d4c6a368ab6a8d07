#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/variation/tolerance_analysis.h"

// The tolerance options: --tolerance, --distribution, --samples, --seed,
// --yield, --sensitivity, --threads.
namespace korvanel::cli {

struct Options;

struct ToleranceOptions {
    bool active = false;  // a --tolerance was given
    ToleranceTable table;
    ToleranceDistribution distribution = ToleranceDistribution::Uniform;
    std::size_t samples = 1000;
    std::uint64_t seed = kDefaultToleranceSeed;
    bool yield = false;
    double yield_db = 0.0;
    bool yield_band_given = false;
    double yield_low = 0.0, yield_high = 0.0;
    std::string yield_text;  // as typed, for the messages
    bool sensitivity = false;
    std::size_t threads = 0;  // 0: every core
    bool tuned = false;       // an option that needs --tolerance was given
};

bool IsToleranceOption(const std::string& arg);
// Reads the option at args[i] (and its value); false with a message on a usage error.
bool TakeToleranceOption(const std::vector<std::string>& args, std::size_t& i, ToleranceOptions& out,
                         std::string& error);
// Once every option is known: what only works with --tolerance, that a
// tolerance run has an output, the exports it writes (.csv), and what cannot go
// with it.
bool CheckToleranceOptions(const Options& opt, std::string& error);

std::string ToleranceUsageText();

}  // namespace korvanel::cli

#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <vector>

#include "core/transient/chain_model.h"

// The chain's exact response at the sample times to an input given in units
// of its full scale: a step, a sine burst, or samples held linearly between
// sample times. Exact means the discrete model is the continuous one's
// solution over each period for that input's shape (chain_model.h); what is
// left is the rounding of the arithmetic, far below 1e-6 of any peak.
namespace korvanel {

struct TimeInput {
    enum class Kind { Step, Burst, Samples };
    Kind kind = Kind::Step;
    double rate = 48000.0;     // Hz
    std::size_t rows = 0;      // sample times k / rate, k = 0 ... rows - 1
    double freq = 0.0;         // a burst: Hz
    double cycles = 0.0;       // a burst: whole cycles
    std::vector<double> samples;  // Samples: u[k], one per row
    double level = 1.0;        // every input value times this
};

// A block of consecutive rows: the value of each signal the chain has at
// rows first ... first + count - 1 (nullptr for a signal it has not).
struct TimeBlock {
    std::size_t first = 0;
    std::size_t count = 0;
    double rate = 0.0;
    std::array<const double*, kChainSignalCount> column{};
    double Time(std::size_t i) const { return static_cast<double>(first + i) / rate; }
};

class TimeRowSink {
public:
    virtual ~TimeRowSink() = default;
    virtual void Rows(const TimeBlock& block) = 0;
};

// Runs the input through the model, handing the rows to `sink` in blocks
// and in order. Returns false, with the rows so far delivered, when `cancel`
// turns true; `done` (when given) counts the rows computed.
bool RunTimeResponse(const ChainModel& model, const TimeInput& input, TimeRowSink& sink,
                     const std::atomic<bool>* cancel = nullptr, std::atomic<std::size_t>* done = nullptr);

}  // namespace korvanel

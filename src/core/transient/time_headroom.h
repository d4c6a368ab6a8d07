#pragma once
#include <cstddef>
#include <cstdint>

#include "core/model/frequency_range.h"
#include "core/model/limits.h"
#include "core/transient/time_response.h"

// How far a signal, over its whole length, takes the design towards its
// limits: the peaks of |SpeakerX|, |AmpV|, |AmpI| and of the line stages
// switched in (the larger of |Vcomp| and |Vlowup|), the voice coil's mean
// power Re i^2 (i the driver's own current: the Zobel network's is not
// heated in the coil), and the peak pressure. The gain at which the signal
// first reaches a limit is min over the limits set of 20 log10(limit / peak),
// and 10 log10(Pe / mean power) for the thermal one: the signal scales
// linearly, its power with the square.
namespace korvanel {

struct TimePeak {
    double value = 0.0;  // the largest magnitude, SI units
    double t = 0.0;      // s, its first row
};

struct TimeHeadroom {
    TimePeak speaker_x, amp_v, amp_i, line, pressure, driver_i;
    bool has_line = false;      // a network is switched in
    double mean_pvc = 0.0;      // W
    double peak_spl = 0.0;      // dB re 20 uPa
    // With a limit set: the gain in dB, the limit and the time of its peak.
    bool limited = false;
    double max_gain = 0.0;
    Limit max_gain_limit = Limit::Xmax;
    double max_gain_t = 0.0;
};

// Gathers the figures as the rows go by.
class TimeHeadroomSink : public TimeRowSink {
public:
    TimeHeadroomSink(double re, const SweepSettings& s) : re_(re), has_line_(s.use_compensator || s.use_low_up) {}
    void Rows(const TimeBlock& block) override;
    // The figures over the rows seen, with the gain against `limits`.
    TimeHeadroom Result(const Limits& limits) const;

private:
    double re_;
    bool has_line_;
    TimeHeadroom h_;
    double sum_i2_ = 0.0;
    std::size_t rows_ = 0;
};

}  // namespace korvanel

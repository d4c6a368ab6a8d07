/*
 * Collects running peaks and the sum of squared driver current block by block, then turns them
 * into a mean power, a sound level and the gain left before a limit. Result works on a copy, so it
 * can be called repeatedly, even between blocks.
 */
#include "core/transient/time_headroom.h"

#include <cmath>

#include "core/model/math_helpers.h"

namespace korvanel {

namespace {

// Starts from the peak so far, and the strict comparison keeps the earliest row on a tie. `best`
// stays at b.count when nothing in the block is larger.
void TakePeak(const TimeBlock& b, ChainSignal s, TimePeak& peak) {
    const double* v = b.column[static_cast<std::size_t>(s)];
    if (v == nullptr) return;
    std::size_t best = b.count;
    double m = peak.value;
    for (std::size_t i = 0; i < b.count; ++i) {
        const double a = std::abs(v[i]);
        if (a > m) {
            m = a;
            best = i;
        }
    }
    if (best < b.count) peak = {m, b.Time(best)};
}

}  // namespace

void TimeHeadroomSink::Rows(const TimeBlock& b) {
    TakePeak(b, ChainSignal::SpeakerX, h_.speaker_x);
    TakePeak(b, ChainSignal::AmpV, h_.amp_v);
    TakePeak(b, ChainSignal::AmpI, h_.amp_i);
    // Both stages feed the same peak, so it ends as the larger of the two; an absent one is
    // skipped.
    TakePeak(b, ChainSignal::Vcomp, h_.line);
    TakePeak(b, ChainSignal::Vlowup, h_.line);
    TakePeak(b, ChainSignal::Pressure, h_.pressure);
    TakePeak(b, ChainSignal::DriverI, h_.driver_i);
    const double* i = b.column[static_cast<std::size_t>(ChainSignal::DriverI)];
    double sum = 0.0;
    // Unlike the peaks, this reads DriverI without a null test, so the column must be present.
    for (std::size_t k = 0; k < b.count; ++k) sum += i[k] * i[k];
    sum_i2_ += sum;
    rows_ += b.count;
}

TimeHeadroom TimeHeadroomSink::Result(const Limits& limits) const {
    TimeHeadroom h = h_;
    h.has_line = has_line_;
    h.mean_pvc = rows_ > 0 ? re_ * sum_i2_ / static_cast<double>(rows_) : 0.0;
    h.peak_spl = 20.0 * Log10(h.pressure.value / 2e-5);
    // In the order of the limits' table; on a tie the first one binds.
    auto consider = [&h](Limit l, double gain, double t) {
        // The first limit is taken whatever its gain, as max_gain starts at 0 and would otherwise
        // hide positive gains. A negative gain means the limit is already exceeded.
        if (!h.limited || gain < h.max_gain) {
            h.limited = true;
            h.max_gain = gain;
            h.max_gain_limit = l;
            h.max_gain_t = t;
        }
    };
    if (limits.IsSet(Limit::Xmax)) {
        // Xmax is in mm and the peak in metres: 5 mm against 0.0025 m gives a ratio of 2, about 6
        // dB.
        consider(Limit::Xmax, 20.0 * Log10(limits[Limit::Xmax] / 1000.0 / h.speaker_x.value), h.speaker_x.t);
    }
    if (limits.IsSet(Limit::Vamp)) consider(Limit::Vamp, 20.0 * Log10(limits[Limit::Vamp] / h.amp_v.value), h.amp_v.t);
    if (limits.IsSet(Limit::Iamp)) consider(Limit::Iamp, 20.0 * Log10(limits[Limit::Iamp] / h.amp_i.value), h.amp_i.t);
    // A mean has no moment of its own: the time is the driver current's peak.
    if (limits.IsSet(Limit::Pe)) consider(Limit::Pe, 10.0 * Log10(limits[Limit::Pe] / h.mean_pvc), h.driver_i.t);
    if (limits.IsSet(Limit::Vline) && has_line_) {
        consider(Limit::Vline, 20.0 * Log10(limits[Limit::Vline] / h.line.value), h.line.t);
    }
    return h;
}

}  // namespace korvanel

/*
 * Finds the lowest and highest values the amplitude scale has to cover. Live curves, a held
 * reference and measurements feed one running range; the sources with frequencies of their own are
 * first filtered by axis position. The caller's bounds are written only if some finite value
 * arrived.
 */
#include "core/graph/shown_traces.h"

#include <cmath>

#include "core/graph/frequency_axis.h"
#include "core/graph/reference_curves.h"

namespace korvanel {

namespace {

class Range {
public:
    void Add(double v) {
        if (!std::isfinite(v)) return;
        // The first value sets both bounds, so the initial zeros do not count: -5 and then -2 give
        // -5 to -2.
        if (!any_ || v < low_) low_ = v;
        if (!any_ || v > high_) high_ = v;
        any_ = true;
    }
    bool Get(double& low, double& high) const {
        if (any_) low = low_, high = high_;
        return any_;
    }

private:
    bool any_ = false;
    double low_ = 0.0, high_ = 0.0;
};

// A trace with frequencies of its own counts where it lies on the axis.
void AddOnAxis(Range& range, std::span<const double> freq, std::span<const double> values, const ShownTraces& t) {
    for (std::size_t i = 0; i < freq.size() && i < values.size(); ++i) {
        const double step = AxisStep(freq[i], t.freq_low, t.decades);
        // Both axis ends count as inside; a NaN step fails the comparisons, so its value is left
        // out.
        if (step >= 0.0 && step <= static_cast<double>(kSweepPoints - 1)) range.Add(values[i]);
    }
}

}  // namespace

bool ShownAmplitudeRange(const ShownTraces& t, double& low, double& high) {
    Range range;
    if (t.curves != nullptr) {
        for (std::size_t slot = 0; slot < kCurveCount; ++slot) {
            // Live samples are taken whole, without an axis test.
            if (t.show[slot]) {
                for (const double v : t.curves->amplitude[slot]) range.Add(v);
            }
        }
        for (const ExtraCurveInfo& info : ExtraCurveInfos()) {
            if (t.extras[static_cast<std::size_t>(info.id)] && t.curves->extra.Available(info.id)) {
                for (const double v : t.curves->extra.Amp(info.id)) range.Add(v);
            }
        }
    }
    if (t.reference != nullptr) {
        for (std::size_t slot = 0; slot < kCurveCount; ++slot) {
            if (t.show[slot]) AddOnAxis(range, t.reference->freq, t.reference->curves.amplitude[slot], t);
        }
    }
    for (const Measurement& m : t.measurements) AddOnAxis(range, m.freq, m.value, t);
    return range.Get(low, high);
}

}  // namespace korvanel

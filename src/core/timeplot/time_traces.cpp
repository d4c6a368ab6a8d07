/*
 * Condenses a run's rows into bins as blocks arrive, then reads them back as peaks, single values
 * and pixel columns. Rows appends to each signal's bins and advances seen_, which ValueAt uses to
 * stay within the rows received. Blocks must come in row order, because a value joins the last bin
 * without a check that its row belongs there.
 */
#include "core/timeplot/time_traces.h"

#include <algorithm>
#include <cmath>

namespace korvanel {

TimeTraces::TimeTraces(std::size_t rows, double rate, std::size_t max_bins) : rows_(rows), rate_(rate) {
    max_bins = std::max<std::size_t>(max_bins, 1);
    // Rounded up: 100000 rows in at most 32768 bins need 4 rows each, giving 25000 bins.
    rows_per_bin_ = std::max<std::size_t>(1, (rows + max_bins - 1) / max_bins);
}

void TimeTraces::Rows(const TimeBlock& block) {
    for (std::size_t k = 0; k < kChainSignalCount; ++k) {
        const double* column = block.column[k];
        if (column == nullptr || static_cast<ChainSignal>(k) == ChainSignal::DriverI) continue;
        has_[k] = true;
        std::vector<ValueSpan>& bins = bins_[k];
        for (std::size_t i = 0; i < block.count; ++i) {
            const std::size_t row = block.first + i;
            const double v = column[i];
            // A bin may span two blocks, so its start is judged by the row's number in the run,
            // not in the block.
            if (row % rows_per_bin_ == 0 || bins.empty()) {
                bins.push_back({v, v, v, v});
                continue;
            }
            ValueSpan& b = bins.back();
            b.last = v;
            b.min = std::min(b.min, v);
            b.max = std::max(b.max, v);
        }
    }
    seen_ = std::max(seen_, block.first + block.count);
}

double TimeTraces::EndTime() const {
    return rows_ > 1 ? static_cast<double>(rows_ - 1) / rate_ : 0.0;
}

double TimeTraces::Peak(ChainSignal s) const {
    double peak = 0.0;
    for (const ValueSpan& b : bins_[Index(s)]) peak = std::max({peak, std::abs(b.min), std::abs(b.max)});
    return peak;
}

bool TimeTraces::ValueAt(ChainSignal s, double t, double& out) const {
    const std::vector<ValueSpan>& bins = bins_[Index(s)];
    // Must come before seen_ - 1, which would wrap around if no row had been seen.
    if (bins.empty()) return false;
    const double row = std::round(std::max(t, 0.0) * rate_);
    const double last = static_cast<double>(seen_ - 1);
    const auto r = static_cast<std::size_t>(std::min(row, last));
    out = bins[std::min(r / rows_per_bin_, bins.size() - 1)].first;
    return true;
}

ColumnSpans DecimateToColumns(std::span<const ValueSpan> bins, double seconds_per_bin, double end_time, int columns) {
    ColumnSpans out;
    if (columns <= 0) return out;
    out.span.assign(static_cast<std::size_t>(columns), {});
    out.filled.assign(static_cast<std::size_t>(columns), false);
    const double per_column = end_time > 0.0 ? static_cast<double>(columns - 1) / end_time : 0.0;
    for (std::size_t i = 0; i < bins.size(); ++i) {
        // Five columns over 2 s are 2 per second, so a bin starting at 0.75 s gives 1.5 and goes
        // to column 2.
        const double x = std::round(static_cast<double>(i) * seconds_per_bin * per_column);
        if (!(x >= 0.0) || x > static_cast<double>(columns - 1)) continue;
        const auto c = static_cast<std::size_t>(x);
        const ValueSpan& b = bins[i];
        ValueSpan& s = out.span[c];
        if (!out.filled[c]) {
            s = b;
            out.filled[c] = true;
            continue;
        }
        s.last = b.last;
        s.min = std::min(s.min, b.min);
        s.max = std::max(s.max, b.max);
    }
    return out;
}

}  // namespace korvanel

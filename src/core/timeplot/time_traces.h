#pragma once
#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "core/transient/time_response.h"

// What a time plot keeps of a run: per signal, its rows gathered into at most
// a fixed number of bins, each with its first, last, lowest and highest value.
// A minute of sound is millions of rows; its picture needs no more than the
// plot's columns, and the bins hold every column's extremes whatever the
// plot's width, so a resized window redraws without running the chain again.
namespace korvanel {

// The values of consecutive rows: a bin of the run, or a pixel column.
struct ValueSpan {
    double first = 0.0, last = 0.0, min = 0.0, max = 0.0;
    bool operator==(const ValueSpan&) const = default;
};

class TimeTraces final : public TimeRowSink {
public:
    // Bins enough for the widest plot (10000 columns) to show each column's
    // extremes at least as finely as it can draw them.
    static constexpr std::size_t kDefaultBins = 1u << 15;

    // For a run of `rows` rows at `rate` Hz, each bin taking the fewest
    // whole rows that keep the bins at most `max_bins`.
    TimeTraces(std::size_t rows, double rate, std::size_t max_bins = kDefaultBins);
    void Rows(const TimeBlock& block) override;

    bool Has(ChainSignal s) const { return has_[Index(s)]; }
    // The bins filled so far, in time order.
    std::span<const ValueSpan> Bins(ChainSignal s) const { return bins_[Index(s)]; }
    std::size_t RowsPerBin() const { return rows_per_bin_; }
    std::size_t RowCount() const { return rows_; }
    double Rate() const { return rate_; }
    // The time of the last row: where the time axis ends.
    double EndTime() const;
    // The largest magnitude seen so far, 0 for a signal not seen.
    double Peak(ChainSignal s) const;
    // The value at the row nearest `t` (clamped to the rows seen) when each
    // bin is one row, else the first value of the bin holding that row; false
    // when the signal has no rows.
    bool ValueAt(ChainSignal s, double t, double& out) const;

private:
    static std::size_t Index(ChainSignal s) { return static_cast<std::size_t>(s); }
    std::size_t rows_;
    double rate_;
    std::size_t rows_per_bin_ = 1;
    std::size_t seen_ = 0;
    std::array<bool, kChainSignalCount> has_{};
    std::array<std::vector<ValueSpan>, kChainSignalCount> bins_;
};

// One span per pixel column of a plot `columns` wide whose left column is
// t = 0 and whose right one is `end_time`: every bin (of `seconds_per_bin`,
// the first starting at t = 0) goes to the column nearest its start, and a
// column keeps the lowest and highest value of its bins, the first value of
// its first bin and the last of its last. `filled[c]` says whether any bin
// fell into column c.
struct ColumnSpans {
    std::vector<ValueSpan> span;
    std::vector<bool> filled;
};
ColumnSpans DecimateToColumns(std::span<const ValueSpan> bins, double seconds_per_bin, double end_time, int columns);

}  // namespace korvanel

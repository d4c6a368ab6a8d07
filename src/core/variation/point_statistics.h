#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/model/curve_store.h"
#include "core/variation/column_scan.h"

// The statistics of a tolerance run's samples, point by point: the minimum,
// the maximum and the 5th, 50th and 95th percentiles of each point's values
// over the samples, exactly as Percentile and std::min_element and
// std::max_element give them.
namespace korvanel {

struct CurveSpread;

// A stretch of points of one quantity (amplitudes or phase differences) of
// one curve, for the statistics: the value of sample i at point k is
// data[i * stride + k - first_point].
struct PointRun {
    const double* data;
    std::size_t stride;
    std::size_t first_point, end_point;
    const Samples* offset;  // added to every statistic (the nominal phase), or none
    CurveSpread* spread;
};
inline constexpr std::size_t kPointsPerRun = 64;

// The point's statistics from its values in the samples' order, through
// Percentile, std::min_element and std::max_element themselves (plus
// `offset`); all NaN where a value is. Reorders the values.
void SummariseColumn(std::vector<double>& values, std::size_t point, double offset, CurveSpread& s);
// Percentile's value from the order statistics a (at its lower rank) and b
// (the next), t of the way between; `last` where a is the greatest.
double InterpolatedPercentile(double a, double b, double t, bool last);

// The statistics of every point of a run, each of them what Percentile,
// std::min_element or std::max_element give for the point's values (plus
// the run's offset). They depend only on the values' order statistics, which
// are the same bits however they are found, as long as no two values compare
// equal with different bits; so columns holding a zero (+0 and -0 are equal)
// or a NaN go through those functions themselves. For the rest, one point's samples come in nearly the order of the
// point before: in that order, the values at the ranks a percentile needs
// lie within a few places of those ranks. They are taken from there, sorting
// only a window around each, and checked by counting the values below them;
// where a check fails, the column is sorted and its order kept for the next.
class RunStatistics {
public:
    static constexpr std::size_t kWindow = 24;  // places either side of a rank
    static constexpr double kPercentiles[3] = {0.05, 0.50, 0.95};

    // For runs of n samples.
    explicit RunStatistics(std::size_t n);

    // Fills the run's points of its spread.
    void SummariseRun(const PointRun& run);

private:
    // Percentile's value from the order statistics at lo and lo + 1.
    double Interpolated(std::size_t q) const;

    // The order statistics by sorting the column; order_ becomes its order.
    // Where order_ holds the order of a point before (`ordered`), the column
    // taken in that order is nearly sorted, and an insertion sort does it in
    // little more than a pass.
    void SortedRanks(const double* cell, bool ordered);

    // Sorts gathered_ and order_ alike; gives up (false) once the moves pass
    // a few per value, which a shuffled column would take.
    bool InsertionSort();

    // The order statistics from windows of the column in order_'s order,
    // each sorted in place, so that order_ stays right where it matters for
    // the next point; false where a candidate is not the value of its rank
    // (or the windows overlap, in a small run).
    bool RanksInOrder(const double* cell);

    // Whether candidate[2q] and candidate[2q + 1] are the values of ranks
    // lo_[q] and lo_[q] + 1. A value x is the one of rank r when r values or
    // fewer lie below it and more than r at or below it. Where a < b for
    // every pair, two counts a pair settle it: with exactly lo values below
    // a and lo + 2 at or below b, the two between are a and b themselves.
    bool RanksHold(const double* cell, const double* candidate) const;

    ColumnScan scan_;  // the passes over a whole column
    std::vector<std::uint32_t> order_;
    std::vector<double> column_, gathered_, block_;
    double h_[3], at_lo_[3], at_next_[3];
    std::size_t lo_[3];
};

}  // namespace korvanel

/*
 * Finds the extremes and percentiles of each point, avoiding a full sort where an earlier point's
 * order still serves. SummariseRun turns the rows into columns, scans each one, and sends those
 * the scan rejects to SummariseColumn. For the others RanksInOrder tries the order kept in order_,
 * and SortedRanks takes over when that fails. Both leave their values in at_lo_ and at_next_,
 * which Interpolated reads.
 */
#include "core/variation/point_statistics.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/variation/tolerance_analysis.h"

namespace korvanel {

void SummariseColumn(std::vector<double>& values, std::size_t point, double offset, CurveSpread& s) {
    // NaN has no place in an order: the point has no spread.
    if (std::any_of(values.begin(), values.end(), [](double v) { return std::isnan(v); })) {
        s.min[point] = s.max[point] = s.p5[point] = s.p50[point] = s.p95[point] = NAN;
        return;
    }
    s.min[point] = offset + *std::min_element(values.begin(), values.end());
    s.max[point] = offset + *std::max_element(values.begin(), values.end());
    s.p5[point] = offset + Percentile(values, 0.05);
    s.p50[point] = offset + Percentile(values, 0.50);
    s.p95[point] = offset + Percentile(values, 0.95);
}

double InterpolatedPercentile(double a, double b, double t, bool last) {
    // As Percentile: Max SPL is +Inf where nothing limits, and inf - inf
    // would make a NaN of it.
    if (last || t == 0.0 || a == b || std::isinf(a)) return a;
    if (std::isinf(b)) return b;
    // With a = 2, b = 4 and t = 0.25 this gives 2.5.
    return a + t * (b - a);
}

RunStatistics::RunStatistics(std::size_t n)
    : scan_(WidestColumnScan()), order_(n), column_(n), gathered_(n), block_(n * kPointsPerRun) {
    for (std::size_t j = 0; j < n; ++j) order_[j] = static_cast<std::uint32_t>(j);
    for (std::size_t q = 0; q < 3; ++q) {
        // With n = 1000 the 5th percentile falls at 49.95, so lo is 49 and the value lies 0.95 of
        // the way from rank 49 to rank 50.
        h_[q] = kPercentiles[q] * static_cast<double>(n - 1);
        lo_[q] = static_cast<std::size_t>(std::floor(h_[q]));
    }
}

void RunStatistics::SummariseRun(const PointRun& run) {
    const std::size_t n = order_.size();
    const std::size_t points = run.end_point - run.first_point;
    // The run's points, point-major: each sample's row is read in one go.
    for (std::size_t i = 0; i < n; ++i) {
        const double* row = run.data + i * run.stride;
        // block_ has room for kPointsPerRun columns, so a run may span no more points than that.
        for (std::size_t w = 0; w < points; ++w) block_[w * n + i] = row[w];
    }
    bool ordered = false;  // order_ holds the order of a point before
    for (std::size_t k = run.first_point; k < run.end_point; ++k) {
        const double* cell = &block_[(k - run.first_point) * n];
        const double offset = run.offset != nullptr ? (*run.offset)[k] : 0.0;
        double lowest, highest;
        if (!scan_.extremes(cell, n, lowest, highest)) {
            // A copy, since SummariseColumn reorders its values. order_ is not touched, so the
            // next point still starts from the last order found.
            column_.assign(cell, cell + n);
            SummariseColumn(column_, k, offset, *run.spread);
            continue;
        }
        if (!ordered || !RanksInOrder(cell)) {
            SortedRanks(cell, ordered);
            ordered = true;
        }
        CurveSpread& s = *run.spread;
        s.min[k] = offset + lowest;
        s.max[k] = offset + highest;
        s.p5[k] = offset + Interpolated(0);
        s.p50[k] = offset + Interpolated(1);
        s.p95[k] = offset + Interpolated(2);
    }
}

double RunStatistics::Interpolated(std::size_t q) const {
    return InterpolatedPercentile(at_lo_[q], at_next_[q], h_[q] - static_cast<double>(lo_[q]),
                                  lo_[q] + 1 >= order_.size());
}

void RunStatistics::SortedRanks(const double* cell, bool ordered) {
    const std::size_t n = order_.size();
    if (ordered) {
        for (std::size_t j = 0; j < n; ++j) gathered_[j] = cell[order_[j]];
    }
    if (!ordered || !InsertionSort()) {
        // order_ is still a permutation after InsertionSort gives up, so it can be sorted from
        // where it stands.
        std::sort(order_.begin(), order_.end(),
                  [cell](std::uint32_t a, std::uint32_t b) { return cell[a] < cell[b]; });
    }
    for (std::size_t q = 0; q < 3; ++q) {
        at_lo_[q] = cell[order_[lo_[q]]];
        at_next_[q] = lo_[q] + 1 < n ? cell[order_[lo_[q] + 1]] : at_lo_[q];
    }
}

bool RunStatistics::InsertionSort() {
    const std::size_t n = order_.size();
    // For n = 1000 this allows 16000 moves, where a shuffled column would need about 250000. Up to
    // n = 33 even a reversed column stays within it.
    const std::size_t budget = 16 * n;
    std::size_t moves = 0;
    for (std::size_t j = 1; j < n; ++j) {
        const double v = gathered_[j];
        if (!(v < gathered_[j - 1])) continue;
        const std::uint32_t who = order_[j];
        std::size_t m = j;
        do {
            gathered_[m] = gathered_[m - 1];
            order_[m] = order_[m - 1];
            --m;
        } while (m > 0 && v < gathered_[m - 1]);
        gathered_[m] = v;
        order_[m] = who;
        moves += j - m;
        // Checked only after v and its index are back in place, so giving up loses no entry of
        // order_.
        if (moves > budget) return false;
    }
    return true;
}

bool RunStatistics::RanksInOrder(const double* cell) {
    const std::size_t n = order_.size();
    std::size_t first[3], last[3];
    for (std::size_t q = 0; q < 3; ++q) {
        // For n = 1000 and rank 499 the window is places 475 to 524, 50 in all, which is the size
        // of value below.
        first[q] = lo_[q] > kWindow ? lo_[q] - kWindow : 0;
        last[q] = std::min(n, lo_[q] + 2 + kWindow);
        // Windows are sorted independently, so they must not share places. With n = 100 the first
        // would end before place 30 and the second start at 25, and the column is sorted instead.
        if (q > 0 && first[q] < last[q - 1]) return false;
    }
    double candidate[6];
    for (std::size_t q = 0; q < 3; ++q) {
        std::uint32_t* who = &order_[first[q]];
        double value[2 * kWindow + 2];
        const std::size_t m = last[q] - first[q];
        for (std::size_t j = 0; j < m; ++j) value[j] = cell[who[j]];
        for (std::size_t j = 1; j < m; ++j) {
            const double v = value[j];
            const std::uint32_t w = who[j];
            std::size_t i = j;
            for (; i > 0 && v < value[i - 1]; --i) {
                value[i] = value[i - 1];
                // Indices move with their values, so order_ remains a permutation even if the
                // check below fails.
                who[i] = who[i - 1];
            }
            value[i] = v;
            who[i] = w;
        }
        // The window starts at first[q], so rank 499 in a window from 475 is entry 24.
        candidate[2 * q] = value[lo_[q] - first[q]];
        candidate[2 * q + 1] = lo_[q] + 1 < n ? value[lo_[q] + 1 - first[q]] : candidate[2 * q];
    }
    if (!RanksHold(cell, candidate)) return false;
    for (std::size_t q = 0; q < 3; ++q) {
        at_lo_[q] = candidate[2 * q];
        at_next_[q] = candidate[2 * q + 1];
    }
    return true;
}

bool RunStatistics::RanksHold(const double* cell, const double* candidate) const {
    const std::size_t n = order_.size();
    bool apart = true;
    for (std::size_t q = 0; q < 3; ++q) apart = apart && lo_[q] + 1 < n && candidate[2 * q] < candidate[2 * q + 1];
    std::size_t below[6], up_to[6];
    if (apart) {
        const double lows[3] = {candidate[0], candidate[2], candidate[4]};
        const double highs[3] = {candidate[1], candidate[3], candidate[5]};
        scan_.count3(cell, n, lows, highs, below, up_to);
        for (std::size_t q = 0; q < 3; ++q) {
            // For lo = 49 this wants 49 values below a and 51 at or below b. A tie with a value
            // outside the pair also fails here, which costs a sort but not a wrong result.
            if (below[q] != lo_[q] || up_to[q] != lo_[q] + 2) return false;
        }
        return true;
    }
    // Equal or missing neighbours need both counts for each candidate, so the same six values
    // serve as lows and highs.
    scan_.count6(cell, n, candidate, candidate, below, up_to);
    for (std::size_t c = 0; c < 6; ++c) {
        // Even c is rank lo, odd c the next, held at n - 1 where there is none. If ranks 49 to 51
        // are equal, 49 values lie below and 52 at or below, so ranks 49 and 50 both pass.
        const std::size_t rank = std::min(lo_[c / 2] + c % 2, n - 1);
        if (below[c] > rank || up_to[c] <= rank) return false;
    }
    return true;
}

}  // namespace korvanel

/*
 * Finds each point's extremes and percentiles by narrowing down where the needed ranks lie.
 * PlaceEdges takes bin edges from the first chunk, CountChunk fills the bins, PlanKeeping turns
 * the counts into segments with exact ranks, KeepChunk collects the values of those segments and
 * Finish selects from them. The order is fixed, as each step consumes what the one before left in
 * the run's state. Apart from PlanKeeping, which walks every run, these steps touch only the state
 * and spread of run r, so different runs can be handled on different threads.
 */
#include "core/variation/streamed_statistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/variation/tolerance_analysis.h"

namespace korvanel {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// The closed form lets a value of +infinity into the topmost segment, whose upper bound is
// infinity itself.
bool Holds(double low, double high, bool closed, double v) { return v >= low && (v < high || (closed && v <= high)); }

}  // namespace

StreamedStatistics::StreamedStatistics(std::vector<PointRun> runs, std::size_t n, std::size_t edge_budget)
    : runs_(std::move(runs)), state_(runs_.size()), n_(n) {
    std::size_t cells = 0;
    for (const PointRun& run : runs_) cells += run.end_point - run.first_point;
    // A point's percentile holds edge_count_ edges and one count more.
    const std::size_t per = edge_budget / (3 * std::max<std::size_t>(cells, 1));
    // One percentile of one point takes 8 bytes per edge and 4 per count, so 12 * edges + 4: 100
    // bytes give 8 edges. The lower clamp of 2 keeps bins_ at 1 or more, as PlaceEdges divides by
    // it, even if a tiny budget is then passed.
    edge_count_ = std::clamp<std::size_t>(per > 4 ? (per - 4) / 12 : 0, 2, 65);
    bins_ = edge_count_ - 1;
    for (std::size_t q = 0; q < 3; ++q) {
        // The fractional rank, for n of at least 1: with a percentile of 0.5 and 10 samples it is
        // 4.5, so ranks 4 and 5 are needed.
        h_[q] = RunStatistics::kPercentiles[q] * static_cast<double>(n - 1);
        lo_[q] = static_cast<std::size_t>(std::floor(h_[q]));
    }
}

void StreamedStatistics::PlaceEdges(std::size_t r, std::size_t rows) {
    const PointRun& run = runs_[r];
    RunState& st = state_[r];
    const std::size_t points = run.end_point - run.first_point;
    st.cells.assign(points, Cell{});
    st.edges.assign(points * 3 * edge_count_, 0.0);
    st.counts.assign(points * 3 * (edge_count_ + 1), 0);
    std::vector<double> column(rows);
    for (std::size_t w = 0; w < points; ++w) {
        // Sorted in a copy, because CountChunk still has to read this chunk from the run's memory.
        for (std::size_t i = 0; i < rows; ++i) column[i] = Value(run, i, w);
        // A NaN already gives the point no spread; its counts go unused.
        if (std::any_of(column.begin(), column.end(), [](double v) { return std::isnan(v); })) continue;
        std::sort(column.begin(), column.end());
        for (std::size_t q = 0; q < 3; ++q) {
            // Around the chunk's own rank of the percentile, four standard
            // deviations of that rank and a little more either side.
            const double p = RunStatistics::kPercentiles[q];
            const double center = p * static_cast<double>(rows - 1);
            // For 1000 rows and p = 0.5 the center is 499.5 and half about 65.2, so the edges span
            // ranks 434 to 565 of the chunk.
            const double half = 4.0 * std::sqrt(static_cast<double>(rows) * p * (1.0 - p)) + 2.0;
            const std::size_t low = center - half > 0.0 ? static_cast<std::size_t>(center - half) : 0;
            const std::size_t high = std::min(rows - 1, static_cast<std::size_t>(std::ceil(center + half)));
            double* e = &st.edges[(w * 3 + q) * edge_count_];
            // The first edge is column[low] and the last column[high]. Equal values, or fewer
            // ranks than edges, repeat an edge, which only leaves an empty bin.
            for (std::size_t j = 0; j < edge_count_; ++j) e[j] = column[low + j * (high - low) / bins_];
        }
    }
}

void StreamedStatistics::CountChunk(std::size_t r, std::size_t rows) {
    const PointRun& run = runs_[r];
    RunState& st = state_[r];
    const std::size_t points = run.end_point - run.first_point;
    const std::size_t last = edge_count_ - 1;
    for (std::size_t i = 0; i < rows; ++i) {
        for (std::size_t w = 0; w < points; ++w) {
            const double v = Value(run, i, w);
            Cell& c = st.cells[w];
            // A NaN is counted in no bin, so this point's counts no longer add up to n_; PlanCell
            // must skip it.
            if (v != v) {
                c.nan = true;
                continue;
            }
            // Both zeros compare equal to 0.0, so only the sign bit tells them apart.
            if (v == 0.0) (std::signbit(v) ? c.negative_zero : c.positive_zero) = true;
            c.lowest = v < c.lowest ? v : c.lowest;
            c.highest = v > c.highest ? v : c.highest;
            for (std::size_t q = 0; q < 3; ++q) {
                const double* e = &st.edges[(w * 3 + q) * edge_count_];
                // Count j: the values with e[j - 1] <= v < e[j]; most lie
                // beyond the edges on either side.
                std::size_t j;
                if (v < e[0]) {
                    j = 0;
                } else if (v >= e[last]) {
                    j = edge_count_;
                } else {
                    // The first edge above v: with edges 1, 2, 2, 5 a value of 2 gives 3, the bin
                    // from 2 to 5, and the bin between the equal edges stays empty.
                    j = static_cast<std::size_t>(std::upper_bound(e, e + edge_count_, v) - e);
                }
                ++st.counts[(w * 3 + q) * (edge_count_ + 1) + j];
            }
        }
    }
}

void StreamedStatistics::PlanCell(Cell& cell, const double* edges, const std::uint32_t* counts) const {
    if (cell.nan) return;
    if (cell.positive_zero && cell.negative_zero) {
        cell.whole = true;
        cell.segments.push_back({-kInf, kInf, true, 0, n_, {}});
        return;
    }
    // Slots 2q and 2q + 1 stand for ranks lo_[q] and lo_[q] + 1, the latter capped at the last
    // rank.
    for (std::size_t slot = 0; slot < 6; ++slot) {
        const std::size_t q = slot / 2;
        const std::size_t rank = std::min(lo_[q] + slot % 2, n_ - 1);
        const double* e = edges + q * edge_count_;
        const std::uint32_t* count = counts + q * (edge_count_ + 1);
        // Stops at the bin holding the rank: counts 3, 4, 5 and rank 5 give j = 1 with 3 values
        // below. It ends within the counts only because every sample has been counted, making
        // their sum n_, above any rank.
        std::size_t j = 0, below = 0;
        while (below + count[j] <= rank) below += count[j++];
        const Segment s{j == 0 ? -kInf : e[j - 1], j == edge_count_ ? kInf : e[j], j == edge_count_, below, count[j], {}};
        // Ranks that fall in the same bin share one segment, so its values are stored, and charged
        // to the budget, once.
        std::size_t at = 0;
        while (at < cell.segments.size() &&
               !(cell.segments[at].low == s.low && cell.segments[at].high == s.high &&
                 cell.segments[at].closed == s.closed && cell.segments[at].first_rank == s.first_rank)) {
            ++at;
        }
        if (at == cell.segments.size()) cell.segments.push_back(s);
        cell.segment_of[slot] = static_cast<std::uint8_t>(at);
    }
}

// Can run only once, after the last chunk is counted, since it frees the edges and counts it plans
// from.
std::vector<std::vector<std::size_t>> StreamedStatistics::PlanKeeping(std::size_t budget) {
    std::vector<std::vector<std::size_t>> groups;
    std::size_t used = 0;
    for (std::size_t r = 0; r < runs_.size(); ++r) {
        RunState& st = state_[r];
        std::size_t bytes = 0;
        for (std::size_t w = 0; w < st.cells.size(); ++w) {
            PlanCell(st.cells[w], &st.edges[w * 3 * edge_count_], &st.counts[w * 3 * (edge_count_ + 1)]);
            for (const Segment& s : st.cells[w].segments) bytes += s.count * sizeof(double);
        }
        // The edges served their sweep.
        std::vector<double>().swap(st.edges);
        std::vector<std::uint32_t>().swap(st.counts);
        // With a budget of 100, runs of 60, 50 and 30 bytes form the groups {0} and {1, 2}. The
        // test for no groups gives the first run a group even when it alone exceeds the budget.
        if (groups.empty() || used + bytes > budget) {
            groups.emplace_back();
            used = 0;
        }
        groups.back().push_back(r);
        used += bytes;
    }
    return groups;
}

void StreamedStatistics::KeepChunk(std::size_t r, std::size_t rows) {
    const PointRun& run = runs_[r];
    RunState& st = state_[r];
    const std::size_t points = run.end_point - run.first_point;
    for (Cell& c : st.cells) {
        for (Segment& s : c.segments) {
            // The count from the first sweep is exact, so one reservation at the first chunk
            // serves the whole sweep.
            if (s.values.capacity() < s.count) s.values.reserve(s.count);
        }
    }
    for (std::size_t i = 0; i < rows; ++i) {
        for (std::size_t w = 0; w < points; ++w) {
            const double v = Value(run, i, w);
            // No early exit: bins of different percentiles can overlap, and each needs its own
            // copy of the value.
            for (Segment& s : st.cells[w].segments) {
                if (Holds(s.low, s.high, s.closed, v)) s.values.push_back(v);
            }
        }
    }
}

double StreamedStatistics::RankValue(Cell& cell, std::size_t slot) const {
    Segment& s = cell.segments[cell.segment_of[slot]];
    const std::size_t rank = std::min(lo_[slot / 2] + slot % 2, n_ - 1);
    // Ranks count over the whole column, the segment from first_rank: rank 5 in a segment starting
    // at 3 is index 2. The selection reorders the values but loses none, so another slot can
    // select from the same segment.
    const auto at = s.values.begin() + static_cast<std::ptrdiff_t>(rank - s.first_rank);
    std::nth_element(s.values.begin(), at, s.values.end());
    return *at;
}

void StreamedStatistics::Finish(std::size_t r) {
    const PointRun& run = runs_[r];
    RunState& st = state_[r];
    CurveSpread& spread = *run.spread;
    for (std::size_t w = 0; w < st.cells.size(); ++w) {
        Cell& c = st.cells[w];
        const std::size_t k = run.first_point + w;
        // The values are kept without the offset; it is added to the results only.
        const double offset = run.offset != nullptr ? (*run.offset)[k] : 0.0;
        if (c.nan) {
            spread.min[k] = spread.max[k] = spread.p5[k] = spread.p50[k] = spread.p95[k] = NAN;
            continue;
        }
        if (c.whole) {
            SummariseColumn(c.segments[0].values, k, offset, spread);
            continue;
        }
        double at[3];
        for (std::size_t q = 0; q < 3; ++q) {
            const double a = RankValue(c, 2 * q);
            // When lo_[q] is already the last rank, as with a single sample, there is no next
            // value and `a` stands in.
            const double b = lo_[q] + 1 < n_ ? RankValue(c, 2 * q + 1) : a;
            at[q] = offset + InterpolatedPercentile(a, b, h_[q] - static_cast<double>(lo_[q]), lo_[q] + 1 >= n_);
        }
        spread.min[k] = offset + c.lowest;
        spread.max[k] = offset + c.highest;
        spread.p5[k] = at[0];
        spread.p50[k] = at[1];
        spread.p95[k] = at[2];
    }
    // Swapped rather than cleared, which would hold on to the capacity: the kept values must be
    // gone before the next group's sweep fills its own budget.
    std::vector<Cell>().swap(st.cells);
}

}  // namespace korvanel

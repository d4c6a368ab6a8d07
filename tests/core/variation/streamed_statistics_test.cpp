#include "core/variation/streamed_statistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "core/variation/tolerance_analysis.h"

namespace korvanel {
namespace {

std::uint64_t StatisticBits(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// Columns of 1001 samples that the chunked statistics must get bit for bit
// as SummariseColumn gets them from the whole column: plain values, many ties,
// +0 beside -0, a NaN after the first chunk, infinities (Max SPL where
// nothing limits), a column falling with the sample's number (the first chunk
// holds its largest values, so every edge is misplaced) and all +0.
std::vector<std::vector<double>> Columns(std::size_t n) {
    const double inf = std::numeric_limits<double>::infinity();
    std::mt19937_64 rng(11);
    std::normal_distribution<double> value(80.0, 3.0);
    std::vector<std::vector<double>> cols(7, std::vector<double>(n));
    for (std::size_t i = 0; i < n; ++i) {
        const double v = value(rng);
        cols[0][i] = v;
        cols[1][i] = std::round(v);
        cols[2][i] = i % 2 == 1 ? v - 80.0 : i % 3 == 0 ? -0.0 : 0.0;
        cols[3][i] = i == n - 3 ? NAN : v;
        cols[4][i] = i % 3 == 0 ? v : inf;
        cols[5][i] = -static_cast<double>(i) * 0.25;
        cols[6][i] = 0.0;
    }
    return cols;
}

TEST(StreamedStatistics, ChunkedRanksMatchTheWholeColumnsBitForBit) {
    const std::size_t n = 1001;
    const std::vector<std::vector<double>> cols = Columns(n);
    const std::size_t points = cols.size();
    struct Case {
        std::size_t rows;         // per chunk
        std::size_t edge_budget;  // bytes: from the fewest edges to the most
        std::size_t keep_budget;  // 0: one more sweep per run
    };
    for (const Case& c : {Case{40, 0, 0}, Case{40, 1 << 20, 1 << 20}, Case{7, 1 << 20, 0}, Case{333, 1 << 20, 1 << 30}}) {
        // Two runs over the same columns: points 0..3 and 4..6, the second
        // with an offset, as a phase has its nominal.
        CurveSpread got{};
        Samples offset{};
        for (std::size_t k = 0; k < points; ++k) offset[k] = 1.5 * static_cast<double>(k);
        std::vector<double> chunk(c.rows * points);
        std::vector<PointRun> runs = {{chunk.data(), 4, 0, 4, nullptr, &got},
                                      {chunk.data() + c.rows * 4, 3, 4, 7, &offset, &got}};
        StreamedStatistics stats(runs, n, c.edge_budget);
        const auto fill = [&](std::size_t start, std::size_t count) {
            for (std::size_t i = 0; i < count; ++i) {
                for (std::size_t k = 0; k < 4; ++k) chunk[i * 4 + k] = cols[k][start + i];
                for (std::size_t k = 4; k < points; ++k) chunk[c.rows * 4 + i * 3 + k - 4] = cols[k][start + i];
            }
        };
        for (std::size_t start = 0; start < n; start += c.rows) {
            const std::size_t count = std::min(c.rows, n - start);
            fill(start, count);
            for (std::size_t r = 0; r < runs.size(); ++r) {
                if (start == 0) stats.PlaceEdges(r, count);
                stats.CountChunk(r, count);
            }
        }
        const auto groups = stats.PlanKeeping(c.keep_budget);
        EXPECT_EQ(groups.size(), c.keep_budget == 0 ? 2u : 1u);
        for (const auto& group : groups) {
            for (std::size_t start = 0; start < n; start += c.rows) {
                fill(start, std::min(c.rows, n - start));
                for (const std::size_t r : group) stats.KeepChunk(r, std::min(c.rows, n - start));
            }
            for (const std::size_t r : group) stats.Finish(r);
        }
        CurveSpread want{};
        for (std::size_t k = 0; k < points; ++k) {
            std::vector<double> column = cols[k];
            SummariseColumn(column, k, k >= 4 ? offset[k] : 0.0, want);
            const double* g[] = {&got.min[k], &got.max[k], &got.p5[k], &got.p50[k], &got.p95[k]};
            const double* w[] = {&want.min[k], &want.max[k], &want.p5[k], &want.p50[k], &want.p95[k]};
            for (std::size_t q = 0; q < 5; ++q) {
                if (std::isnan(*w[q])) {
                    EXPECT_TRUE(std::isnan(*g[q])) << "rows " << c.rows << " column " << k << " statistic " << q;
                } else {
                    EXPECT_EQ(StatisticBits(*g[q]), StatisticBits(*w[q]))
                        << "rows " << c.rows << " column " << k << " statistic " << q << ": " << *g[q] << " "
                        << *w[q];
                }
            }
        }
    }
}

}  // namespace
}  // namespace korvanel

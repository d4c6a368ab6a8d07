#include "core/variation/tolerance_analysis.h"

#include <emmintrin.h>
#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "core/model/derived_elements.h"
#include "core/model/sweep.h"

namespace korvanel {

double Percentile(std::vector<double>& values, double p) {
    if (values.empty()) return 0.0;
    const double h = p * static_cast<double>(values.size() - 1);
    const std::size_t lo = static_cast<std::size_t>(std::floor(h));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(lo), values.end());
    const double a = values[lo];
    if (lo + 1 >= values.size()) return a;
    const double b = *std::min_element(values.begin() + static_cast<std::ptrdiff_t>(lo) + 1, values.end());
    return a + (h - static_cast<double>(lo)) * (b - a);
}

YieldResult WilsonYield(std::size_t passed, std::size_t n) {
    YieldResult y;
    y.passed = passed;
    y.samples = n;
    if (n == 0) return y;
    const double z = 1.959963984540054;
    const double nn = static_cast<double>(n);
    const double ph = static_cast<double>(passed) / nn;
    const double z2 = z * z;
    const double denom = 1.0 + z2 / nn;
    const double center = (ph + z2 / (2.0 * nn)) / denom;
    const double half = z / denom * std::sqrt(ph * (1.0 - ph) / nn + z2 / (4.0 * nn * nn));
    y.yield = ph;
    y.low = std::max(0.0, center - half);
    y.high = std::min(1.0, center + half);
    return y;
}

namespace {

double WrapDeg(double d) {
    // fmod returns a d within (-360, 360) as it is; phases in degrees give
    // nothing else, but for a NaN or an infinity.
    if (!(std::fabs(d) < 360.0)) d = std::fmod(d, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d <= -180.0) d += 360.0;
    return d;
}

// The samples' values of a pass, left uninitialised (every cell is written by
// its sample before it is read), in huge pages where the system offers them:
// the buffer is written once from end to end, and in pages of 4 KiB the page
// faults of those first writes took as long as all the statistics.
class SampleMatrix {
public:
    explicit SampleMatrix(std::size_t count) {
        constexpr std::size_t kHugePage = std::size_t{2} << 20;
        const std::size_t bytes = std::max<std::size_t>(count * sizeof(double), 1);
        if (bytes >= kHugePage) {
            const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
            data_ = static_cast<double*>(std::aligned_alloc(kHugePage, rounded));
#if defined(MADV_HUGEPAGE)
            if (data_ != nullptr) madvise(data_, rounded, MADV_HUGEPAGE);
#endif
        }
        if (data_ == nullptr) data_ = static_cast<double*>(std::malloc(bytes));
        if (data_ == nullptr) throw std::bad_alloc();
    }
    ~SampleMatrix() { std::free(data_); }
    SampleMatrix(const SampleMatrix&) = delete;
    SampleMatrix& operator=(const SampleMatrix&) = delete;

    double* get() const { return data_; }
    double& operator[](std::size_t i) const { return data_[i]; }

private:
    double* data_ = nullptr;
};

bool InBand(double f, double low, double high) { return f >= low && f <= high; }

void Summarise(std::vector<double>& values, std::size_t point, double offset, CurveSpread& s) {
    s.min[point] = offset + *std::min_element(values.begin(), values.end());
    s.max[point] = offset + *std::max_element(values.begin(), values.end());
    s.p5[point] = offset + Percentile(values, 0.05);
    s.p50[point] = offset + Percentile(values, 0.50);
    s.p95[point] = offset + Percentile(values, 0.95);
}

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

// Summarise for every point of a run, with the same results: they depend only
// on the values' order statistics, which are the same bits however they are
// found, as long as no two values compare equal with different bits. So
// columns holding a zero (+0 and -0 are equal) or a NaN go through Summarise
// itself. For the rest, one point's samples come in nearly the order of the
// point before: in that order, the values at the ranks a percentile needs
// lie within a few places of those ranks. They are taken from there, sorting
// only a window around each, and checked by counting the values below them;
// where a check fails, the column is sorted and its order kept for the next.
class RunStatistics {
public:
    static constexpr std::size_t kWindow = 24;  // places either side of a rank
    static constexpr double kPercentiles[3] = {0.05, 0.50, 0.95};

    explicit RunStatistics(std::size_t n)
        : order_(n), column_(n), gathered_(n), block_(n * kPointsPerRun) {
        for (std::size_t j = 0; j < n; ++j) order_[j] = static_cast<std::uint32_t>(j);
        for (std::size_t q = 0; q < 3; ++q) {
            h_[q] = kPercentiles[q] * static_cast<double>(n - 1);
            lo_[q] = static_cast<std::size_t>(std::floor(h_[q]));
        }
    }

    void SummariseRun(const PointRun& run) {
        const std::size_t n = order_.size();
        const std::size_t points = run.end_point - run.first_point;
        // The run's points, point-major: each sample's row is read in one go.
        for (std::size_t i = 0; i < n; ++i) {
            const double* row = run.data + i * run.stride;
            for (std::size_t w = 0; w < points; ++w) block_[w * n + i] = row[w];
        }
        bool ordered = false;  // order_ holds the order of a point before
        for (std::size_t k = run.first_point; k < run.end_point; ++k) {
            const double* cell = &block_[(k - run.first_point) * n];
            const double offset = run.offset != nullptr ? (*run.offset)[k] : 0.0;
            double lowest, highest;
            if (!Extremes(cell, lowest, highest)) {
                column_.assign(cell, cell + n);
                Summarise(column_, k, offset, *run.spread);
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

private:
    // The least and the greatest value of a column; false where it holds a
    // zero or a NaN, which leaves both undefined. Two values at a time:
    // minpd and maxpd give what v < m ? v : m and v > m ? v : m give.
    bool Extremes(const double* cell, double& lowest, double& highest) const {
        const std::size_t n = order_.size();
        __m128d low = _mm_set1_pd(cell[0]), high = low, odd = _mm_setzero_pd();
        std::size_t i = 0;
        for (; i + 2 <= n; i += 2) {
            const __m128d v = _mm_loadu_pd(&cell[i]);
            odd = _mm_or_pd(odd, _mm_or_pd(_mm_cmpeq_pd(v, _mm_setzero_pd()), _mm_cmpunord_pd(v, v)));
            low = _mm_min_pd(v, low);
            high = _mm_max_pd(v, high);
        }
        double l[2], h[2];
        _mm_storeu_pd(l, low);
        _mm_storeu_pd(h, high);
        lowest = l[0] < l[1] ? l[0] : l[1];
        highest = h[0] > h[1] ? h[0] : h[1];
        bool plain = _mm_movemask_pd(odd) == 0;
        if (i < n) {
            const double v = cell[i];
            plain = plain && v != 0.0 && v == v;
            lowest = v < lowest ? v : lowest;
            highest = v > highest ? v : highest;
        }
        return plain;
    }

    // Percentile's value from the order statistics at lo and lo + 1.
    double Interpolated(std::size_t q) const {
        const double a = at_lo_[q];
        if (lo_[q] + 1 >= order_.size()) return a;
        const double b = at_next_[q];
        return a + (h_[q] - static_cast<double>(lo_[q])) * (b - a);
    }

    // The order statistics by sorting the column; order_ becomes its order.
    // Where order_ holds the order of a point before (`ordered`), the column
    // taken in that order is nearly sorted, and an insertion sort does it in
    // little more than a pass.
    void SortedRanks(const double* cell, bool ordered) {
        const std::size_t n = order_.size();
        if (ordered) {
            for (std::size_t j = 0; j < n; ++j) gathered_[j] = cell[order_[j]];
        }
        if (!ordered || !InsertionSort()) {
            std::sort(order_.begin(), order_.end(),
                      [cell](std::uint32_t a, std::uint32_t b) { return cell[a] < cell[b]; });
        }
        for (std::size_t q = 0; q < 3; ++q) {
            at_lo_[q] = cell[order_[lo_[q]]];
            at_next_[q] = lo_[q] + 1 < n ? cell[order_[lo_[q] + 1]] : at_lo_[q];
        }
    }

    // Sorts gathered_ and order_ alike; gives up (false) once the moves pass
    // a few per value, which a shuffled column would take.
    bool InsertionSort() {
        const std::size_t n = order_.size();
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
            if (moves > budget) return false;
        }
        return true;
    }

    // The order statistics from windows of the column in order_'s order,
    // each sorted in place, so that order_ stays right where it matters for
    // the next point; false where a candidate is not the value of its rank
    // (or the windows overlap, in a small run).
    bool RanksInOrder(const double* cell) {
        const std::size_t n = order_.size();
        std::size_t first[3], last[3];
        for (std::size_t q = 0; q < 3; ++q) {
            first[q] = lo_[q] > kWindow ? lo_[q] - kWindow : 0;
            last[q] = std::min(n, lo_[q] + 2 + kWindow);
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
                    who[i] = who[i - 1];
                }
                value[i] = v;
                who[i] = w;
            }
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

    // Whether candidate[2q] and candidate[2q + 1] are the values of ranks
    // lo_[q] and lo_[q] + 1. A value x is the one of rank r when r values or
    // fewer lie below it and more than r at or below it. Where a < b for
    // every pair, two counts a pair settle it: with exactly lo values below
    // a and lo + 2 at or below b, the two between are a and b themselves.
    bool RanksHold(const double* cell, const double* candidate) const {
        const std::size_t n = order_.size();
        bool apart = true;
        for (std::size_t q = 0; q < 3; ++q) apart = apart && lo_[q] + 1 < n && candidate[2 * q] < candidate[2 * q + 1];
        std::size_t below[6], up_to[6];
        if (apart) {
            const double lows[3] = {candidate[0], candidate[2], candidate[4]};
            const double highs[3] = {candidate[1], candidate[3], candidate[5]};
            Count<3>(cell, lows, highs, below, up_to);
            for (std::size_t q = 0; q < 3; ++q) {
                if (below[q] != lo_[q] || up_to[q] != lo_[q] + 2) return false;
            }
            return true;
        }
        Count<6>(cell, candidate, candidate, below, up_to);
        for (std::size_t c = 0; c < 6; ++c) {
            const std::size_t rank = std::min(lo_[c / 2] + c % 2, n - 1);
            if (below[c] > rank || up_to[c] <= rank) return false;
        }
        return true;
    }

    // below[c]: the column's values below lows[c]; up_to[c]: those at or
    // below highs[c]. Two values at a time (a comparison gives 0 or -1 per lane).
    template <std::size_t M>
    void Count(const double* cell, const double* lows, const double* highs, std::size_t* below,
               std::size_t* up_to) const {
        typedef double Pair __attribute__((vector_size(16)));
        typedef long long PairCount __attribute__((vector_size(16)));
        const std::size_t n = order_.size();
        Pair low[M], high[M];
        for (std::size_t c = 0; c < M; ++c) {
            low[c] = Pair{lows[c], lows[c]};
            high[c] = Pair{highs[c], highs[c]};
        }
        PairCount below2[M] = {}, up_to2[M] = {};
        std::size_t i = 0;
        for (; i + 2 <= n; i += 2) {
            Pair v;
            std::memcpy(&v, &cell[i], sizeof v);
            for (std::size_t c = 0; c < M; ++c) {
                below2[c] -= v < low[c];
                up_to2[c] -= v <= high[c];
            }
        }
        for (std::size_t c = 0; c < M; ++c) {
            below[c] = static_cast<std::size_t>(below2[c][0] + below2[c][1]);
            up_to[c] = static_cast<std::size_t>(up_to2[c][0] + up_to2[c][1]);
            if (i < n) {
                below[c] += cell[i] < lows[c] ? 1 : 0;
                up_to[c] += cell[i] <= highs[c] ? 1 : 0;
            }
        }
    }

    std::vector<std::uint32_t> order_;
    std::vector<double> column_, gathered_, block_;
    double h_[3], at_lo_[3], at_next_[3];
    std::size_t lo_[3];
};

}  // namespace

bool RunTolerance(const ToleranceRequest& request, TaskRunner& runner, ToleranceResult& out,
                  const std::function<void(std::size_t, std::size_t)>& progress,
                  const std::function<bool()>& cancel) {
    const std::size_t n = request.samples;
    const std::size_t kept = request.curves.size();
    ParameterSet nominal_design = request.design;
    RefreshDerived(nominal_design);
    auto nominal = std::make_unique<CurveStore>();
    Sweeper sweeper;
    sweeper.Sweep(nominal_design, request.settings, *nominal);
    const Samples freq = sweeper.Frequencies();

    ToleranceResult result;
    result.freq = freq;
    for (const Curve curve : request.curves) {
        CurveSpreads s{curve, {}, {}};
        s.amplitude.nominal = nominal->Amp(curve);
        s.phase.nominal = nominal->Phase(curve);
        result.spreads.push_back(s);
    }
    // Every sample's values of every point are kept until its statistics are
    // taken: within a memory budget, the cells (a curve's point) are taken a
    // block at a time, the samples swept again for each block. They sweep to
    // the same curves every time, so the blocks change no result.
    const std::size_t total_cells = kept * kSweepPoints;
    const std::size_t budget = request.memory_budget / (2 * sizeof(double) * std::max<std::size_t>(n, 1));
    const std::size_t block = std::max<std::size_t>(1, std::min(total_cells, budget));
    const std::size_t passes = std::max<std::size_t>(1, (total_cells + block - 1) / block);
    std::vector<unsigned char> passed(n, 0);
    const bool with_yield = request.yield_db > 0.0;
    // One sweeper and one set of curves per thread, kept across samples.
    std::vector<std::unique_ptr<Sweeper>> sweepers;
    std::vector<std::unique_ptr<CurveStore>> stores;
    for (std::size_t t = 0; t < runner.ThreadCount(); ++t) {
        sweepers.push_back(std::make_unique<Sweeper>());
        stores.push_back(std::make_unique<CurveStore>());
    }
    for (std::size_t pass = 0; pass < passes; ++pass) {
        const std::size_t first = pass * block;
        const std::size_t width = std::min(block, total_cells - std::min(first, total_cells));
        // The pass's cells in runs of up to kPointsPerRun points of one
        // curve; the values of a run lie together, sample by sample, so that
        // its statistics read one stretch of memory.
        struct Run {
            std::size_t curve, first_point, end_point, base;
        };
        std::vector<Run> runs;
        for (std::size_t c = 0; c < kept; ++c) {
            const std::size_t begin = std::max(first, c * kSweepPoints);
            const std::size_t end = std::min(first + width, (c + 1) * kSweepPoints);
            for (std::size_t cell = begin; cell < end; cell += kPointsPerRun) {
                const std::size_t k0 = cell - c * kSweepPoints;
                const std::size_t k1 = std::min(end, cell + kPointsPerRun) - c * kSweepPoints;
                runs.push_back({c, k0, k1, n * (cell - first)});
            }
        }
        // Every cell is written by its sample before it is read.
        const SampleMatrix amp(n * width);
        const SampleMatrix phase(n * width);
        const auto pass_progress = [&](std::size_t done, std::size_t count) {
            if (progress) progress(pass * count + done, passes * count);
        };
        const bool done = runner.RunIndexedInSlots(
            n,
            [&](std::size_t i, std::size_t slot) {
                const ParameterSet p =
                    SampleDesign(request.design, request.table, request.seed, i, request.distribution);
                CurveStore* curves = stores[slot].get();
                sweepers[slot]->Sweep(p, request.settings, *curves);
                // Sample i writes only its own row of each run.
                for (const Run& run : runs) {
                    const Curve curve = request.curves[run.curve];
                    const Samples& a = curves->Amp(curve);
                    const Samples& ph = curves->Phase(curve);
                    const Samples& ph0 = nominal->Phase(curve);
                    const std::size_t points = run.end_point - run.first_point;
                    double* amp_row = &amp[run.base + i * points] - run.first_point;
                    double* phase_row = &phase[run.base + i * points] - run.first_point;
                    for (std::size_t k = run.first_point; k < run.end_point; ++k) {
                        amp_row[k] = a[k];
                        phase_row[k] = WrapDeg(ph[k] - ph0[k]);
                    }
                }
                if (with_yield && pass == 0) {
                    bool ok = true;
                    for (std::size_t k = 0; k < kSweepPoints && ok; ++k) {
                        if (!InBand(freq[k], request.band_low, request.band_high)) continue;
                        ok = std::fabs(curves->Amp(Curve::Spl)[k] - nominal->Amp(Curve::Spl)[k]) <=
                             request.yield_db;
                    }
                    passed[i] = ok ? 1 : 0;
                }
            },
            pass_progress, cancel);
        if (!done) return false;
        if (n == 0) continue;
        // The statistics of the runs' amplitudes and phases on the workers:
        // every one writes its own points.
        std::vector<PointRun> point_runs;
        for (const Run& run : runs) {
            CurveSpreads& s = result.spreads[run.curve];
            const std::size_t points = run.end_point - run.first_point;
            point_runs.push_back({amp.get() + run.base, points, run.first_point, run.end_point, nullptr, &s.amplitude});
            point_runs.push_back(
                {phase.get() + run.base, points, run.first_point, run.end_point, &s.phase.nominal, &s.phase});
        }
        std::vector<std::unique_ptr<RunStatistics>> statistics(runner.ThreadCount());
        const bool summarised = runner.RunIndexedInSlots(
            point_runs.size(),
            [&](std::size_t r, std::size_t slot) {
                if (!statistics[slot]) statistics[slot] = std::make_unique<RunStatistics>(n);
                statistics[slot]->SummariseRun(point_runs[r]);
            },
            {}, cancel);
        if (!summarised) return false;
    }
    if (with_yield) {
        std::size_t count = 0;
        for (const unsigned char b : passed) count += b;
        result.yield = WilsonYield(count, n);
    }
    out = std::move(result);
    return true;
}

std::vector<Sensitivity> RankSensitivities(const ToleranceRequest& request, TaskRunner& runner) {
    std::vector<InputField> values;
    for (const InputField f : FileLineOrder()) {
        if (request.table.Percent(f) != 0.0 && InUse(f, request.settings)) values.push_back(f);
    }
    ParameterSet nominal_design = request.design;
    RefreshDerived(nominal_design);
    auto nominal = std::make_unique<CurveStore>();
    Sweeper sweeper;
    sweeper.Sweep(nominal_design, request.settings, *nominal);
    const Samples freq = sweeper.Frequencies();

    std::vector<Sensitivity> out(values.size());
    runner.RunIndexed(values.size(), [&](std::size_t v) {
        ParameterSet p = nominal_design;
        p.Input(values[v]) *= 1.01;
        RefreshDerived(p);
        auto curves = std::make_unique<CurveStore>();
        Sweeper own;
        own.Sweep(p, request.settings, *curves);
        Sensitivity s{values[v], 0.0, 0.0};
        bool any = false;
        for (std::size_t k = 0; k < kSweepPoints; ++k) {
            if (!InBand(freq[k], request.band_low, request.band_high)) continue;
            const double d = curves->Amp(Curve::Spl)[k] - nominal->Amp(Curve::Spl)[k];
            // A value that moves nothing is placed at the band's first point.
            if (!any || std::fabs(d) > std::fabs(s.db_per_percent)) {
                any = true;
                s.db_per_percent = d;
                s.freq = freq[k];
            }
        }
        out[v] = s;
    });
    // Ties keep the values' file order.
    std::stable_sort(out.begin(), out.end(), [](const Sensitivity& a, const Sensitivity& b) {
        return std::fabs(a.db_per_percent) > std::fabs(b.db_per_percent);
    });
    return out;
}

}  // namespace korvanel

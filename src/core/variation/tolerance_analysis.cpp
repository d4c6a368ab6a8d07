#include "core/variation/tolerance_analysis.h"

#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <emmintrin.h>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include "core/headroom/headroom_curves.h"
#include "core/model/derived_elements.h"
#include "core/model/sweep.h"
#include "core/variation/point_statistics.h"
#include "core/variation/streamed_statistics.h"

namespace korvanel {

double Percentile(std::vector<double>& values, double p) {
    if (values.empty()) return 0.0;
    const double h = p * static_cast<double>(values.size() - 1);
    const std::size_t lo = static_cast<std::size_t>(std::floor(h));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(lo), values.end());
    const double a = values[lo];
    const double t = h - static_cast<double>(lo);
    if (lo + 1 >= values.size() || t == 0.0) return a;
    const double b = *std::min_element(values.begin() + static_cast<std::ptrdiff_t>(lo) + 1, values.end());
    // Max SPL is +Inf where nothing limits: inf - inf would make a NaN of it.
    if (a == b || std::isinf(a)) return a;
    if (std::isinf(b)) return b;
    return a + t * (b - a);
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
    // At a share of 0 or 1 the interval's end is that share exactly; the
    // rounding of center -+ half would put it a little inside.
    if (passed == 0) y.low = 0.0;
    if (passed == n) y.high = 1.0;
    return y;
}

namespace {

// The samples' values go to memory without being read first: the matrices are
// written once, far larger than the caches, and read again only after every
// sample is done. With two workers writing at once this saved a twentieth of
// a run.
inline void StreamOut(double* p, double v) {
    long long bits;
    std::memcpy(&bits, &v, sizeof bits);
    _mm_stream_si64(reinterpret_cast<long long*>(p), bits);
}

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

// The cells in runs of up to kPointsPerRun points of one curve, for `rows`
// samples; the values of a run lie together, sample by sample, so that its
// statistics read one stretch of memory: sample i's value of point k at
// base + i * (end_point - first_point) + k - first_point.
struct CellRun {
    std::size_t curve, first_point, end_point, base;
};

std::vector<CellRun> CellRuns(std::size_t kept, std::size_t rows) {
    std::vector<CellRun> runs;
    for (std::size_t c = 0; c < kept; ++c) {
        for (std::size_t k0 = 0; k0 < kSweepPoints; k0 += kPointsPerRun) {
            const std::size_t k1 = std::min(kSweepPoints, k0 + kPointsPerRun);
            runs.push_back({c, k0, k1, rows * (c * kSweepPoints + k0)});
        }
    }
    return runs;
}

// The statistics' view of the runs: a curve's amplitudes and phases, an extra
// curve's amplitudes.
std::vector<PointRun> PointRuns(const std::vector<CellRun>& runs, std::size_t curve_count, const SampleMatrix& amp,
                                const SampleMatrix& phase, ToleranceResult& result) {
    std::vector<PointRun> point_runs;
    for (const CellRun& run : runs) {
        const std::size_t points = run.end_point - run.first_point;
        if (run.curve >= curve_count) {
            ExtraSpread& x = result.extra_spreads[run.curve - curve_count];
            point_runs.push_back({amp.get() + run.base, points, run.first_point, run.end_point, nullptr, &x.amplitude});
            continue;
        }
        CurveSpreads& s = result.spreads[run.curve];
        point_runs.push_back({amp.get() + run.base, points, run.first_point, run.end_point, nullptr, &s.amplitude});
        point_runs.push_back(
            {phase.get() + run.base, points, run.first_point, run.end_point, &s.phase.nominal, &s.phase});
    }
    return point_runs;
}

}  // namespace

const CurveSpreads* FindSpread(const ToleranceResult& result, Curve c) {
    for (const CurveSpreads& s : result.spreads) {
        if (s.curve == c) return &s;
    }
    return nullptr;
}

const ExtraSpread* FindSpread(const ToleranceResult& result, ExtraCurve x) {
    for (const ExtraSpread& s : result.extra_spreads) {
        if (s.curve == x) return &s;
    }
    return nullptr;
}

bool RunTolerance(const ToleranceRequest& request, TaskRunner& runner, ToleranceResult& out,
                  const std::function<void(std::size_t, std::size_t)>& progress,
                  const std::function<bool()>& cancel) {
    const std::size_t n = request.samples;
    const std::size_t kept = request.curves.size() + request.extras.size();
    const bool with_extras = !request.extras.empty();
    ParameterSet nominal_design = request.design;
    RefreshDerived(nominal_design);
    auto nominal = std::make_unique<CurveStore>();
    Sweeper sweeper;
    sweeper.Sweep(nominal_design, request.settings, *nominal);
    const Samples freq = sweeper.Frequencies();
    if (with_extras) ComputeExtraCurves(nominal_design, request.settings, request.limits, freq, *nominal);

    ToleranceResult result;
    result.freq = freq;
    result.settings = request.settings;
    for (const Curve curve : request.curves) {
        CurveSpreads s{curve, {}, {}};
        s.amplitude.nominal = nominal->Amp(curve);
        s.phase.nominal = nominal->Phase(curve);
        result.spreads.push_back(s);
    }
    for (const ExtraCurve x : request.extras) {
        ExtraSpread s{x, {}};
        s.amplitude.nominal = nominal->extra.Amp(x);
        result.extra_spreads.push_back(s);
    }
    // Cell c is point c % kSweepPoints of the curves, then the extra curves,
    // in the request's order; an extra curve has no phase.
    const std::size_t total_cells = kept * kSweepPoints;
    std::vector<unsigned char> passed(n, 0);
    const bool with_yield = request.yield_db > 0.0;
    // The yield's points, found once rather than per sample.
    std::vector<std::size_t> band;
    for (std::size_t k = 0; k < kSweepPoints; ++k) {
        if (InBand(freq[k], request.band_low, request.band_high)) band.push_back(k);
    }
    // One sweeper and one set of curves per thread, kept across samples;
    // they take the kernel the nominal sweep chose rather than each timing
    // the kernels again.
    std::vector<std::unique_ptr<Sweeper>> sweepers;
    std::vector<std::unique_ptr<CurveStore>> stores;
    for (std::size_t t = 0; t < runner.ThreadCount(); ++t) {
        sweepers.push_back(std::make_unique<Sweeper>(sweeper.Kernel()));
        stores.push_back(std::make_unique<CurveStore>());
    }
    // Sweeps sample i and writes its values of `runs` as row `row`, counting
    // its yield on the first sweep.
    const auto sweep_sample = [&](std::size_t i, std::size_t slot, std::size_t row, const std::vector<CellRun>& runs,
                                  const SampleMatrix& amp, const SampleMatrix& phase, bool first_sweep) {
        const ParameterSet p = SampleDesign(request.design, request.table, request.seed, i, request.distribution);
        CurveStore* curves = stores[slot].get();
        sweepers[slot]->Sweep(p, request.settings, *curves);
        if (with_extras) {
            ComputeExtraCurves(p, request.settings, request.limits, sweepers[slot]->Frequencies(), *curves);
        }
        // Sample i writes only its own row of each run; an extra
        // curve has no phase.
        for (const CellRun& run : runs) {
            const std::size_t points = run.end_point - run.first_point;
            double* amp_row = &amp[run.base + row * points] - run.first_point;
            if (run.curve >= request.curves.size()) {
                const Samples& a = curves->extra.Amp(request.extras[run.curve - request.curves.size()]);
                for (std::size_t k = run.first_point; k < run.end_point; ++k) amp_row[k] = a[k];
                continue;
            }
            const Curve curve = request.curves[run.curve];
            const Samples& a = curves->Amp(curve);
            const Samples& ph = curves->Phase(curve);
            const Samples& ph0 = nominal->Phase(curve);
            double* phase_row = &phase[run.base + row * points] - run.first_point;
            for (std::size_t k = run.first_point; k < run.end_point; ++k) {
                StreamOut(&amp_row[k], a[k]);
                StreamOut(&phase_row[k], WrapDeg(ph[k] - ph0[k]));
            }
        }
        if (with_yield && first_sweep) {
            bool ok = true;
            const Samples& spl = curves->Amp(Curve::Spl);
            const Samples& spl0 = nominal->Amp(Curve::Spl);
            for (std::size_t j = 0; j < band.size() && ok; ++j) {
                ok = std::fabs(spl[band[j]] - spl0[band[j]]) <= request.yield_db;
            }
            passed[i] = ok ? 1 : 0;
        }
    };
    // Every sample's values of every point fit the memory budget: one sweep,
    // the statistics over whole columns.
    if (n * total_cells * 2 * sizeof(double) <= request.memory_budget || n <= 1) {
        const std::vector<CellRun> runs = CellRuns(kept, n);
        // Every cell is written by its sample before it is read (an extra
        // curve's phase cells are neither).
        const SampleMatrix amp(n * total_cells);
        const SampleMatrix phase(n * total_cells);
        const bool done = runner.RunIndexedInSlots(
            n, [&](std::size_t i, std::size_t slot) { sweep_sample(i, slot, i, runs, amp, phase, true); }, progress,
            cancel);
        if (!done) return false;
        if (n > 0) {
            // The statistics of the runs' amplitudes and phases on the
            // workers: every one writes its own points.
            const std::vector<PointRun> point_runs = PointRuns(runs, request.curves.size(), amp, phase, result);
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
    } else {
        // Beyond the budget the samples come in chunks that take half of it,
        // swept once to count where each percentile lies and once more to
        // keep the values around it (see StreamedStatistics).
        const std::size_t rows = std::max<std::size_t>(
            1, std::min(n, request.memory_budget / (4 * sizeof(double) * total_cells)));
        const std::vector<CellRun> runs = CellRuns(kept, rows);
        const SampleMatrix amp(rows * total_cells);
        const SampleMatrix phase(rows * total_cells);
        StreamedStatistics statistics(PointRuns(runs, request.curves.size(), amp, phase, result), n,
                                      request.memory_budget / 4);
        std::size_t sweeps = 2;  // the progress's measure, in sweeps of every sample
        // One sweep of every sample, chunk by chunk in the samples' order:
        // `step(r, count)` takes run r of the chunk's `count` samples.
        const auto sweep_all = [&](std::size_t sweep, bool first_sweep, const std::vector<std::size_t>& which,
                                   const std::function<void(std::size_t, std::size_t, std::size_t)>& step) {
            for (std::size_t start = 0; start < n; start += rows) {
                const std::size_t count = std::min(rows, n - start);
                const auto chunk_progress = [&](std::size_t done, std::size_t) {
                    if (progress) progress(sweep * n + start + done, sweeps * n);
                };
                if (!runner.RunIndexedInSlots(
                        count,
                        [&](std::size_t j, std::size_t slot) {
                            sweep_sample(start + j, slot, j, runs, amp, phase, first_sweep);
                        },
                        chunk_progress, cancel)) {
                    return false;
                }
                if (!runner.RunIndexedInSlots(
                        which.size(), [&](std::size_t w, std::size_t) { step(which[w], start, count); }, {},
                        cancel)) {
                    return false;
                }
            }
            return true;
        };
        std::vector<std::size_t> every(statistics.RunCount());
        for (std::size_t r = 0; r < every.size(); ++r) every[r] = r;
        const bool counted = sweep_all(0, true, every, [&](std::size_t r, std::size_t start, std::size_t count) {
            if (start == 0) statistics.PlaceEdges(r, count);
            statistics.CountChunk(r, count);
        });
        if (!counted) return false;
        const std::vector<std::vector<std::size_t>> groups = statistics.PlanKeeping(request.memory_budget / 2);
        sweeps = 1 + groups.size();
        for (std::size_t g = 0; g < groups.size(); ++g) {
            const bool kept_all = sweep_all(1 + g, false, groups[g],
                                            [&](std::size_t r, std::size_t, std::size_t count) {
                                                statistics.KeepChunk(r, count);
                                            });
            if (!kept_all) return false;
            for (const std::size_t r : groups[g]) statistics.Finish(r);
        }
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
        Sweeper own(sweeper.Kernel());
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

#include "core/variation/tolerance_analysis.h"

#include <algorithm>
#include <cmath>
#include <memory>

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
    d = std::fmod(d, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d <= -180.0) d += 360.0;
    return d;
}

bool InBand(double f, double low, double high) { return f >= low && f <= high; }

void Summarise(std::vector<double>& values, std::size_t point, double offset, CurveSpread& s) {
    s.min[point] = offset + *std::min_element(values.begin(), values.end());
    s.max[point] = offset + *std::max_element(values.begin(), values.end());
    s.p5[point] = offset + Percentile(values, 0.05);
    s.p50[point] = offset + Percentile(values, 0.50);
    s.p95[point] = offset + Percentile(values, 0.95);
}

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

    // Sample-major rows: sample i writes only its own rows.
    std::vector<double> amp(n * kept * kSweepPoints);
    std::vector<double> phase(n * kept * kSweepPoints);
    std::vector<unsigned char> passed(n, 0);
    const bool with_yield = request.yield_db > 0.0;
    const bool done = runner.RunIndexed(
        n,
        [&](std::size_t i) {
            const ParameterSet p =
                SampleDesign(request.design, request.table, request.seed, i, request.distribution);
            auto curves = std::make_unique<CurveStore>();
            Sweeper own;
            own.Sweep(p, request.settings, *curves);
            for (std::size_t c = 0; c < kept; ++c) {
                const Curve curve = request.curves[c];
                double* a = &amp[(i * kept + c) * kSweepPoints];
                double* ph = &phase[(i * kept + c) * kSweepPoints];
                for (std::size_t k = 0; k < kSweepPoints; ++k) {
                    a[k] = curves->Amp(curve)[k];
                    ph[k] = WrapDeg(curves->Phase(curve)[k] - nominal->Phase(curve)[k]);
                }
            }
            if (with_yield) {
                bool ok = true;
                for (std::size_t k = 0; k < kSweepPoints && ok; ++k) {
                    if (!InBand(freq[k], request.band_low, request.band_high)) continue;
                    ok = std::fabs(curves->Amp(Curve::Spl)[k] - nominal->Amp(Curve::Spl)[k]) <= request.yield_db;
                }
                passed[i] = ok ? 1 : 0;
            }
        },
        progress, cancel);
    if (!done) return false;

    ToleranceResult result;
    result.freq = freq;
    std::vector<double> column(n);
    for (std::size_t c = 0; c < kept; ++c) {
        const Curve curve = request.curves[c];
        CurveSpreads s{curve, {}, {}};
        s.amplitude.nominal = nominal->Amp(curve);
        s.phase.nominal = nominal->Phase(curve);
        if (n > 0) {
            for (std::size_t k = 0; k < kSweepPoints; ++k) {
                for (std::size_t i = 0; i < n; ++i) column[i] = amp[(i * kept + c) * kSweepPoints + k];
                Summarise(column, k, 0.0, s.amplitude);
                for (std::size_t i = 0; i < n; ++i) column[i] = phase[(i * kept + c) * kSweepPoints + k];
                Summarise(column, k, s.phase.nominal[k], s.phase);
            }
        }
        result.spreads.push_back(s);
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
        for (std::size_t k = 0; k < kSweepPoints; ++k) {
            if (!InBand(freq[k], request.band_low, request.band_high)) continue;
            const double d = curves->Amp(Curve::Spl)[k] - nominal->Amp(Curve::Spl)[k];
            if (std::fabs(d) > std::fabs(s.db_per_percent)) {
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

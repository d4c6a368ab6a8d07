#include "core/optimize/optimize_target.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/model/math_helpers.h"

namespace korvanel {

namespace {

double FileLevel(const OptimizeTarget& t, double f) {
    if (t.freq.size() < 2 || t.freq.size() != t.level_db.size() || !(f >= t.freq.front() && f <= t.freq.back())) {
        return NAN;
    }
    // The first frequency above f, or the last one for f at the end.
    auto above = std::upper_bound(t.freq.begin(), t.freq.end(), f);
    if (above == t.freq.end()) --above;
    const std::size_t k = static_cast<std::size_t>(above - t.freq.begin());
    const double f0 = t.freq[k - 1], f1 = t.freq[k];
    const double share = std::log(f / f0) / std::log(f1 / f0);
    return t.level_db[k - 1] + share * (t.level_db[k] - t.level_db[k - 1]);
}

}  // namespace

double TargetLevel(const OptimizeTarget& t, double f) {
    if (t.from_file) return FileLevel(t, f);
    // |H|² in x = f / fc: x⁴ / ((1 − x²)² + x² / Q²).
    const double x = f / t.fc;
    const double x2 = x * x;
    const double below = (1.0 - x2) * (1.0 - x2) + x2 / (t.q * t.q);
    return 10.0 * std::log10(x2 * x2 / below);
}

// The box's compliance as the form computes Cbx, in series with the
// driver's (Ctot), resonating with the moving mass: 1 / (2π sqrt(Mms·Ctot)).
double BoxCutoff(const ParameterSet& p) {
    const double cbx = ((p.Vbx / p.Sd) / p.Sd) * 7.14e-6;
    const double ctot = cbx * p.Cms / (cbx + p.Cms);
    const double fc = 1.0 / (2.0 * kPi * std::sqrt(p.Mms * ctot));
    return std::isfinite(fc) && fc > 0 ? fc : NAN;
}

OptimizeTarget DefaultTarget(const ParameterSet& design) {
    OptimizeTarget t;
    t.fc = 0.7 * BoxCutoff(design);
    t.q = 0.707;
    return t;
}

}  // namespace korvanel

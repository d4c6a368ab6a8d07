#include "core/optimize/network_optimizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unsupported/Eigen/NonLinearOptimization>
#include <vector>

namespace korvanel {

namespace {

// Each value may move a factor of 100 either way from its start, and never
// past its bounds: exp of a point of [log low, log high] reached through
// tanh of an unbounded unknown u; with the start in the middle, u = 0 is it.
constexpr double kWindow = 100.0;
// A start on a bound is taken this share of the range inside it, where tanh
// still has a slope to leave it by.
constexpr double kEdge = 1e-3;
constexpr double kStep = 1e-7;  // of the forward differences, in u
constexpr double kTolerance = 1e-10;
constexpr int kMaxEvaluations = 120;  // per start
// The spread starts: each value a factor 3 up or down, in four sign patterns.
constexpr int kStarts = 5;
constexpr double kSpread = 3.0;
constexpr int kMaxSeriesPasses = 200;

// Where a free value may go: within its bounds and the window around its
// start (the start taken into the bounds first), and for the series search
// the series values there.
struct Range {
    double start = 0.0, low = 0.0, high = 0.0;
    double series_low = 0.0, series_high = 0.0;
};

std::vector<Range> RangesOf(const OptimizeRequest& r) {
    std::vector<Range> ranges;
    for (InputField f : r.free) {
        const double bound_low = LowBound(r.bounds, f), bound_high = HighBound(r.bounds, f);
        Range g;
        g.start = std::clamp(r.design.Input(f), bound_low, bound_high);
        g.low = std::max(bound_low, g.start / kWindow);
        g.high = std::min(bound_high, g.start * kWindow);
        g.series_low = std::max(SeriesAtOrAbove(bound_low, r.series), RoundToSeries(g.start / kWindow, r.series));
        g.series_high = std::min(SeriesAtOrBelow(bound_high, r.series), RoundToSeries(g.start * kWindow, r.series));
        ranges.push_back(g);
    }
    return ranges;
}

double ValueAt(const Range& g, double u) {
    const double a = std::log(g.low), b = std::log(g.high);
    return std::clamp(std::exp(a + (b - a) * 0.5 * (1.0 + std::tanh(u))), g.low, g.high);
}

// The unknown u of a value inside the range.
double UnknownOf(const Range& g, double v) {
    const double a = std::log(g.low), b = std::log(g.high);
    const double share = std::clamp((std::log(v) - a) / (b - a), kEdge, 1.0 - kEdge);
    return std::atanh(2.0 * share - 1.0);
}

bool IsGyrator(InputField f) { return f == InputField::Rgy1 || f == InputField::Rgy2 || f == InputField::Cgy; }

// The design the optimiser works on: the request's, with the free values set.
class Candidate {
public:
    Candidate(const OptimizeRequest& r) : design_(r.design), free_(r.free) {
        refresh_lgy_ = std::any_of(free_.begin(), free_.end(), IsGyrator);
    }
    template <class Values>
    const ParameterSet& With(const Values& values) {
        for (std::size_t k = 0; k < free_.size(); ++k) design_.Input(free_[k]) = values[k];
        if (refresh_lgy_) design_.Lgy = design_.Rgy1 * design_.Cgy * design_.Rgy2;
        return design_;
    }

private:
    ParameterSet design_;
    std::vector<InputField> free_;
    bool refresh_lgy_ = false;
};

// Counts the sweeps, asks keep_going before each, and remembers a "no".
class Progress {
public:
    explicit Progress(const std::function<bool(double)>& keep_going) : keep_going_(keep_going) {}
    // The run is in stage `stage` of `stages`, `share` of the way through it.
    void At(int stage, int stages, double share) {
        shown_ = std::max(shown_, std::min(1.0, (stage + std::min(share, 1.0)) / stages));
    }
    bool Go() {
        if (!cancelled_ && keep_going_ && !keep_going_(shown_)) cancelled_ = true;
        return !cancelled_;
    }
    bool Cancelled() const { return cancelled_; }

private:
    const std::function<bool(double)>& keep_going_;
    double shown_ = 0.0;
    bool cancelled_ = false;
};

// The residuals over the unknowns u of the components that the solve moves,
// in the form Eigen's solver calls; a negative return stops it (cancelled).
class Residuals {
public:
    Residuals(BandDeviation& band, Candidate& candidate, Progress& progress, const std::vector<Range>& ranges,
              std::vector<std::size_t> moved, int stage, int stages)
        : band_(band), candidate_(candidate), progress_(progress), ranges_(ranges), moved_(std::move(moved)),
          stage_(stage), stages_(stages) {
        for (const Range& g : ranges_) values_.push_back(g.start);
    }

    int inputs() const { return static_cast<int>(moved_.size()); }
    int values() const { return static_cast<int>(band_.PointCount()); }

    int operator()(const Eigen::VectorXd& u, Eigen::VectorXd& fvec) { return Fill(u, fvec.data()); }
    int df(const Eigen::VectorXd& u, Eigen::MatrixXd& fjac) {
        Eigen::VectorXd base(values());
        if (Fill(u, base.data()) < 0) return -1;
        Eigen::VectorXd shifted = u;
        for (Eigen::Index k = 0; k < u.size(); ++k) {
            shifted[k] = u[k] + kStep;
            if (Fill(shifted, fjac.col(k).data()) < 0) return -1;
            fjac.col(k) = (fjac.col(k) - base) / (shifted[k] - u[k]);
            shifted[k] = u[k];
        }
        return 0;
    }

    // The free values at u, the unmoved ones at their start.
    const std::vector<double>& ValuesAt(const Eigen::VectorXd& u) {
        for (std::size_t k = 0; k < moved_.size(); ++k) {
            const std::size_t j = moved_[k];
            values_[j] = ValueAt(ranges_[j], u[static_cast<Eigen::Index>(k)]);
        }
        return values_;
    }

private:
    int Fill(const Eigen::VectorXd& u, double* out) {
        progress_.At(stage_, stages_, ++sweeps_ / (30.0 * (1.0 + static_cast<double>(moved_.size()))));
        if (!progress_.Go()) return -1;
        band_.Residuals(candidate_.With(ValuesAt(u)), out);
        return 0;
    }

    BandDeviation& band_;
    Candidate& candidate_;
    Progress& progress_;
    const std::vector<Range>& ranges_;
    std::vector<std::size_t> moved_;
    std::vector<double> values_;
    int stage_, stages_;
    int sweeps_ = 0;
};

// The components the solve moves: not Rgy2 beside a free Cgy, and not Rlu1
// while the level is free, as it only sets the level.
std::vector<std::size_t> Moved(const std::vector<InputField>& free, bool level_fixed) {
    const bool cgy_free = std::find(free.begin(), free.end(), InputField::Cgy) != free.end();
    std::vector<std::size_t> moved;
    for (std::size_t k = 0; k < free.size(); ++k) {
        if (free[k] == InputField::Rlu1 && !level_fixed) continue;
        if (free[k] == InputField::Rgy2 && cgy_free) continue;
        moved.push_back(k);
    }
    return moved;
}

Eigen::VectorXd SpreadStart(const std::vector<Range>& ranges, const std::vector<std::size_t>& moved, int start) {
    Eigen::VectorXd u(static_cast<Eigen::Index>(moved.size()));
    for (Eigen::Index k = 0; k < u.size(); ++k) {
        const Range& g = ranges[moved[static_cast<std::size_t>(k)]];
        const bool up = start == 1 || (start == 3 && k % 2 == 0) || (start == 4 && k % 2 == 1);
        const double v = start == 0 ? g.start : up ? g.start * kSpread : g.start / kSpread;
        u[k] = UnknownOf(g, std::clamp(v, g.low, g.high));
    }
    return u;
}

bool AllFinite(const std::vector<double>& values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v) && v > 0; });
}

// Σ(d − c)² of `values`, or NaN when cancelled.
double Evaluate(BandDeviation& band, Candidate& candidate, Progress& progress, const std::vector<double>& values) {
    if (!progress.Go()) return NAN;
    return band.SumOfSquares(candidate.With(values));
}

// The Levenberg-Marquardt solves from each start; the best values found. False when cancelled.
bool Solve(const OptimizeRequest& r, const std::vector<Range>& ranges, BandDeviation& band, Candidate& candidate,
           Progress& progress, int stages, std::vector<double>& best) {
    best.clear();
    for (const Range& g : ranges) best.push_back(g.start);
    const auto moved = Moved(r.free, r.target.level_fixed);
    if (moved.empty()) return true;
    double best_sum = Evaluate(band, candidate, progress, best);
    if (progress.Cancelled()) return false;
    for (int s = 0; s < kStarts; ++s) {
        Residuals residuals(band, candidate, progress, ranges, moved, s, stages);
        Eigen::LevenbergMarquardt<Residuals> lm(residuals);
        lm.parameters.ftol = kTolerance;
        lm.parameters.xtol = kTolerance;
        lm.parameters.maxfev = kMaxEvaluations;
        Eigen::VectorXd u = SpreadStart(ranges, moved, s);
        lm.minimize(u);
        if (progress.Cancelled()) return false;
        const std::vector<double> values = residuals.ValuesAt(u);
        if (!AllFinite(values)) continue;
        const double sum = Evaluate(band, candidate, progress, values);
        if (progress.Cancelled()) return false;
        if (std::isfinite(sum) && !(sum >= best_sum)) {
            best_sum = sum;
            best = values;
        }
    }
    return true;
}

// Rounds to the series and steps the values through it while a step lowers
// the sum, the best step of each pass first. A step stays within the series
// values of the range the solve searched: a value the model barely feels (a
// resistor in series with a large one) would otherwise walk off without end,
// and a rounded value must not leave its bounds. False when cancelled.
bool SeriesSearch(ESeries series, const std::vector<Range>& ranges, BandDeviation& band, Candidate& candidate,
                  Progress& progress, int stages, std::vector<double>& values) {
    if (series == ESeries::Exact) return true;
    // The nearest series value inside: the series values are ordered, so the
    // nearest overall, taken into the range, is it.
    for (std::size_t k = 0; k < values.size(); ++k) {
        values[k] = std::clamp(RoundToSeries(values[k], series), ranges[k].series_low, ranges[k].series_high);
    }
    double sum = Evaluate(band, candidate, progress, values);
    for (int pass = 0; pass < kMaxSeriesPasses; ++pass) {
        progress.At(stages - 1, stages, 1.0 - std::pow(0.7, pass));
        std::vector<double> best_values;
        double best_sum = sum;
        for (std::size_t k = 0; k < values.size(); ++k) {
            for (int steps : {1, -1}) {
                std::vector<double> trial = values;
                trial[k] = SeriesNeighbour(values[k], series, steps);
                const Range& g = ranges[k];
                if (trial[k] < g.series_low * (1 - 1e-12) || trial[k] > g.series_high * (1 + 1e-12)) continue;
                trial[k] = std::clamp(trial[k], g.series_low, g.series_high);
                const double s = Evaluate(band, candidate, progress, trial);
                if (progress.Cancelled()) return false;
                if (s < best_sum) {
                    best_sum = s;
                    best_values = std::move(trial);
                }
            }
        }
        if (best_values.empty()) break;
        values = std::move(best_values);
        sum = best_sum;
    }
    return true;
}

std::vector<std::pair<InputField, double>> Pairs(const std::vector<InputField>& free, const std::vector<double>& v) {
    std::vector<std::pair<InputField, double>> out;
    for (std::size_t k = 0; k < free.size(); ++k) out.emplace_back(free[k], v[k]);
    return out;
}

bool Finite(const Deviation& d) { return std::isfinite(d.max_dev) && std::isfinite(d.rms_dev); }

}  // namespace

bool OptimizeNetworks(const OptimizeRequest& asked, OptimizeResult& out, std::string& error,
                      const std::function<bool(double progress)>& keep_going) {
    out = OptimizeResult{};
    error = OptimizeProblem(asked);
    if (!error.empty()) return false;
    OptimizeRequest request = asked;
    if (request.target.level_held) {
        // The level the design plays at now, fitted once and then fixed.
        request.target.level_held = request.target.level_fixed = false;
        request.target.level = DeviationOf(request.design, request.settings, request.target, request.band_low,
                                           request.band_high)
                                   .level;
        request.target.level_fixed = true;
    }
    BandDeviation band(request.settings, request.target, request.band_low, request.band_high, request.limits);
    Candidate candidate(request);
    const std::vector<Range> ranges = RangesOf(request);
    Progress progress(keep_going);
    const int stages = kStarts + 1;

    OptimizeResult result;
    std::vector<double> exact;
    std::vector<double> rounded;
    if (!progress.Go()) {
        error = "cancelled";
        return false;
    }
    result.start = band.Of(request.design);
    bool done = Solve(request, ranges, band, candidate, progress, stages, exact);
    if (done) {
        rounded = exact;
        done = SeriesSearch(request.series, ranges, band, candidate, progress, stages, rounded);
    }
    if (!done) {
        error = "cancelled";
        return false;
    }
    result.exact = Pairs(request.free, exact);
    result.rounded = Pairs(request.free, rounded);
    result.exact_dev = band.Of(candidate.With(exact));
    result.design = candidate.With(rounded);
    result.result = band.Of(result.design);
    result.limited = request.limits.AnySet();
    for (std::size_t k = 0; k < request.free.size(); ++k) {
        const InputField f = request.free[k];
        result.at_bound.push_back(
            SideOf(rounded[k], LowBound(request.bounds, f), HighBound(request.bounds, f), request.series));
    }
    if (!AllFinite(exact) || !AllFinite(rounded) || !Finite(result.exact_dev) || !Finite(result.result)) {
        error = "the optimisation ended in values that are not finite";
        return false;
    }
    progress.At(stages, stages, 0.0);
    out = std::move(result);
    return true;
}

}  // namespace korvanel

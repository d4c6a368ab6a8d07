#include "core/optimize/network_optimizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unsupported/Eigen/NonLinearOptimization>
#include <vector>

namespace korvanel {

namespace {

// Each value may move a factor of 100 either way: exp(kSpan · tanh(u)) keeps
// it there with an unbounded unknown u, and u = 0 is the start.
const double kSpan = std::log(100.0);
constexpr double kStep = 1e-7;  // of the forward differences, in u
constexpr double kTolerance = 1e-10;
constexpr int kMaxEvaluations = 120;  // per start
// The spread starts: each value a factor 3 up or down, in four sign patterns.
constexpr int kStarts = 5;
constexpr int kMaxSeriesPasses = 200;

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
    Residuals(BandDeviation& band, Candidate& candidate, Progress& progress, std::vector<double> start,
              std::vector<std::size_t> moved, int stage, int stages)
        : band_(band), candidate_(candidate), progress_(progress), start_(std::move(start)),
          moved_(std::move(moved)), values_(start_), stage_(stage), stages_(stages) {}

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
            values_[j] = start_[j] * std::exp(kSpan * std::tanh(u[static_cast<Eigen::Index>(k)]));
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
    std::vector<double> start_;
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

Eigen::VectorXd SpreadStart(std::size_t count, int start) {
    static const double kFactor3 = std::atanh(std::log(3.0) / std::log(100.0));
    Eigen::VectorXd u = Eigen::VectorXd::Zero(static_cast<Eigen::Index>(count));
    if (start == 0) return u;
    for (Eigen::Index k = 0; k < u.size(); ++k) {
        const bool up = start == 1 || (start == 3 && k % 2 == 0) || (start == 4 && k % 2 == 1);
        u[k] = up ? kFactor3 : -kFactor3;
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
bool Solve(const OptimizeRequest& r, BandDeviation& band, Candidate& candidate, Progress& progress, int stages,
           std::vector<double>& best) {
    std::vector<double> start(r.free.size());
    for (std::size_t k = 0; k < r.free.size(); ++k) start[k] = r.design.Input(r.free[k]);
    best = start;
    const auto moved = Moved(r.free, r.target.level_fixed);
    if (moved.empty()) return true;
    double best_sum = Evaluate(band, candidate, progress, best);
    if (progress.Cancelled()) return false;
    for (int s = 0; s < kStarts; ++s) {
        Residuals residuals(band, candidate, progress, start, moved, s, stages);
        Eigen::LevenbergMarquardt<Residuals> lm(residuals);
        lm.parameters.ftol = kTolerance;
        lm.parameters.xtol = kTolerance;
        lm.parameters.maxfev = kMaxEvaluations;
        Eigen::VectorXd u = SpreadStart(moved.size(), s);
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
// values nearest start/100 and start×100, the range the solve searched: a
// value the model barely feels (a resistor in series with a large one) would
// otherwise walk off without end. False when cancelled.
bool SeriesSearch(ESeries series, BandDeviation& band, Candidate& candidate, Progress& progress, int stages,
                  const std::vector<double>& starts, std::vector<double>& values) {
    for (double& v : values) v = RoundToSeries(v, series);
    if (series == ESeries::Exact) return true;
    double sum = Evaluate(band, candidate, progress, values);
    for (int pass = 0; pass < kMaxSeriesPasses; ++pass) {
        progress.At(stages - 1, stages, 1.0 - std::pow(0.7, pass));
        std::vector<double> best_values;
        double best_sum = sum;
        for (std::size_t k = 0; k < values.size(); ++k) {
            for (int steps : {1, -1}) {
                std::vector<double> trial = values;
                trial[k] = SeriesNeighbour(values[k], series, steps);
                const double lowest = RoundToSeries(starts[k] / 100.0, series);
                const double highest = RoundToSeries(starts[k] * 100.0, series);
                if (trial[k] < lowest * (1 - 1e-12) || trial[k] > highest * (1 + 1e-12)) continue;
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

bool OptimizeNetworks(const OptimizeRequest& request, OptimizeResult& out, std::string& error,
                      const std::function<bool(double progress)>& keep_going) {
    out = OptimizeResult{};
    error = OptimizeProblem(request);
    if (!error.empty()) return false;
    BandDeviation band(request.settings, request.target, request.band_low, request.band_high, request.limits);
    Candidate candidate(request);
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
    bool done = Solve(request, band, candidate, progress, stages, exact);
    if (done) {
        rounded = exact;
        std::vector<double> starts;
        for (InputField f : request.free) starts.push_back(request.design.Input(f));
        done = SeriesSearch(request.series, band, candidate, progress, stages, starts, rounded);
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
    if (!AllFinite(exact) || !AllFinite(rounded) || !Finite(result.exact_dev) || !Finite(result.result)) {
        error = "the optimisation ended in values that are not finite";
        return false;
    }
    progress.At(stages, stages, 0.0);
    out = std::move(result);
    return true;
}

}  // namespace korvanel

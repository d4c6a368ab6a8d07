/*
 * Fits the model to a measured band by least squares on the logarithms of the free elements.
 * SolveFreeAir and SolveBox turn the caller's start elements into logarithms, Solve hands them to
 * Eigen's solver, and Residuals turns every trial vector back into elements and asks the model for
 * the impedance and its derivatives. The two unknowns structs supply what differs between free air
 * and box, so the solver code is shared. The caller's elements are written only after Solve
 * succeeds.
 */
#include "core/fit/least_squares.h"

#include <array>
#include <cmath>
#include <complex>
#include <unsupported/Eigen/NonLinearOptimization>
#include <vector>

#include "core/model/math_helpers.h"

namespace korvanel {

namespace {

using Cplx = std::complex<double>;

// Tighter than Eigen's defaults (sqrt(eps)): exact data must give the
// elements back to far better than 1e-6.
constexpr double kTolerance = 1e-13;
constexpr int kMaxEvaluations = 4000;

// The free-air unknowns: the logarithms of Re, Le, Lcms, Cmms, Rrms.
struct FreeAirUnknowns {
    static constexpr int kCount = kFreeAirCount;
    static FreeAirElements Elements(const Eigen::VectorXd& x) {
        return {std::exp(x[0]), std::exp(x[1]), std::exp(x[2]), std::exp(x[3]), std::exp(x[4])};
    }
    // A zero or negative element gives minus infinity or NaN here, which Solve refuses before it
    // starts the solver.
    static Eigen::VectorXd Logs(const FreeAirElements& e) {
        Eigen::VectorXd x(kCount);
        x << std::log(e.Re), std::log(e.Le), std::log(e.Lcms), std::log(e.Cmms), std::log(e.Rrms);
        return x;
    }
    void Evaluate(const FreeAirElements& e, double w, Cplx& z, std::array<Cplx, kCount>& dz) const {
        FreeAirWithGradient(e, w, z, dz);
    }
};

// The box unknowns, ln Lcbx and ln Rrbx, beside a fixed driver.
struct BoxUnknowns {
    static constexpr int kCount = kBoxCount;
    // Copied in and held constant: it shapes the impedance but gets no column in the Jacobian.
    FreeAirElements driver;
    static BoxElements Elements(const Eigen::VectorXd& x) { return {std::exp(x[0]), std::exp(x[1])}; }
    static Eigen::VectorXd Logs(const BoxElements& b) {
        Eigen::VectorXd x(kCount);
        x << std::log(b.Lcbx), std::log(b.Rrbx);
        return x;
    }
    void Evaluate(const BoxElements& b, double w, Cplx& z, std::array<Cplx, kCount>& dz) const {
        BoxWithGradient(driver, b, w, z, dz);
    }
};

// The residuals and their Jacobian in the form Eigen's solver calls.
template <class Unknowns>
class Residuals {
public:
    Residuals(const MeasuredBand& band, const Unknowns& unknowns) : band_(band), unknowns_(unknowns) {
        for (double f : band.freq) w_.push_back(2.0 * kPi * f);
    }

    int inputs() const { return Unknowns::kCount; }
    // With phase each point gives two rows, so 10 points make 20 residuals, without it 10. Eigen
    // rejects a problem with fewer rows than unknowns; kMinFitPoints keeps a band from SelectBand
    // above the five of free air.
    int values() const { return static_cast<int>(band_.Size() * (band_.HasPhase() ? 2 : 1)); }

    // Eigen takes a negative return value as a request to stop, so 0 means carry on.
    int operator()(const Eigen::VectorXd& x, Eigen::VectorXd& fvec) const {
        Fill(x, &fvec, nullptr);
        return 0;
    }
    int df(const Eigen::VectorXd& x, Eigen::MatrixXd& fjac) const {
        Fill(x, nullptr, &fjac);
        return 0;
    }

private:
    // Fills the residuals, the Jacobian or both; a null pointer skips that part. Both outputs must
    // already have values() rows. Sharing the loop keeps row order and scaling the same in both,
    // which the solver's steps depend on.
    void Fill(const Eigen::VectorXd& x, Eigen::VectorXd* fvec, Eigen::MatrixXd* fjac) const {
        Cplx z;
        std::array<Cplx, Unknowns::kCount> dz;
        const auto elements = Unknowns::Elements(x);
        for (std::size_t i = 0; i < band_.Size(); ++i) {
            unknowns_.Evaluate(elements, w_[i], z, dz);
            // Makes the errors relative: 1 ohm off counts 0.1 at a measured 10 ohms but 0.02 at
            // 50, so the peak does not outweigh the rest. SelectBand has refused magnitudes that
            // are not positive.
            const double scale = 1.0 / band_.magnitude[i];
            if (band_.HasPhase()) {
                const Eigen::Index row = static_cast<Eigen::Index>(2 * i);
                if (fvec) {
                    const Cplx r = (z - band_.z[i]) * scale;
                    (*fvec)[row] = r.real();
                    (*fvec)[row + 1] = r.imag();
                }
                if (fjac) {
                    // The model's derivatives are already by the logarithm of each element, the
                    // very unknown solved for, so no further factor is needed.
                    for (int k = 0; k < Unknowns::kCount; ++k) {
                        (*fjac)(row, k) = dz[k].real() * scale;
                        (*fjac)(row + 1, k) = dz[k].imag() * scale;
                    }
                }
            } else {
                const Eigen::Index row = static_cast<Eigen::Index>(i);
                const double mag = std::abs(z);
                if (fvec) (*fvec)[row] = mag * scale - 1.0;
                if (fjac) {
                    // d|z| = Re(conj(z) dz) / |z|.
                    for (int k = 0; k < Unknowns::kCount; ++k) {
                        (*fjac)(row, k) = (std::conj(z) * dz[k]).real() / mag * scale;
                    }
                }
            }
        }
    }

    // A reference, so the band must outlive this object; w_ is computed from it once and matches
    // it index by index.
    const MeasuredBand& band_;
    Unknowns unknowns_;
    std::vector<double> w_;
};

// Eigen's statuses that end at a minimum. The "tolerance too small" ones mean
// that no further step improves the sum in double precision: as good as it gets.
bool Converged(Eigen::LevenbergMarquardtSpace::Status s) {
    using namespace Eigen::LevenbergMarquardtSpace;
    switch (s) {
        case RelativeReductionTooSmall:
        case RelativeErrorTooSmall:
        case RelativeErrorAndReductionTooSmall:
        case CosinusTooSmall:
        case FtolTooSmall:
        case XtolTooSmall:
        case GtolTooSmall:
            return true;
        // Among others, running out of evaluations and rejected input end up here.
        default:
            return false;
    }
}

template <class Unknowns>
bool Solve(const MeasuredBand& band, const Unknowns& unknowns, Eigen::VectorXd& x, double& error_percent,
           std::string& error) {
    // Catches start elements whose logarithm does not exist.
    if (!x.allFinite()) {
        error = "the fit found no usable start values in this data";
        return false;
    }
    Residuals<Unknowns> residuals(band, unknowns);
    Eigen::LevenbergMarquardt<Residuals<Unknowns>> lm(residuals);
    lm.parameters.ftol = kTolerance;
    lm.parameters.xtol = kTolerance;
    lm.parameters.maxfev = kMaxEvaluations;
    // Works on x in place: the start values go in and the solution comes out.
    const auto status = lm.minimize(x);
    if (!Converged(status)) {
        error = "the fit did not converge (solver status " + std::to_string(static_cast<int>(status)) + ")";
        return false;
    }
    Eigen::VectorXd fvec(residuals.values());
    residuals(x, fvec);
    // Divides by the points, not the rows, so the real and imaginary parts of a point count as one
    // error: parts of 0.03 and 0.04 at every point give 5 per cent.
    error_percent = 100.0 * std::sqrt(fvec.squaredNorm() / static_cast<double>(band.Size()));
    // A finite x can still leave the range of double once exponentiated: 800 overflows to infinity
    // and -800 underflows to zero, and neither is a usable element.
    if (!x.array().exp().allFinite() || !std::isfinite(error_percent) || !(x.array().exp() > 0).all()) {
        error = "the fit ended in values that are not finite";
        return false;
    }
    return true;
}

}  // namespace

bool SolveFreeAir(const MeasuredBand& band, FreeAirElements& elements, double& error_percent, std::string& error) {
    Eigen::VectorXd x = FreeAirUnknowns::Logs(elements);
    if (!Solve(band, FreeAirUnknowns{}, x, error_percent, error)) return false;
    elements = FreeAirUnknowns::Elements(x);
    return true;
}

bool SolveBox(const MeasuredBand& band, const FreeAirElements& driver, BoxElements& elements,
              double& error_percent, std::string& error) {
    Eigen::VectorXd x = BoxUnknowns::Logs(elements);
    if (!Solve(band, BoxUnknowns{driver}, x, error_percent, error)) return false;
    elements = BoxUnknowns::Elements(x);
    return true;
}

}  // namespace korvanel

/*
 * Turns the chain's transfer functions into one linear state model, dz/dt = a z + b u, and into
 * the matrices that advance it by one time step. ModelBuilder appends a group of states per block,
 * and each signal is carried as a row over the states plus a direct share of the input. States are
 * added while signals are still being passed along, so older signals are widened with Padded
 * before they are combined or stored. The step functions then take a matrix exponential of the
 * finished model, extended by two rows that describe how the input moves within the step.
 */
#include "core/transient/chain_model.h"

#include <Eigen/Dense>
#include <cmath>
#include <unsupported/Eigen/MatrixFunctions>

namespace korvanel {

namespace {

// A signal of the chain as a combination of the states and the input.
struct Signal {
    // The signal's value is c z + d u. The row is as wide as the number of states when it was
    // made.
    Eigen::RowVectorXd c;
    double d = 0.0;
};

// Block adds states, Output and Finish copy out. Both copies use the current state count, so they
// have to be repeated or made after the last Block for all sizes to agree.
class ModelBuilder {
public:
    // A gain of the input alone, with no share of any state.
    Signal Input(double gain) const { return {Eigen::RowVectorXd::Zero(static_cast<Eigen::Index>(n_)), gain}; }

    // A block of denominator `den` driven by `in`: the signals num[i] / den of it.
    std::vector<Signal> Block(const SPolynomial& den, const std::vector<SPolynomial>& nums, const Signal& in) {
        // A denominator of degree 0 adds no states: the loops below do not run, and each result is
        // the input times a constant.
        const int m = den.Degree();
        // The states are scaled to the block's own frequency, which keeps the companion entries
        // near one another in size. For 1 + 0.002 s + 0.000001 s^2, w is 1000, lead is 1 and alpha
        // is {1, 2}.
        const double w = NaturalFrequency(den);
        const double lead = den[static_cast<std::size_t>(m)] * std::pow(w, m);
        std::vector<double> alpha(static_cast<std::size_t>(m));
        for (int k = 0; k < m; ++k) alpha[static_cast<std::size_t>(k)] = den[static_cast<std::size_t>(k)] * std::pow(w, k) / lead;
        const Eigen::Index old = static_cast<Eigen::Index>(n_);
        Grow(static_cast<std::size_t>(m));
        // dz/dt = w (Companion z + e_m in).
        for (int k = 0; k < m; ++k) {
            const Eigen::Index row = old + k;
            if (k + 1 < m) a_(row, row + 1) = w;
            if (k + 1 == m) {
                for (int j = 0; j < m; ++j) a_(row, old + j) = -w * alpha[static_cast<std::size_t>(j)];
                // The last row alone takes the drive, both through the states that make up `in`
                // and through its direct share. The row `in.c` must span exactly the `old` states
                // that came before this block.
                a_.block(row, 0, 1, old) += w * in.c;
                b_(row) += w * in.d;
            }
        }
        std::vector<Signal> out;
        for (const SPolynomial& num : nums) {
            // The direct share exists only when numerator and denominator have equal degree. For
            // (1 + 2s) / (1 + s), d is 2 and the state's weight is 1 - 2 * 1 = -1, which is 2 - 1
            // / (1 + s).
            const double d = num.Degree() == m ? num[static_cast<std::size_t>(m)] * std::pow(w, m) / lead : 0.0;
            Signal s = Input(0.0);
            s.c.head(old) = d * in.c;
            for (int k = 0; k < m; ++k) {
                const double nk = num[static_cast<std::size_t>(k)] * std::pow(w, k) / lead;
                s.c(old + k) = nk - d * alpha[static_cast<std::size_t>(k)];
            }
            s.d = d * in.d;
            out.push_back(s);
        }
        return out;
    }

    Signal Block(const RationalFunction& f, const Signal& in) { return Block(f.den, {f.num}, in)[0]; }

    void Output(ChainModel& model, ChainSignal id, const Signal& s) const {
        const std::size_t k = static_cast<std::size_t>(id);
        model.present[k] = true;
        // Zeros for all current states first, so a shorter row reads as having no share in the
        // later ones.
        model.c[k].assign(n_, 0.0);
        for (std::size_t j = 0; j < static_cast<std::size_t>(s.c.size()); ++j) model.c[k][j] = s.c(static_cast<Eigen::Index>(j));
        model.d[k] = s.d;
    }

    // Overwrites what an earlier call stored, so it can be called again after more blocks. The
    // matrix is written out row by row, at i * n + j.
    void Finish(ChainModel& model) const {
        model.n = n_;
        model.a.resize(n_ * n_);
        model.b.resize(n_);
        for (std::size_t i = 0; i < n_; ++i) {
            model.b[i] = b_(static_cast<Eigen::Index>(i));
            for (std::size_t j = 0; j < n_; ++j) model.a[i * n_ + j] = a_(static_cast<Eigen::Index>(i), static_cast<Eigen::Index>(j));
        }
    }

private:
    // |d0 / dm|^(1/m): the geometric mean of the poles' magnitudes.
    static double NaturalFrequency(const SPolynomial& den) {
        const int m = den.Degree();
        if (m <= 0) return 1.0;
        const double w = std::pow(std::abs(den[0] / den[static_cast<std::size_t>(m)]), 1.0 / m);
        // A pole at s = 0 makes w zero; scaling by 1 then avoids dividing by a vanished lead.
        return std::isfinite(w) && w > 0.0 ? w : 1.0;
    }

    // Existing entries keep their places and the new ones start at zero, so earlier states never
    // depend on those of a later block.
    void Grow(std::size_t by) {
        const Eigen::Index n = static_cast<Eigen::Index>(n_ + by);
        a_.conservativeResizeLike(Eigen::MatrixXd::Zero(n, n));
        b_.conservativeResizeLike(Eigen::VectorXd::Zero(n));
        n_ += by;
    }

    std::size_t n_ = 0;
    Eigen::MatrixXd a_;
    Eigen::VectorXd b_;
};

// A signal written for the states the model ended with.
Signal Padded(const Signal& s, Eigen::Index n) {
    Signal p{Eigen::RowVectorXd::Zero(n), s.d};
    p.c.head(s.c.size()) = s.c;
    return p;
}

// Splits the exponential: the first n columns carry the old state, and the last two weigh the two
// quantities that describe the input.
ChainStep StepOf(const Eigen::MatrixXd& e, std::size_t n) {
    ChainStep st;
    st.n = n;
    st.phi.resize(n * n);
    st.g0.resize(n);
    st.g1.resize(n);
    const Eigen::Index ni = static_cast<Eigen::Index>(n);
    for (Eigen::Index i = 0; i < ni; ++i) {
        for (Eigen::Index j = 0; j < ni; ++j) st.phi[static_cast<std::size_t>(i * ni + j)] = e(i, j);
        st.g0[static_cast<std::size_t>(i)] = e(i, ni);
        st.g1[static_cast<std::size_t>(i)] = e(i, ni + 1);
    }
    st.lo.assign(n, 0);
    st.hi.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const double* row = &st.phi[i * n];
        // The range [lo, hi) holds the row's nonzero entries: {0, 0.5, 0, 2, 0} gives 1 and 4,
        // with the zero inside kept. A row of zeros gives n and n, an empty range.
        std::size_t lo = 0, hi = n;
        while (lo < n && row[lo] == 0.0) ++lo;
        while (hi > lo && row[hi - 1] == 0.0) --hi;
        st.lo[i] = lo;
        st.hi[i] = hi;
    }
    return st;
}

// The last two rows stay zero for the caller to fill with the input's own motion. Everything is
// multiplied by h, so the exponential covers one whole step.
Eigen::MatrixXd Augmented(const ChainModel& m, double h) {
    const Eigen::Index n = static_cast<Eigen::Index>(m.n);
    Eigen::MatrixXd big = Eigen::MatrixXd::Zero(n + 2, n + 2);
    for (Eigen::Index i = 0; i < n; ++i) {
        for (Eigen::Index j = 0; j < n; ++j) big(i, j) = m.a[static_cast<std::size_t>(i * n + j)] * h;
        big(i, n) = m.b[static_cast<std::size_t>(i)] * h;
    }
    return big;
}

}  // namespace

ChainModel BuildChainModel(const ChainFunctions& f) {
    ModelBuilder b;
    std::vector<std::pair<ChainSignal, Signal>> outputs;
    Signal x = b.Input(f.input_level);
    outputs.emplace_back(ChainSignal::Vin, x);
    if (f.switches.use_compensator) {
        x = b.Block(f.compensator, x);
        outputs.emplace_back(ChainSignal::Vcomp, x);
    }
    if (f.switches.use_low_up) {
        x = b.Block(f.low_up, x);
        outputs.emplace_back(ChainSignal::Vlowup, x);
    }
    // The amplifier's output is whatever the last stage in use delivers, and needs no states of
    // its own.
    outputs.emplace_back(ChainSignal::AmpV, x);
    // The driver's four signals share the box's denominator; one block holds
    // them unless a cancellation left them different ones.
    const RationalFunction* driver[] = {&f.driver_current, &f.velocity, &f.excursion, &f.pressure};
    const ChainSignal ids[] = {ChainSignal::DriverI, ChainSignal::ConeVelocity, ChainSignal::SpeakerX, ChainSignal::Pressure};
    bool shared = true;
    // Exact comparison works because the denominators stem from one polynomial, and cancelling a
    // factor s only shifts its coefficients.
    for (const RationalFunction* r : driver) shared = shared && r->den.Coefficients() == f.driver_current.den.Coefficients();
    if (shared) {
        std::vector<SPolynomial> nums;
        for (const RationalFunction* r : driver) nums.push_back(r->num);
        const std::vector<Signal> out = b.Block(f.driver_current.den, nums, x);
        for (std::size_t k = 0; k < 4; ++k) outputs.emplace_back(ids[k], out[k]);
    } else {
        for (std::size_t k = 0; k < 4; ++k) outputs.emplace_back(ids[k], b.Block(*driver[k], x));
    }
    ChainModel model;
    b.Finish(model);
    const Eigen::Index n = static_cast<Eigen::Index>(model.n);
    Signal amp_i = Padded(outputs.back().second, n);  // replaced below
    for (auto& [id, s] : outputs) {
        if (id == ChainSignal::DriverI) amp_i = Padded(s, n);
    }
    if (f.switches.use_zobel) {
        // The network hangs on the amplifier's output beside the driver, so it is fed by x, which
        // was made before the driver's states and has to be widened first.
        const Signal z = b.Block(f.zobel_current, Padded(x, static_cast<Eigen::Index>(model.n)));
        b.Finish(model);
        amp_i = Padded(amp_i, static_cast<Eigen::Index>(model.n));
        // The amplifier's current is the sum of both loads; the rows can be added only once both
        // span the same states.
        amp_i.c += z.c;
        amp_i.d += z.d;
    }
    for (const auto& [id, s] : outputs) b.Output(model, id, Padded(s, static_cast<Eigen::Index>(model.n)));
    b.Output(model, ChainSignal::AmpI, amp_i);
    return model;
}

// The input runs straight from u[k] to u[k+1], so g0 goes with u[k] and g1 with the difference.
// For a = 0, b = 1 and h = 0.5 they are 0.5 and 0.25: an input going from 2 to 4 adds 2 * 0.5 + 2
// * 0.25 = 1.5, its integral.
ChainStep LinearInputStep(const ChainModel& m, double h) {
    Eigen::MatrixXd big = Augmented(m, h);
    const Eigen::Index n = static_cast<Eigen::Index>(m.n);
    big(n, n + 1) = 1.0;  // du/d(t/h) = u[k+1] - u[k]
    return StepOf(big.exp(), m.n);
}

// Here g0 goes with the sine and g1 with the cosine, both taken at the start of the step, so the
// input's curve within the step is followed rather than replaced by a straight line.
ChainStep SineInputStep(const ChainModel& m, double h, double omega) {
    Eigen::MatrixXd big = Augmented(m, h);
    const Eigen::Index n = static_cast<Eigen::Index>(m.n);
    // (sin, cos)' = omega (cos, -sin); the input is the sine.
    big(n, n + 1) = omega * h;
    big(n + 1, n) = -omega * h;
    return StepOf(big.exp(), m.n);
}

}  // namespace korvanel

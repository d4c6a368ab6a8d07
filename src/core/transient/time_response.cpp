#include "core/transient/time_response.h"

#include <cmath>

#include "core/model/math_helpers.h"

namespace korvanel {

namespace {

constexpr std::size_t kBlockRows = 4096;

// The model's step with its matrices in flat arrays, and the rows of one block.
class Stepper {
public:
    Stepper(const ChainModel& m, double rate) : m_(m), x_(m.n, 0.0), next_(m.n, 0.0) {
        for (std::size_t k = 0; k < kChainSignalCount; ++k) {
            if (m.present[k]) {
                const std::vector<double>& c = m.c[k];
                std::size_t lo = 0, hi = m.n;
                while (lo < hi && c[lo] == 0.0) ++lo;
                while (hi > lo && c[hi - 1] == 0.0) --hi;
                signals_.push_back({k, lo, hi});
                column_[k].resize(kBlockRows);
                block_.column[k] = column_[k].data();
                block_column_[k] = column_[k].data();
            }
        }
        block_.rate = rate;
    }

    // The outputs of row i of the block from the state and the input u[k]:
    // a stage's output reads its own states and those before it alone.
    void Output(std::size_t i, double u) {
        const double* x = x_.data();
        for (const Signal& s : signals_) {
            const double* c = m_.c[s.k].data();
            double y = m_.d[s.k] * u;
            for (std::size_t j = s.lo; j < s.hi; ++j) y += c[j] * x[j];
            block_column_[s.k][i] = y;
        }
    }

    // x = Phi x + G0 w0 + G1 w1.
    void Advance(const ChainStep& s, double w0, double w1) {
        const std::size_t n = m_.n;
        const double* x = x_.data();
        double* next = next_.data();
        for (std::size_t i = 0; i < n; ++i) {
            const double* row = &s.phi[i * n];
            double v = s.g0[i] * w0 + s.g1[i] * w1;
            for (std::size_t j = s.lo[i]; j < s.hi[i]; ++j) v += row[j] * x[j];
            next[i] = v;
        }
        x_.swap(next_);
    }

    TimeBlock& Block() { return block_; }

private:
    // A signal the chain has, with the span of its row of C that is not 0.
    struct Signal {
        std::size_t k, lo, hi;
    };

    const ChainModel& m_;
    std::vector<double> x_, next_;
    std::vector<Signal> signals_;
    std::array<std::vector<double>, kChainSignalCount> column_;
    std::array<double*, kChainSignalCount> block_column_{};
    TimeBlock block_;
};

// The input at row k (in units of full scale) for the kinds held linearly.
double LinearInput(const TimeInput& in, std::size_t k) {
    if (in.kind == TimeInput::Kind::Step) return in.level;
    return k < in.samples.size() ? in.level * in.samples[k] : 0.0;
}

}  // namespace

bool RunTimeResponse(const ChainModel& model, const TimeInput& in, TimeRowSink& sink, const std::atomic<bool>* cancel,
                     std::atomic<std::size_t>* done) {
    const double h = 1.0 / in.rate;
    Stepper st(model, in.rate);
    const ChainStep linear = LinearInputStep(model, h);
    // A burst: the sine exactly while it lasts, the period it ends in split at its end.
    const bool burst = in.kind == TimeInput::Kind::Burst;
    const double omega = 2.0 * kPi * in.freq;
    const double end = burst ? in.cycles / in.freq : 0.0;
    const std::size_t last_on = burst ? static_cast<std::size_t>(std::floor(end * in.rate)) : 0;  // the period holding the end
    const ChainStep sine = burst ? SineInputStep(model, h, omega) : ChainStep{};
    ChainStep end_on, end_off;
    if (burst) {
        const double t_last = static_cast<double>(last_on) / in.rate;
        end_on = SineInputStep(model, end - t_last, omega);
        end_off = LinearInputStep(model, t_last + h - end);
    }
    // The sine's phase at row k, from the cycles it has run: no drift over a long burst.
    auto phase = [&in](std::size_t k) {
        const double cycles = static_cast<double>(k) * in.freq / in.rate;
        return 2.0 * kPi * (cycles - std::floor(cycles));
    };
    auto burst_input = [&](std::size_t k) {
        const double t = static_cast<double>(k) / in.rate;
        return t < end ? in.level * std::sin(phase(k)) : 0.0;
    };

    TimeBlock& block = st.Block();
    for (std::size_t first = 0; first < in.rows; first += kBlockRows) {
        if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) return false;
        const std::size_t count = std::min(kBlockRows, in.rows - first);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t k = first + i;
            if (!burst) {
                const double u = LinearInput(in, k);
                st.Output(i, u);
                st.Advance(linear, u, LinearInput(in, k + 1) - u);
                continue;
            }
            st.Output(i, burst_input(k));
            if (k < last_on) {
                const double p = phase(k);
                st.Advance(sine, in.level * std::sin(p), in.level * std::cos(p));
            } else if (k == last_on) {
                const double p = phase(k);
                st.Advance(end_on, in.level * std::sin(p), in.level * std::cos(p));
                st.Advance(end_off, 0.0, 0.0);
            } else {
                st.Advance(linear, 0.0, 0.0);
            }
        }
        block.first = first;
        block.count = count;
        sink.Rows(block);
        if (done != nullptr) done->store(first + count, std::memory_order_relaxed);
    }
    return true;
}

}  // namespace korvanel

#pragma once
#include <functional>
#include <string>
#include <vector>

namespace korvanel {

// The code that computes the points. All kernels give the same bits.
enum class SweepKernel {
    Best,      // the fastest one on this processor (SweepKernelChoice)
    Avx512,    // AVX-512 F, eight points at a time (see sweep_wide_kernels.h)
    Avx2,      // AVX2
    Portable,  // SSE2, which every x86-64 processor has
};

// "portable", "avx2", "avx512" (the values KORVANEL_SWEEP_KERNEL takes), "best".
const char* SweepKernelName(SweepKernel kernel);

// The wide kernels this processor runs; the portable one runs everywhere.
struct KernelSupport {
    bool avx2 = false;
    bool avx512 = false;
};
KernelSupport ProcessorKernelSupport();
bool Runs(KernelSupport support, SweepKernel kernel);

// What KORVANEL_SWEEP_KERNEL asks for. A value that cannot be followed (no
// such kernel, or one this processor lacks) is not a reason to stop: the
// kernels give the same bits, so the program goes on with the one chosen by
// speed and says why in `problem`, which the programs print once at start.
struct KernelRequest {
    SweepKernel kernel = SweepKernel::Best;  // Best: nothing is forced
    std::string problem;                     // one line; empty when followed or unset
};
KernelRequest ReadKernelRequest(const char* value, KernelSupport support);  // value: nullptr when unset
// The variable of the environment, looked up by `getenv` (std::getenv, or a
// table in the tests).
KernelRequest KernelRequestOfEnvironment(const char* (*getenv)(const char*), KernelSupport support);

// The time of one sweep with the given kernel, in any unit: the choice only
// compares them.
using KernelTimer = std::function<double(SweepKernel)>;

// Which kernel the sweeps of a Sweeper run. The processor's flags cannot
// tell: wide vectors and gathers cost differently from one processor to the
// next (frequency drops, gather throughput), and on some the narrowest kernel
// is the fastest. So the kernels the processor runs are timed on the first
// sweep itself, a few times each, and the fastest is kept; the kernels give
// the same bits, so the choice changes no result.
class SweepKernelChoice {
public:
    static constexpr int kRepetitions = 5;

    SweepKernelChoice(KernelSupport support, KernelRequest request);
    // This processor's support and KORVANEL_SWEEP_KERNEL of the environment.
    static SweepKernelChoice ForThisProcess();

    // The kernels the processor runs, narrowest first.
    const std::vector<SweepKernel>& Candidates() const { return candidates_; }
    // The kernel chosen, Best until Choose has chosen one (a forced kernel is
    // chosen from the start).
    SweepKernel Kernel() const { return chosen_; }
    bool Forced() const { return forced_; }

    // Chooses at the first call and returns the same at every later one,
    // without timing again: the forced kernel, else the only candidate, else
    // the candidate whose fastest of kRepetitions timings is the least (a tie
    // goes to the narrower). The candidates are timed in turn, round after
    // round, so that a change of the processor's clock falls on all of them.
    SweepKernel Choose(const KernelTimer& time_one_sweep);

    // "avx2 (fastest of portable, avx2, avx512)", "portable (forced by
    // KORVANEL_SWEEP_KERNEL)"; "not chosen yet" before Choose.
    std::string Description() const;

private:
    std::vector<SweepKernel> candidates_;
    SweepKernel chosen_ = SweepKernel::Best;
    bool forced_ = false;
};

}  // namespace korvanel

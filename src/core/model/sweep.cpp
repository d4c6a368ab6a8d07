/*
 * Runs a sweep with one of several kernels, picked by request, processor support or timing. A
 * Sweeper gets the frequency grid for the range, settles the kernel if that is still open, then
 * fills the output with it. SweepCurves is the one-call form, which names a kernel up front
 * through OneOffSweepKernel.
 */
#include "core/model/sweep.h"

#include <chrono>
#include <utility>

#include "core/model/sweep_kernel.h"
#include "core/model/sweep_wide_kernels.h"

namespace korvanel {

namespace {

// Falls back one step at a time: Avx512 without support becomes Avx2 if the processor has that,
// else Portable. A wish for Portable is kept even where wider kernels would run.
SweepKernel Available(SweepKernel wanted, KernelSupport support) {
    if (wanted == SweepKernel::Avx512 && support.avx512) return SweepKernel::Avx512;
    if (wanted != SweepKernel::Portable && support.avx2) return SweepKernel::Avx2;
    return SweepKernel::Portable;
}

SweepKernelChoice ChoiceFor(SweepKernel kernel) {
    if (kernel == SweepKernel::Best) return SweepKernelChoice::ForThisProcess();
    const KernelSupport support = ProcessorKernelSupport();
    return {support, {Available(kernel, support), ""}};
}

void RunKernel(SweepKernel kernel, const ParameterSet& p, const SweepSettings& s, const Samples& freq,
               CurveStore& out) {
    switch (kernel) {
        case SweepKernel::Avx512: SweepPointsAvx512(p, s, freq, out); break;
        case SweepKernel::Avx2: SweepPointsAvx2(p, s, freq, out); break;
        // Takes Best as well as Portable, so an unsettled choice still gets a sweep.
        default: sweep_kernel::SweepPoints(p, s, freq, out); break;
    }
}

}  // namespace

Sweeper::Sweeper(SweepKernel kernel) : choice_(ChoiceFor(kernel)) {}

Sweeper::Sweeper(SweepKernelChoice choice) : choice_(std::move(choice)) {}

void Sweeper::Sweep(const ParameterSet& p, const SweepSettings& s, CurveStore& out) {
    const Samples& freq = grid_.For(s.freq_low, s.decade_count);
    if (choice_.Kernel() == SweepKernel::Best) {
        // Timed on this very sweep: its design and range are the work the
        // kernels will do. The sweep below overwrites what the timings wrote.
        choice_.Choose([&](SweepKernel k) {
            using Clock = std::chrono::steady_clock;
            // The steady clock never runs backwards, so clock adjustments cannot distort a timing.
            const Clock::time_point start = Clock::now();
            RunKernel(k, p, s, freq, out);
            return std::chrono::duration<double>(Clock::now() - start).count();
        });
    }
    RunKernel(choice_.Kernel(), p, s, freq, out);
}

SweepKernel OneOffSweepKernel() {
    const SweepKernelChoice choice = SweepKernelChoice::ForThisProcess();
    if (choice.Forced()) return choice.Kernel();
    // Takes the last candidate untimed; back() needs a list that is not empty.
    return choice.Candidates().back();
}

void SweepCurves(const ParameterSet& p, const SweepSettings& settings, CurveStore& out) {
    Sweeper sweeper(OneOffSweepKernel());
    sweeper.Sweep(p, settings, out);
}

}  // namespace korvanel

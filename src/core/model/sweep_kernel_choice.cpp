/*
 * Settles which kernel the sweeps run. The environment's value and the processor's support become
 * a KernelRequest; the constructor lists the candidates and, where the request can be followed,
 * fixes the kernel at once. Otherwise chosen_ stays Best, which doubles as the mark for "not
 * chosen yet", until Choose stores a winner that later calls return.
 */
#include "core/model/sweep_kernel_choice.h"

#include <cstdlib>
#include <cstring>

#include "core/model/sweep_wide_kernels.h"

namespace korvanel {

namespace {

constexpr const char* kVariable = "KORVANEL_SWEEP_KERNEL";

}  // namespace

const char* SweepKernelName(SweepKernel kernel) {
    switch (kernel) {
        case SweepKernel::Avx512: return "avx512";
        case SweepKernel::Avx2: return "avx2";
        case SweepKernel::Portable: return "portable";
        default: return "best";
    }
}

KernelSupport ProcessorKernelSupport() { return {ProcessorRunsAvx2Kernel(), ProcessorRunsAvx512Kernel()}; }

bool Runs(KernelSupport support, SweepKernel kernel) {
    switch (kernel) {
        case SweepKernel::Avx512: return support.avx512;
        case SweepKernel::Avx2: return support.avx2;
        case SweepKernel::Portable: return true;
        default: return false;
    }
}

KernelRequest ReadKernelRequest(const char* value, KernelSupport support) {
    if (value == nullptr || *value == '\0') return {};
    // The match is exact, so "AVX2" in capitals falls through to the message for an unknown
    // kernel.
    for (const SweepKernel k : {SweepKernel::Portable, SweepKernel::Avx2, SweepKernel::Avx512}) {
        if (std::strcmp(value, SweepKernelName(k)) != 0) continue;
        if (Runs(support, k)) return {k, ""};
        return {SweepKernel::Best, std::string(kVariable) + "=" + value +
                                       ": this processor lacks the kernel's instructions; the sweep takes the "
                                       "fastest of those it has"};
    }
    return {SweepKernel::Best, std::string(kVariable) + "=" + value +
                                   ": no such kernel (portable, avx2 or avx512); the sweep takes the fastest"};
}

KernelRequest KernelRequestOfEnvironment(const char* (*getenv)(const char*), KernelSupport support) {
    return ReadKernelRequest(getenv(kVariable), support);
}

SweepKernelChoice::SweepKernelChoice(KernelSupport support, KernelRequest request) {
    // Portable passes on every processor, so the list is never empty, and its order is what gives
    // ties in Choose to the narrower kernel.
    for (const SweepKernel k : {SweepKernel::Portable, SweepKernel::Avx2, SweepKernel::Avx512}) {
        if (Runs(support, k)) candidates_.push_back(k);
    }
    if (request.kernel != SweepKernel::Best && Runs(support, request.kernel)) {
        chosen_ = request.kernel;
        forced_ = true;
    }
}

SweepKernelChoice SweepKernelChoice::ForThisProcess() {
    const KernelSupport support = ProcessorKernelSupport();
    // The lambda adapts std::getenv, whose char* result does not fit the const char* of the
    // function pointer type.
    return {support,
            KernelRequestOfEnvironment([](const char* name) -> const char* { return std::getenv(name); }, support)};
}

SweepKernel SweepKernelChoice::Choose(const KernelTimer& time_one_sweep) {
    if (chosen_ != SweepKernel::Best) return chosen_;
    if (candidates_.size() == 1) return chosen_ = candidates_.front();
    std::vector<double> fastest(candidates_.size(), 0.0);
    for (int round = 0; round < kRepetitions; ++round) {
        for (std::size_t c = 0; c < candidates_.size(); ++c) {
            const double t = time_one_sweep(candidates_[c]);
            // The least time is kept because interruptions only lengthen a timing: 9, 7, 8 counts
            // as 7. Round 0 overwrites the initial zeros, which would otherwise beat every real
            // time.
            if (round == 0 || t < fastest[c]) fastest[c] = t;
        }
    }
    std::size_t best = 0;
    for (std::size_t c = 1; c < candidates_.size(); ++c) {
        // Strictly less, so times of 4, 3, 3 pick index 1, not 2.
        if (fastest[c] < fastest[best]) best = c;
    }
    return chosen_ = candidates_[best];
}

std::string SweepKernelChoice::Description() const {
    if (chosen_ == SweepKernel::Best) return "not chosen yet";
    std::string text = SweepKernelName(chosen_);
    // Tested before the single candidate, so a forced kernel is reported as forced even where it
    // is the only one.
    if (forced_) return text + " (forced by " + kVariable + ")";
    if (candidates_.size() == 1) return text + " (the only one this processor runs)";
    text += " (fastest of ";
    for (std::size_t c = 0; c < candidates_.size(); ++c) {
        if (c > 0) text += ", ";
        text += SweepKernelName(candidates_[c]);
    }
    return text + ")";
}

}  // namespace korvanel

/*
 * Checks how a sweep kernel is picked: by a request read from KORVANEL_SWEEP_KERNEL, or else by
 * timing the candidates the processor supports. No real kernel runs here; a StubTimer hands
 * SweepKernelChoice invented timings and counts the calls, so the tests see both the result and
 * the work done to reach it. Most tests build a choice from a KernelSupport and a request, call
 * Choose() with the stub's timer and look at Kernel(), Description() or the counts around that
 * call.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/model/sweep_kernel_choice.h"

namespace korvanel {
namespace {

// The flags stand for AVX2 and AVX-512, in that order; the portable kernel has no flag, and is
// what kNone leaves as the only candidate.
constexpr KernelSupport kAll{true, true};
constexpr KernelSupport kNoAvx512{true, false};
constexpr KernelSupport kNone{false, false};

// Made-up timings, round by round, for each kernel; it counts the calls and
// fails the test when asked to time a kernel it was not given one for.
struct StubTimer {
    std::map<SweepKernel, std::vector<double>> rounds;
    std::map<SweepKernel, int> calls;
    // The lambda holds a pointer to this stub and advances its counts through it, so the stub must
    // outlive the timer and stay where it is.
    KernelTimer Timer() {
        return [this](SweepKernel k) {
            const auto found = rounds.find(k);
            if (found == rounds.end()) {
                // ADD_FAILURE records the failure without leaving the lambda, so a value still has
                // to be returned.
                ADD_FAILURE() << "timed " << SweepKernelName(k);
                return 0.0;
            }
            const std::vector<double>& t = found->second;
            // A kernel not seen before starts at 0 in calls, and the increment both picks the
            // round and counts the call. The list wraps: {3} gives 3 every time, and with five
            // timings the sixth call reads index 5 % 5 = 0 again. A list must hold at least one
            // timing, or the modulus is zero.
            return t[static_cast<std::size_t>(calls[k]++) % t.size()];
        };
    }
};

TEST(SweepKernelChoiceTest, FastestOfTheRepetitionsWins) {
    struct Case {
        const char* name;
        std::vector<double> portable, avx2, avx512;
        SweepKernel expected;
    };
    // In "one fast round" the least times are 1, 0.5 and 2, so avx2 wins although its mean is 7.3.
    // Its 0.5 comes third, so kRepetitions must be at least 3 for that row to hold.
    const std::vector<Case> cases = {
        {"widest fastest", {3}, {2}, {1}, SweepKernel::Avx512},
        {"narrowest fastest", {1}, {2}, {3}, SweepKernel::Portable},
        {"the middle one, as on a server where AVX-512 slows down", {0.32}, {0.31}, {0.45}, SweepKernel::Avx2},
        // The least of the rounds counts, not the first (a cold start) nor the mean.
        {"one fast round", {1, 1, 1, 1, 1}, {9, 9, 0.5, 9, 9}, {2}, SweepKernel::Avx2},
        {"cold first round", {9, 1, 1, 1, 1}, {2, 2, 2, 2, 2}, {3}, SweepKernel::Portable},
        {"a tie goes to the narrower", {1}, {1}, {1}, SweepKernel::Portable},
    };
    for (const Case& c : cases) {
        StubTimer stub;
        stub.rounds = {{SweepKernel::Portable, c.portable}, {SweepKernel::Avx2, c.avx2}, {SweepKernel::Avx512, c.avx512}};
        SweepKernelChoice choice(kAll, {});
        EXPECT_EQ(choice.Kernel(), SweepKernel::Best) << c.name;
        EXPECT_EQ(choice.Choose(stub.Timer()), c.expected) << c.name;
        for (const auto& [kernel, n] : stub.calls) EXPECT_EQ(n, SweepKernelChoice::kRepetitions) << c.name;
        // Chosen once: later calls time nothing.
        EXPECT_EQ(choice.Choose(stub.Timer()), c.expected) << c.name;
        // A second round of timing would have doubled these counts.
        for (const auto& [kernel, n] : stub.calls) EXPECT_EQ(n, SweepKernelChoice::kRepetitions) << c.name;
        EXPECT_EQ(choice.Kernel(), c.expected) << c.name;
    }
}

// The stub has no timing for a kernel the processor lacks, so timing one fails.
TEST(SweepKernelChoiceTest, KernelTheProcessorLacksIsNeverTimed) {
    StubTimer stub;
    stub.rounds = {{SweepKernel::Portable, {2}}, {SweepKernel::Avx2, {3}}};
    SweepKernelChoice choice(kNoAvx512, {});
    // Candidates run from the narrowest to the widest, the order in which Description() also lists
    // them.
    EXPECT_EQ(choice.Candidates(), (std::vector<SweepKernel>{SweepKernel::Portable, SweepKernel::Avx2}));
    EXPECT_EQ(choice.Choose(stub.Timer()), SweepKernel::Portable);
    EXPECT_EQ(choice.Description(), "portable (fastest of portable, avx2)");

    // One candidate needs no timing at all.
    StubTimer none;
    SweepKernelChoice only(kNone, {});
    EXPECT_EQ(only.Choose(none.Timer()), SweepKernel::Portable);
    EXPECT_TRUE(none.calls.empty());
    EXPECT_EQ(only.Description(), "portable (the only one this processor runs)");
}

TEST(SweepKernelChoiceTest, ForcedKernelWinsOverTiming) {
    for (const auto& [name, kernel] : {std::pair{"portable", SweepKernel::Portable}, std::pair{"avx2", SweepKernel::Avx2},
                                       std::pair{"avx512", SweepKernel::Avx512}}) {
        StubTimer stub;
        // The forced kernel gets the slowest time, 9 against 1 for the others, so a choice made by
        // timing would pick another kernel and fail.
        stub.rounds = {{SweepKernel::Portable, {kernel == SweepKernel::Portable ? 9.0 : 1.0}},
                       {SweepKernel::Avx2, {kernel == SweepKernel::Avx2 ? 9.0 : 1.0}},
                       {SweepKernel::Avx512, {kernel == SweepKernel::Avx512 ? 9.0 : 1.0}}};
        SweepKernelChoice choice(kAll, ReadKernelRequest(name, kAll));
        EXPECT_TRUE(choice.Forced()) << name;
        EXPECT_EQ(choice.Kernel(), kernel) << name;  // before any sweep
        EXPECT_EQ(choice.Choose(stub.Timer()), kernel) << name;
        EXPECT_TRUE(stub.calls.empty()) << name;
        EXPECT_EQ(choice.Description(), std::string(name) + " (forced by KORVANEL_SWEEP_KERNEL)");
    }
}

TEST(SweepKernelChoiceTest, FullDescriptionAndBeforeChoosing) {
    StubTimer stub;
    stub.rounds = {{SweepKernel::Portable, {3}}, {SweepKernel::Avx2, {1}}, {SweepKernel::Avx512, {2}}};
    SweepKernelChoice choice(kAll, {});
    EXPECT_EQ(choice.Description(), "not chosen yet");
    choice.Choose(stub.Timer());
    EXPECT_EQ(choice.Description(), "avx2 (fastest of portable, avx2, avx512)");
}

// A value that cannot be followed forces nothing (the kernel is then chosen
// by speed) and says why in one line naming the variable and the value.
TEST(SweepKernelChoiceTest, ReadsTheVariable) {
    struct Case {
        const char* value;
        KernelSupport support;
        SweepKernel kernel;
        const char* problem;  // a part of it; "" for none
    };
    // Names are matched exactly, so capitals or a trailing space make a name unknown, and "best"
    // cannot be asked for either. A known name that the processor cannot run gets a different
    // message from an unknown one.
    const std::vector<Case> cases = {
        {nullptr, kAll, SweepKernel::Best, ""},
        {"", kAll, SweepKernel::Best, ""},
        {"portable", kNone, SweepKernel::Portable, ""},
        {"avx2", kNoAvx512, SweepKernel::Avx2, ""},
        {"avx512", kAll, SweepKernel::Avx512, ""},
        {"avx512", kNoAvx512, SweepKernel::Best, "KORVANEL_SWEEP_KERNEL=avx512: this processor lacks"},
        {"avx2", kNone, SweepKernel::Best, "KORVANEL_SWEEP_KERNEL=avx2: this processor lacks"},
        {"AVX2", kAll, SweepKernel::Best, "KORVANEL_SWEEP_KERNEL=AVX2: no such kernel (portable, avx2 or avx512)"},
        {"best", kAll, SweepKernel::Best, "KORVANEL_SWEEP_KERNEL=best: no such kernel"},
        {"sse2 ", kAll, SweepKernel::Best, "no such kernel"},
    };
    for (const Case& c : cases) {
        const std::string label = c.value == nullptr ? "unset" : c.value;
        const KernelRequest r = ReadKernelRequest(c.value, c.support);
        EXPECT_EQ(r.kernel, c.kernel) << label;
        if (*c.problem == '\0') {
            EXPECT_EQ(r.problem, "") << label;
        } else {
            EXPECT_NE(r.problem.find(c.problem), std::string::npos) << label << ": " << r.problem;
            EXPECT_EQ(r.problem.find('\n'), std::string::npos) << label;
            // Even when the failed request is handed on to the choice, it must leave the choice
            // free to time the kernels.
            EXPECT_FALSE(SweepKernelChoice(c.support, r).Forced()) << label;
        }
    }
    // Answers for this one variable name and gives null for others, so avx2 comes back only if the
    // right name was looked up.
    const auto env = [](const char* name) -> const char* {
        return std::string(name) == "KORVANEL_SWEEP_KERNEL" ? "avx2" : nullptr;
    };
    EXPECT_EQ(KernelRequestOfEnvironment(env, kAll).kernel, SweepKernel::Avx2);
}

}  // namespace
}  // namespace korvanel

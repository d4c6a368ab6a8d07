#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "atan2_inputs.h"
#include "core/form/main/memory_fields.h"
#include "core/form/main/parameter_form.h"
#include "core/model/sweep.h"
#include "sweep_oracle.h"

// The fast sweep against the point-by-point one: amplitudes bit for bit,
// phases within 2 ulp (exactly where they are zero, +-180 or NaN), over
// realistic designs, wild ones and degenerate ranges.
namespace korvanel {
namespace {

using testing::SameBits;
using testing::UlpDistance;

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNan = std::numeric_limits<double>::quiet_NaN();

// Every value of the parameter set, inputs and derived elements alike.
constexpr std::array kFields{
    &ParameterSet::Sd,   &ParameterSet::Bl,   &ParameterSet::Re,   &ParameterSet::Le,    &ParameterSet::Cms,
    &ParameterSet::Mms,  &ParameterSet::Rms,  &ParameterSet::Vbx,  &ParameterSet::Rbx,   &ParameterSet::Rco1,
    &ParameterSet::Rco2, &ParameterSet::Cco1, &ParameterSet::Rgy1, &ParameterSet::Rgy2,  &ParameterSet::Cgy,
    &ParameterSet::Rlu1, &ParameterSet::Rlu2, &ParameterSet::Rlu3, &ParameterSet::Clu1,  &ParameterSet::Rzo1,
    &ParameterSet::Lzo1, &ParameterSet::Czo1, &ParameterSet::Rzo2, &ParameterSet::Czo2,  &ParameterSet::InputLevel,
    &ParameterSet::Lcms, &ParameterSet::Cmms, &ParameterSet::Rrms, &ParameterSet::Cbx,   &ParameterSet::Lcbx,
    &ParameterSet::Rrbx, &ParameterSet::Lgy,  &ParameterSet::DipFreq};

ParameterSet DefaultDesign() {
    ParameterForm form;
    MemoryInputFields fields(form);
    form.WriteDefaults(fields);
    form.UpdateCompensatorValues();
    return form.Params();
}

class Designs {
public:
    explicit Designs(std::uint64_t seed) : rng_(seed) {}

    // The default design with `changes` values replaced by odd ones.
    ParameterSet Next(int changes) {
        ParameterSet p = DefaultDesign();
        for (int n = 0; n < changes; ++n) p.*kFields[rng_() % kFields.size()] = OddValue(p);
        return p;
    }
    int Below(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }

private:
    double OddValue(const ParameterSet&) {
        static const double specials[] = {0.0, -0.0, kInf, -kInf, kNan, 1e-300, -1e-300, 1e300, 5e-324,
                                          std::numeric_limits<double>::max()};
        std::uniform_real_distribution<double> exponent(-15.0, 15.0);
        switch (rng_() % 3) {
            case 0: return specials[rng_() % std::size(specials)];
            case 1: return std::pow(10.0, exponent(rng_)) * ((rng_() % 5 == 0) ? -1.0 : 1.0);
            default: return std::pow(10.0, exponent(rng_) / 5);  // near 1: a realistic-ish value in the wrong place
        }
    }
    std::mt19937_64 rng_;
};

// The eight ranges, the one before any is chosen (0 Hz), and ranges whose
// frequencies underflow to 0 or overflow to infinity part way, or are negative.
// With 10^-100 a step the frequency falls to 0 right after the first four
// points, which then carry their excursions on.
std::vector<SweepSettings> AllRanges() {
    std::vector<SweepSettings> ranges;
    auto add = [&](std::int32_t low, std::int32_t decades) {
        SweepSettings s;
        s.freq_low = low;
        s.decade_count = decades;
        ranges.push_back(s);
    };
    for (const FrequencyRange& r : kRanges) add(r.freq_low, r.decade_count);
    add(0, 3);
    add(1, -400);
    add(1, -100000);
    add(3, -99000);
    add(10, 400);
    add(-10, 2);
    add(7, 0);
    return ranges;
}

void WithSwitches(SweepSettings& s, int bits) {
    s.use_compensator = (bits & 1) != 0;
    s.use_low_up = (bits & 2) != 0;
    s.use_zobel = (bits & 4) != 0;
}

// Runs both sweeps and compares every value; `sweeper` is reused across calls
// so that its cached grid has to follow the range.
void ExpectSameSweep(Sweeper& sweeper, const ParameterSet& p, const SweepSettings& s) {
    auto fast = std::make_unique<CurveStore>();
    auto oracle = std::make_unique<CurveStore>();
    sweeper.Sweep(p, s, *fast);
    testing::OracleSweepCurves(p, s, *oracle);
    ASSERT_TRUE(SameBits(fast->sweep_freq, oracle->sweep_freq));
    int failures = 0;
    for (std::size_t k = 0; k < kCurveCount && failures < 5; ++k) {
        for (std::size_t i = 0; i < kSweepPoints && failures < 5; ++i) {
            const double amp = fast->amplitude[k][i], want_amp = oracle->amplitude[k][i];
            const double ph = fast->phase[k][i], want_ph = oracle->phase[k][i];
            const bool special_phase = std::isnan(want_ph) || want_ph == 0 || std::abs(want_ph) == 180;
            const bool phase_ok = special_phase ? SameBits(ph, want_ph) : UlpDistance(ph, want_ph) <= 2;
            if (!SameBits(amp, want_amp) || !phase_ok) {
                ++failures;
                ADD_FAILURE() << CurveName(static_cast<Curve>(k)) << " point " << i << " range " << s.freq_low << "/"
                              << s.decade_count << " switches " << int{s.use_compensator} << int{s.use_low_up} << int{s.use_zobel}
                              << ": amplitude " << amp << " vs " << want_amp << ", phase " << ph << " vs " << want_ph;
            }
        }
    }
}

TEST(SweepOracleTest, DefaultDesignOverAllRangesAndSwitches) {
    auto sweeper = std::make_unique<Sweeper>();
    const ParameterSet p = DefaultDesign();
    for (SweepSettings s : AllRanges()) {
        for (int bits = 0; bits < 8; ++bits) {
            WithSwitches(s, bits);
            ExpectSameSweep(*sweeper, p, s);
        }
    }
}

// A few values changed (most curves stay regular) and many changed (zeros,
// infinities and NaNs everywhere), on random ranges and switches.
TEST(SweepOracleTest, RandomDesigns) {
    auto sweeper = std::make_unique<Sweeper>();
    Designs designs(4242);
    const std::vector<SweepSettings> ranges = AllRanges();
    for (int n = 0; n < 600; ++n) {
        const ParameterSet p = designs.Next(n % 3 == 2 ? 12 + designs.Below(20) : 1 + designs.Below(3));
        SweepSettings s = ranges[static_cast<std::size_t>(designs.Below(static_cast<int>(ranges.size())))];
        WithSwitches(s, designs.Below(8));
        ExpectSameSweep(*sweeper, p, s);
    }
}

// The free function, which builds its grid each time, gives the same.
TEST(SweepOracleTest, FreeFunctionMatchesSweeper) {
    auto a = std::make_unique<CurveStore>();
    auto b = std::make_unique<CurveStore>();
    auto sweeper = std::make_unique<Sweeper>();
    const ParameterSet p = DefaultDesign();
    for (SweepSettings s : AllRanges()) {
        WithSwitches(s, 7);
        SweepCurves(p, s, *a);
        sweeper->Sweep(p, s, *b);
        EXPECT_EQ(0, std::memcmp(a.get(), b.get(), sizeof(CurveStore))) << s.freq_low << "/" << s.decade_count;
    }
}

// A Sweeper left to choose does so at its first sweep, once, among the
// kernels this processor runs, and that sweep's curves are the portable
// kernel's; one given a forced choice runs that kernel from the start.
TEST(SweepOracleTest, KernelChosenAtTheFirstSweep) {
    const KernelSupport support = ProcessorKernelSupport();
    auto chosen = std::make_unique<Sweeper>(SweepKernelChoice(support, {}));
    auto portable = std::make_unique<Sweeper>(SweepKernel::Portable);
    auto a = std::make_unique<CurveStore>();
    auto b = std::make_unique<CurveStore>();
    EXPECT_EQ(chosen->Kernel(), SweepKernel::Best);
    const ParameterSet p = DefaultDesign();
    SweepSettings s = AllRanges().front();
    WithSwitches(s, 7);
    chosen->Sweep(p, s, *a);
    portable->Sweep(p, s, *b);
    EXPECT_EQ(0, std::memcmp(a.get(), b.get(), sizeof(CurveStore)));
    const SweepKernel first = chosen->Kernel();
    const std::vector<SweepKernel>& candidates = chosen->Choice().Candidates();
    EXPECT_NE(std::find(candidates.begin(), candidates.end(), first), candidates.end()) << SweepKernelName(first);
    chosen->Sweep(p, s, *a);
    EXPECT_EQ(chosen->Kernel(), first);

    const Sweeper forced(SweepKernelChoice(support, {SweepKernel::Portable, ""}));
    EXPECT_EQ(forced.Kernel(), SweepKernel::Portable);
}

// The wider kernels against the portable one, bit for bit in every value
// (any NaN for a NaN: which of two NaN operands an operation passes on is the
// compiler's choice), over the same kinds of designs and more; those this
// processor lacks are skipped.
class WideKernelTest : public ::testing::TestWithParam<SweepKernel> {};

TEST_P(WideKernelTest, MatchesPortableBitForBit) {
    auto wide = std::make_unique<Sweeper>(GetParam());
    auto portable = std::make_unique<Sweeper>(SweepKernel::Portable);
    ASSERT_EQ(portable->Kernel(), SweepKernel::Portable);
    if (wide->Kernel() != GetParam()) GTEST_SKIP() << "this processor lacks the kernel's instructions";
    auto a = std::make_unique<CurveStore>();
    auto b = std::make_unique<CurveStore>();
    Designs designs(777);
    const std::vector<SweepSettings> ranges = AllRanges();
    for (int n = 0; n < 2000; ++n) {
        const ParameterSet p = designs.Next(n % 3 == 2 ? 12 + designs.Below(20) : designs.Below(4));
        SweepSettings s = ranges[static_cast<std::size_t>(designs.Below(static_cast<int>(ranges.size())))];
        WithSwitches(s, designs.Below(8));
        wide->Sweep(p, s, *a);
        portable->Sweep(p, s, *b);
        // Equal bytes settle it at once; only a difference (a NaN of another
        // payload, or a fault) needs the value-by-value look.
        const bool same_bytes = std::memcmp(a->amplitude.data(), b->amplitude.data(), sizeof a->amplitude) == 0 &&
                                std::memcmp(a->phase.data(), b->phase.data(), sizeof a->phase) == 0;
        for (std::size_t k = 0; k < kCurveCount && !same_bytes; ++k) {
            for (std::size_t i = 0; i < kSweepPoints; ++i) {
                ASSERT_TRUE(SameBits(a->amplitude[k][i], b->amplitude[k][i]) && SameBits(a->phase[k][i], b->phase[k][i]))
                    << "design " << n << ", " << CurveName(static_cast<Curve>(k)) << " point " << i << ": amplitude "
                    << a->amplitude[k][i] << " vs " << b->amplitude[k][i] << ", phase " << a->phase[k][i] << " vs "
                    << b->phase[k][i];
            }
        }
        ASSERT_TRUE(SameBits(a->sweep_freq, b->sweep_freq));
    }
}

INSTANTIATE_TEST_SUITE_P(Kernels, WideKernelTest, ::testing::Values(SweepKernel::Avx2, SweepKernel::Avx512),
                         [](const ::testing::TestParamInfo<SweepKernel>& info) {
                             return info.param == SweepKernel::Avx2 ? std::string("Avx2") : std::string("Avx512");
                         });

}  // namespace
}  // namespace korvanel

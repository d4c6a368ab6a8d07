// Ten thousand random designs, typed, swept and drawn: zeros, negatives,
// tiny and huge magnitudes, infinities and NaN as text, any range, switch
// and scale setting. Each must compute and draw without a sanitizer report,
// with every visible trace segment inside the plot area (see CheckDesign).
#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "design_check.h"

namespace korvanel {
namespace {

using fuzz::Design;

constexpr int kSlices = 4;

class DesignSource {
public:
    explicit DesignSource(std::uint64_t seed) : rng_(seed) {}

    Design Next() {
        Design d;
        for (const auto& info : InputFields()) d.texts[static_cast<std::size_t>(info.id)] = Text(info.default_text);
        d.range_index = Below(kRanges.size());
        d.use_compensator = Chance(2);
        d.use_low_up = Chance(2);
        d.use_zobel = Chance(2);
        d.white_bkgd = Chance(2);
        const bool all = Chance(2);
        for (bool& s : d.show) s = all || Chance(2);
        for (std::size_t i = 0; i < d.positions.size(); ++i) d.positions[i] = Position(i);
        return d;
    }

private:
    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(rng_() % n); }
    bool Chance(std::size_t one_in) { return Below(one_in) == 0; }

    // A field text: often the default, else a special value or a random
    // magnitude anywhere in (and beyond) the range of a double.
    std::string Text(std::string_view default_text) {
        static const std::array<const char*, 24> kSpecial{
            "0", "-0", "", "nan", "NaN", "-nan", "inf", "-Inf", "+INF", "1e308", "-1e308", "1e-308",
            "4.9e-324", "1e-320", "1e999", "-1e-999", "abc", " 1", "1 ", "1,5", "1e", "1e-", ".", "-"};
        switch (Below(4)) {
            case 0: return std::string(default_text);
            case 1: return kSpecial[Below(kSpecial.size())];
            default: break;
        }
        std::uniform_real_distribution<double> mantissa(1.0, 10.0);
        const int exponent = static_cast<int>(Below(661)) - 330;
        char buf[64];
        const auto res = std::to_chars(buf, buf + sizeof buf, mantissa(rng_), std::chars_format::fixed, 6);
        std::string text = std::string(Chance(3) ? "-" : "") + std::string(buf, res.ptr) + "e" + std::to_string(exponent);
        return text;
    }

    // Mostly the control's own range, sometimes any 16-bit value, as a
    // settings file from elsewhere can hold.
    std::int16_t Position(std::size_t control) {
        const ScaleControlInfo& info = ScaleControls()[control];
        if (Chance(10)) return static_cast<std::int16_t>(static_cast<std::uint16_t>(rng_()));
        return static_cast<std::int16_t>(info.min + static_cast<int>(Below(static_cast<std::size_t>(info.max - info.min + 1))));
    }

    std::mt19937_64 rng_;
};

std::string Describe(const Design& d) {
    std::string s = "range " + std::to_string(d.range_index) + ", fields:";
    for (const std::string& t : d.texts) s += " '" + t + "'";
    s += ", scale positions:";
    for (auto p : d.positions) {
        // Appended in two steps: GCC 12 at -O3 warns falsely (-Wrestrict)
        // about a literal joined to a temporary.
        s += ' ';
        s += std::to_string(p);
    }
    return s;
}

// The ten thousand designs come from one random stream, checked in four
// slices of it, so that CTest can run the slices side by side: under the
// sanitizers the whole stream is the suite's longest test. Each slice draws
// the designs before its own from the stream too, unchecked, so every design
// is the one it would be in one run.
class SoakTest : public ::testing::TestWithParam<int> {};

TEST_P(SoakTest, TenThousandRandomDesignsComputeAndDrawInsideThePlot) {
    constexpr int kDesigns = 10000;
    constexpr int kSlice = kDesigns / kSlices;
    const int first = GetParam() * kSlice;
    DesignSource source(0x6b6f7276616e656cULL);
    for (int i = 0; i < first; ++i) source.Next();
    const auto work = std::make_unique<fuzz::DesignWork>();
    int failures = 0;
    for (int i = first; i < first + kSlice && failures < 5; ++i) {
        const Design d = source.Next();
        const std::string problems = fuzz::CheckDesign(d, *work);
        if (!problems.empty()) {
            ++failures;
            ADD_FAILURE() << "design " << i << ": " << problems << "\n" << Describe(d);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Slices, SoakTest, ::testing::Range(0, kSlices));

}  // namespace
}  // namespace korvanel

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/graph/color_metrics.h"
#include "core/graph/cursor_readout.h"
#include "core/graph/extra_traces.h"
#include "core/graph/measurement_traces.h"
#include "core/graph/trace_colors.h"
#include "core/model/curve_quantity.h"

// Every colour the graph draws a trace in by default, told apart from the
// others and shown on both backgrounds.
namespace korvanel {
namespace {

TEST(ColorMetricsTest, KnownValues) {
    EXPECT_NEAR(ColorDifference(kBlack, kWhite), 100.0, 0.01);
    EXPECT_EQ(ColorDifference(ColorFromRgb(0x123456), ColorFromRgb(0x123456)), 0.0);
    // Pure red is L* 53.2, a* 80.1, b* 67.2; pure blue L* 32.3, a* 79.2, b* -107.9.
    EXPECT_NEAR(ColorDifference(ColorFromRgb(0xFF0000), ColorFromRgb(0x0000FF)), 176.3, 0.2);
    EXPECT_NEAR(ContrastRatio(kBlack, kWhite), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(kWhite, kBlack), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(ColorFromRgb(0xFF0000), kWhite), 4.0, 0.01);
}

struct Named {
    std::string name;
    Color color;
};

std::vector<Named> GraphColors() {
    std::vector<Named> all;
    const TraceColors defaults = DefaultTraceColors();
    for (std::size_t k = 0; k < kCurveCount; ++k) {
        all.push_back({std::string(QuantityOf(static_cast<Curve>(k)).caption), defaults.slot[k]});
    }
    all.push_back({"cursor line", kCursorLineColor});
    for (std::size_t i = 0; i < kMaxMeasurements; ++i) {
        all.push_back({"measurement " + std::to_string(i + 1), MeasurementColor(i)});
    }
    for (const ExtraCurveInfo& info : ExtraCurveInfos()) {
        all.push_back({std::string(info.caption), ExtraCurveColor(info.id)});
    }
    return all;
}

// Twenty colours: a CIE76 difference of 20 reads as another colour even for
// thin lines, and a contrast of 2:1 keeps a one-pixel trace visible on
// either background.
constexpr double kMinDifference = 20.0;
constexpr double kMinContrast = 2.0;

TEST(CurvePaletteTest, EveryPairApartAndEveryColourShowsOnBothBackgrounds) {
    const std::vector<Named> all = GraphColors();
    ASSERT_EQ(all.size(), kCurveCount + 1 + kMaxMeasurements + kExtraCurveCount);
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_GE(ContrastRatio(all[i].color, kWhite), kMinContrast) << all[i].name << " on white";
        EXPECT_GE(ContrastRatio(all[i].color, kBlack), kMinContrast) << all[i].name << " on black";
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            EXPECT_GE(ColorDifference(all[i].color, all[j].color), kMinDifference)
                << all[i].name << " / " << all[j].name;
        }
    }
}

// Users know the impedance in air as magenta and the response as red.
TEST(CurvePaletteTest, FamiliarColoursKept) {
    EXPECT_EQ(DefaultTraceColors().Of(Curve::Zspkr), ColorFromRgb(0xFF00FF));
    EXPECT_EQ(DefaultTraceColors().Of(Curve::Spl), ColorFromRgb(0xFF0000));
}

}  // namespace
}  // namespace korvanel

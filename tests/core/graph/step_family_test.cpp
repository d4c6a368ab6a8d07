#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/graph/extra_traces.h"
#include "core/graph/plot_curves.h"
#include "core/graph/recording_canvas.h"
#include "core/graph/step_family.h"
#include "support/special_values.h"

namespace korvanel {
namespace {

using testing::kNaN;

TEST(StepFamilyGraph, StepColoursRunFromDimToFull) {
    struct Case {
        std::uint32_t rgb;
        bool white;
        std::size_t index, count;
        std::uint32_t expected_rgb;
    };
    const Case cases[] = {
        {0xFF0000, false, 0, 3, 0x400000},  // 255 × 0.25 = 63.75
        {0xFF0000, false, 1, 3, 0x9F0000},  // 255 × 0.625 = 159.375
        {0xFF0000, false, 2, 3, 0xFF0000},  // the last step at full strength
        {0xFF0000, true, 0, 3, 0xFFBFBF},   // 255 × 0.75 = 191.25 toward white
        {0x204060, true, 0, 2, 0xC7CFD7},  // 32 + 223 × 0.75 = 199.25, ...
        {0x123456, false, 0, 1, 0x123456},  // a single step is not dimmed
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StepColor(ColorFromRgb(c.rgb), c.white, c.index, c.count), ColorFromRgb(c.expected_rgb))
            << std::hex << c.rgb << " " << c.white << " " << c.index << "/" << c.count;
    }
}

// Three steps of a flat Spl at different levels, phases not drawn (NaN).
std::vector<CurveStore> FlatSteps(std::initializer_list<double> levels) {
    std::vector<CurveStore> steps(levels.size());
    std::size_t i = 0;
    for (double level : levels) {
        for (auto& phase : steps[i].phase) phase.fill(kNaN);
        for (auto& amplitude : steps[i].amplitude) amplitude.fill(kNaN);
        steps[i].Amp(Curve::Spl).fill(level);
        ++i;
    }
    return steps;
}

ShownCurves SplOnly() {
    ShownCurves show{};
    show[static_cast<std::size_t>(Curve::Spl)] = true;
    return show;
}

TEST(StepFamilyGraph, EachStepInItsShadeUnderTheLiveCurve) {
    const std::vector<CurveStore> steps = FlatSteps({60, 70, 80});
    auto live = std::make_unique<CurveStore>(FlatSteps({90})[0]);
    const TraceColors colors = DefaultTraceColors();
    const Color full = colors.slot[static_cast<std::size_t>(Curve::Spl)];
    GraphScales scales(kDefaultScalePositions);
    RecordingCanvas canvas;
    PlotCurves(canvas, scales, *live, 10, 2, SplOnly(), colors, {}, nullptr, {}, {}, steps);

    // The lines of each shade lie on one level, a level of their own, in step order.
    std::vector<Color> shades;
    for (std::size_t i = 0; i < steps.size(); ++i) shades.push_back(StepColor(full, false, i, steps.size()));
    std::vector<std::set<int>> levels(steps.size());
    std::vector<std::size_t> last_at(steps.size(), 0);
    const auto& lines = canvas.Lines();
    for (std::size_t k = 0; k < lines.size(); ++k) {
        for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
            if (lines[k].color != shades[i]) continue;
            levels[i].insert(lines[k].y1);
            levels[i].insert(lines[k].y2);
            last_at[i] = k;
        }
    }
    ASSERT_EQ(levels[0].size(), 1u);
    ASSERT_EQ(levels[1].size(), 1u);
    EXPECT_GT(*levels[0].begin(), *levels[1].begin());  // 60 dB below 70 dB
    EXPECT_LT(last_at[0], last_at[1]);
    // The last step and then the live curve at full strength, the live one last.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().color, full);
    std::set<int> full_levels;
    for (std::size_t k = last_at[1]; k < lines.size(); ++k) {
        if (lines[k].color == full) full_levels.insert(lines[k].y1);
    }
    EXPECT_EQ(full_levels.size(), 2u);
    EXPECT_LT(lines.back().y1, *levels[1].begin());  // 90 dB above them all
    EXPECT_EQ(canvas.CurrentPenWidth(), 1);
}

TEST(StepFamilyGraph, ShownExtraCurvesAreDrawnPerStepTwoPixelsWide) {
    std::vector<CurveStore> steps = FlatSteps({60, 70});
    for (CurveStore& s : steps) s.extra.Amp(ExtraCurve::GroupDelay).fill(5);
    ShownExtras extras{};
    extras[static_cast<std::size_t>(ExtraCurve::GroupDelay)] = true;
    extras[static_cast<std::size_t>(ExtraCurve::MaxSpl)] = true;  // no limit: nothing to draw
    GraphScales scales(kDefaultScalePositions);
    RecordingCanvas canvas;
    DrawStepFamily(canvas, scales, steps, ShownCurves{}, DefaultTraceColors(), extras);
    std::set<Color> colors;
    for (const DrawnLine& l : canvas.Lines()) {
        EXPECT_EQ(l.width, 2);
        colors.insert(l.color);
    }
    EXPECT_EQ(colors, (std::set<Color>{StepColor(ExtraCurveColor(ExtraCurve::GroupDelay), false, 0, 2),
                                       StepColor(ExtraCurveColor(ExtraCurve::GroupDelay), false, 1, 2)}));
    EXPECT_EQ(canvas.CurrentPenWidth(), 1);
}

// However many steps, a curve gets one note: the lowest and highest value over
// the steps at the cursor, in whatever order the steps hold them; a step
// without a value there is left out, and a curve no step has a value for,
// or one not shown, gets nothing.
TEST(StepFamilyGraph, NotesGiveTheRangeOverTheStepsPerShownCurve) {
    std::vector<CurveStore> steps = FlatSteps({91.5, 88.123, kNaN, 90});
    for (std::size_t k = 0; k < steps.size(); ++k) steps[k].extra.Amp(ExtraCurve::GroupDelay)[7] = 9.5 + 1.2345 * k;
    ShownExtras extras{};
    extras[static_cast<std::size_t>(ExtraCurve::GroupDelay)] = true;
    extras[static_cast<std::size_t>(ExtraCurve::MaxSpl)] = true;  // no limit: the steps hold no values
    ShownCurves show = SplOnly();
    show[static_cast<std::size_t>(Curve::SpeakerX)] = true;  // NaN in every step
    const ReadoutNotes notes = StepFamilyNotes(steps, 7, show, extras);
    ReadoutNotes expected;
    expected.curve[static_cast<std::size_t>(Curve::Spl)] = "steps 88.12 \xE2\x80\xA6 91.5 dB";
    expected.extra[static_cast<std::size_t>(ExtraCurve::GroupDelay)] = "steps 9.5 \xE2\x80\xA6 13.2 ms";
    EXPECT_EQ(notes, expected);
    EXPECT_EQ(StepFamilyNotes(steps, -1, show, extras), ReadoutNotes{});
    EXPECT_EQ(StepFamilyNotes(steps, 1001, show, extras), ReadoutNotes{});
    EXPECT_EQ(StepFamilyNotes({}, 7, show, extras), ReadoutNotes{});
}

}  // namespace
}  // namespace korvanel

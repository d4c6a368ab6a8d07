// The graph form with a step family or a tolerance spread shown: drawn under
// the live curves, read at the cursor, dropped when the curves are swept over
// another range or with other networks, exported as their own tables.
#include "../graph_fixture.h"

#include <sstream>

#include "core/graph/step_family.h"
#include "core/graph/trace_drawing.h"
#include "core/model/frequency_grid.h"

namespace korvanel::testing {
namespace {

constexpr std::size_t kSpl = static_cast<std::size_t>(Curve::Spl);

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream ss(text);
    std::string l;
    while (std::getline(ss, l)) lines.push_back(l);
    return lines;
}

// The Spl spread of a design whose Spl is 80 dB at 45° everywhere (FillCurves).
ToleranceResult SplSpread(const SweepSettings& settings = {}) {
    ToleranceResult r;
    r.settings = settings;
    for (std::size_t i = 0; i < kSweepPoints; ++i) {
        r.freq[i] = SweepFrequency(settings.freq_low, settings.decade_count, static_cast<int>(i));
    }
    CurveSpreads s{Curve::Spl, {}, {}};
    const auto fill = [](CurveSpread& c, double n) {
        c.nominal.fill(n);
        c.p5.fill(n - 1);
        c.p50.fill(n);
        c.p95.fill(n + 1);
        c.min.fill(n - 2);
        c.max.fill(n + 2);
    };
    fill(s.amplitude, 80);
    fill(s.phase, 45);
    r.spreads.push_back(s);
    return r;
}

// Vbx stepped 20, 30, 40 with the Spl at 70, 75 and 85 dB.
StepFamily VbxFamily(const SweepSettings& settings = {}) {
    StepFamily f;
    FindStepTarget("Vbx", f.target);
    f.values = {20, 30, 40};
    f.settings = settings;
    f.steps.resize(3);
    const double levels[] = {70, 75, 85};
    for (std::size_t k = 0; k < 3; ++k) {
        f.steps[k].Amp(Curve::Spl).fill(levels[k]);
        f.steps[k].Phase(Curve::Spl).fill(45);
    }
    return f;
}

int AmplitudeY(const GraphScales& s, double v) {
    int x = 0, y = 0;
    TracePoint(s.AmplitudeShift(), s.AmplitudeSpan(), 1000, 500, v, x, y);
    return y;
}

// The index in the drawn lines of the first horizontal line at y in `color`; -1 for none.
long FirstLineAt(const RecordingCanvas& canvas, int y, Color color) {
    const auto& lines = canvas.Lines();
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (lines[k].y1 == y && lines[k].y2 == y && lines[k].color == color) return static_cast<long>(k);
    }
    return -1;
}

struct OverlayFixture : GraphFixture {
    void SetUp() override {
        Create();
        FillCurves();
        Plot(false);  // Spl alone
    }
    void PlotWith(const SweepSettings& settings) {
        PlotRequest r{&curves, shown, DefaultTraceColors(), "Korvanel", settings, "Defaults"};
        form->Plot(r, [] {});
    }
    const std::string& Description() const { return view.descriptions.back(); }
};

TEST_F(OverlayFixture, SpreadIsShadedUnderTheLiveCurveAndReadUntilCleared) {
    form->PointerMoved(PlotX(500), 300);
    form->ShowTolerance(SplSpread());
    EXPECT_TRUE(view.commands.have_variation);
    const Color red = DefaultTraceColors().Of(Curve::Spl);
    ASSERT_EQ(view.canvas.Areas().size(), 2u);  // amplitude and phase
    EXPECT_EQ(view.canvas.Areas()[0].color, red);
    // The spread's nominal (80 dB) and its extremes come before the live curve's own line.
    const GraphScales& scales = form->Scales();
    const long live = FirstLineAt(view.canvas, AmplitudeY(scales, 80), red);
    ASSERT_GE(live, 0);
    EXPECT_LT(live, static_cast<long>(view.canvas.Lines().size()) - 1);
    EXPECT_GE(FirstLineAt(view.canvas, AmplitudeY(scales, 82), ColorFromRgb(0xA60000)), 0);
    // The cursor's readout: the band on the live curve's own line, no line of its own.
    ASSERT_EQ(form->Readout().size(), 2u);
    EXPECT_EQ(form->Readout()[1].text,
              "Spl Spkr+box: 80 dB, 45\xC2\xB0; p5\xE2\x80\x93p95 79 \xE2\x80\xA6 81 dB, 44 \xE2\x80\xA6 46\xC2\xB0");
    EXPECT_EQ(form->Readout()[1].color, red);
    EXPECT_EQ(Description(), ReadoutText(form->Readout()));

    form->ClearVariation();
    EXPECT_FALSE(view.commands.have_variation);
    EXPECT_TRUE(view.canvas.Areas().empty());
    EXPECT_EQ(Description().find("p95"), std::string::npos);
}

TEST_F(OverlayFixture, FamilyIsDrawnUnderTheLiveCurveStepByStepAndReadAsARange) {
    form->PointerMoved(PlotX(500), 300);
    const StepFamily family = VbxFamily();
    form->ShowStepFamily(family);
    EXPECT_TRUE(view.commands.have_variation);
    const GraphScales& scales = form->Scales();
    const Color red = DefaultTraceColors().Of(Curve::Spl);
    long previous = -1;
    const double levels[] = {70, 75, 85};
    for (std::size_t k = 0; k < 3; ++k) {
        const long at = FirstLineAt(view.canvas, AmplitudeY(scales, levels[k]), StepColor(red, false, k, 3));
        EXPECT_GT(at, previous) << k;
        previous = at;
    }
    EXPECT_GT(FirstLineAt(view.canvas, AmplitudeY(scales, 80), red), previous);  // the live curve last
    // The readout: the range over the steps on the live curve's line.
    ASSERT_EQ(form->Readout().size(), 2u);
    EXPECT_EQ(form->Readout()[1].text, "Spl Spkr+box: 80 dB, 45\xC2\xB0; steps 70 \xE2\x80\xA6 85 dB");

    // A picture draws the family too, and a spread replaces it.
    view.file_answer = "/d/x.png";
    form->SavePictureAs();
    ASSERT_EQ(view.pictures.size(), 1u);
    EXPECT_GE(FirstLineAt(view.pictures[0].picture, AmplitudeY(scales, 70), StepColor(red, false, 0, 3)), 0);
    form->ShowTolerance(SplSpread());
    EXPECT_EQ(form->Variation().Family(), nullptr);
    EXPECT_EQ(FirstLineAt(view.canvas, AmplitudeY(scales, 70), StepColor(red, false, 0, 3)), -1);
    form->SavePictureAs();
    EXPECT_EQ(view.pictures.back().picture.Areas().size(), 2u);
}

// Swept over another range or with other networks, a variation no longer
// matches the curves: the next plot drops it, and with it its commands and
// readout; one that arrives already stale is not shown at all.
TEST_F(OverlayFixture, DroppedWhenTheRangeOrTheNetworksChange) {
    SweepSettings other_range = SettingsForRange(0, false, false, false);
    ASSERT_NE(other_range.freq_low * 100 + other_range.decade_count, SweepSettings{}.freq_low * 100 + SweepSettings{}.decade_count);
    SweepSettings zobel{};
    zobel.use_zobel = true;
    SweepSettings low_up{};
    low_up.use_low_up = true;
    form->PointerMoved(PlotX(500), 300);
    for (const SweepSettings& changed : {other_range, zobel, low_up}) {
        for (const bool family : {false, true}) {
            PlotWith({});
            if (family) {
                form->ShowStepFamily(VbxFamily());
            } else {
                form->ShowTolerance(SplSpread());
            }
            PlotWith({});  // the same sweep: kept
            ASSERT_FALSE(form->Variation().Empty());
            PlotWith(changed);
            EXPECT_TRUE(form->Variation().Empty());
            EXPECT_FALSE(view.commands.have_variation);
            EXPECT_TRUE(view.canvas.Areas().empty());
            EXPECT_EQ(Description().find("p95"), std::string::npos);
            EXPECT_EQ(Description().find("steps "), std::string::npos);
        }
    }
    PlotWith(zobel);
    form->ShowTolerance(SplSpread());
    EXPECT_TRUE(form->Variation().Empty());
    form->ShowTolerance(SplSpread(zobel));
    EXPECT_FALSE(form->Variation().Empty());
}

TEST_F(OverlayFixture, ExportWritesTheFamilyByStepAndTheSpreadByStatistic) {
    TempDir dir;
    form->ShowStepFamily(VbxFamily());
    view.file_answer = dir / "family.csv";
    form->ExportCurvesAs();
    ASSERT_TRUE(view.errors.empty()) << view.errors.front();
    auto rows = Lines(ReadBytes(dir / "family.csv"));
    ASSERT_EQ(rows.size(), 1 + kSweepPoints);
    EXPECT_EQ(rows[0], "f_Hz,Vbx=20_dB,Vbx=30_dB,Vbx=40_dB");
    EXPECT_NE(rows[1].find(",70.0000000,75.0000000,85.0000000"), std::string::npos) << rows[1];
    // One design's curve file cannot hold a family: refused, nothing written.
    view.file_answer = dir / "family.frd";
    form->ExportCurvesAs();
    ASSERT_EQ(view.errors.size(), 1u);
    EXPECT_NE(view.errors[0].find(".csv"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "family.frd"));

    form->ShowTolerance(SplSpread());
    view.file_answer = dir / "spread.csv";
    form->ExportCurvesAs();
    ASSERT_EQ(view.errors.size(), 1u);
    rows = Lines(ReadBytes(dir / "spread.csv"));
    ASSERT_EQ(rows.size(), 1 + kSweepPoints);
    EXPECT_EQ(rows[0], "f_Hz,nominal,p5,p50,p95,min,max,phase_nominal,phase_p5,phase_p50,phase_p95,phase_min,phase_max");
    EXPECT_NE(rows[1].find(",80,79,80,81,78,82,45,44,45,46,43,47"), std::string::npos) << rows[1];

    // The spread holds none of the shown curves.
    shown[kSpl] = false;
    Plot(true);  // Zspkr alone
    view.file_answer = dir / "none.csv";
    form->ExportCurvesAs();
    ASSERT_EQ(view.errors.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(dir / "none.csv"));
}

}  // namespace
}  // namespace korvanel::testing

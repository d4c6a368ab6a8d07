// The cursor's readout while a step family or a tolerance spread is shown:
// however many steps or curves the variation holds, it adds no line, only
// its range at the cursor on each shown curve's own line.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/graph/cursor_readout.h"
#include "core/graph/extra_traces.h"
#include "core/graph/reference_curves.h"
#include "core/graph/step_family.h"
#include "core/graph/tolerance_bands.h"
#include "core/model/frequency_range.h"

namespace korvanel {
namespace {

constexpr int kAt = 500;  // 31.62 Hz on 1-1000 Hz
const char* const kDots = "\xE2\x80\xA6";
const char* const kDegree = "\xC2\xB0";

ShownCurves ThreeCurves() {
    ShownCurves show{};
    for (Curve c : {Curve::Zspkr, Curve::SpeakerX, Curve::Spl}) show[static_cast<std::size_t>(c)] = true;
    return show;
}

// Live curves flat at 10 Ohm, 2 mm and 88 dB, phase 0, held once as the
// reference; an impedance and a response measured over the whole range.
struct Design {
    std::unique_ptr<CurveStore> live = std::make_unique<CurveStore>();
    std::unique_ptr<ReferenceCurves> reference;
    std::vector<Measurement> measurements;
    Design() {
        live->Amp(Curve::Zspkr).fill(10);
        live->Amp(Curve::SpeakerX).fill(20);  // 0.1 mm on the graph
        live->Amp(Curve::Spl).fill(88);
        live->extra.Amp(ExtraCurve::GroupDelay).fill(4);
        reference = HoldReference(*live, SettingsForRange(1, false, false, false), "before");
        for (const auto kind : {MeasurementKind::Impedance, MeasurementKind::Response}) {
            Measurement m;
            m.kind = kind;
            m.name = kind == MeasurementKind::Impedance ? "woofer.zma" : "woofer.frd";
            m.freq = {1, 1000};
            m.value = {9, 9};
            measurements.push_back(m);
        }
    }
    std::vector<ReadoutLine> Lines(const ReadoutNotes& notes, const ShownExtras& extras = {}) const {
        return CursorReadout(*live, 1, 3, kAt, ThreeCurves(), DefaultTraceColors(), reference.get(), false,
                             measurements, extras, notes);
    }
};

std::vector<std::string> Texts(const std::vector<ReadoutLine>& lines) {
    std::vector<std::string> texts;
    for (const ReadoutLine& l : lines) texts.push_back(l.text);
    return texts;
}

TEST(VariationReadout, FortyStepsOverThreeCurvesAddNoLine) {
    const Design d;
    std::vector<CurveStore> steps(40);
    for (std::size_t k = 0; k < steps.size(); ++k) {
        steps[k].Amp(Curve::Zspkr).fill(8 + 0.1 * static_cast<double>(k));
        steps[k].Amp(Curve::SpeakerX).fill(10 + static_cast<double>(k));
        steps[k].Amp(Curve::Spl).fill(90 - 0.25 * static_cast<double>(k));
        steps[k].extra.Amp(ExtraCurve::GroupDelay).fill(3 + 0.05 * static_cast<double>(k));
    }
    ShownExtras extras{};
    extras[static_cast<std::size_t>(ExtraCurve::GroupDelay)] = true;
    const std::vector<ReadoutLine> plain = d.Lines({}, extras);
    const std::vector<ReadoutLine> lines = d.Lines(StepFamilyNotes(steps, kAt, ThreeCurves(), extras), extras);
    // f, three curves each with its reference line, the group delay with its reference line and two measurements.
    ASSERT_EQ(lines.size(), 11u);
    ASSERT_EQ(plain.size(), lines.size());
    const std::string dots = std::string(" ") + kDots + " ";
    const std::vector<std::string> expected{
        "f = 31.62 Hz",
        std::string("Z Spkr in Air: 10 Ohm, 0") + kDegree + "; steps 8" + dots + "11.9 Ohm",
        std::string("Z Spkr in Air (ref): 10 Ohm, 0") + kDegree,
        std::string("Speaker X: 2 mm, 0") + kDegree + "; steps 1" + dots + "4.9 mm",
        std::string("Speaker X (ref): 2 mm, 0") + kDegree,
        std::string("Spl Spkr+box: 88 dB, 0") + kDegree + "; steps 80.25" + dots + "90 dB",
        std::string("Spl Spkr+box (ref): 88 dB, 0") + kDegree,
        "Group Delay: 4 ms; steps 3" + dots + "4.95 ms",
        "Group Delay (ref): 4 ms",
        "woofer.zma: 9 Ohm",
        "woofer.frd: 9 dB",
    };
    EXPECT_EQ(Texts(lines), expected);
    // The colours are the live lines' own.
    for (std::size_t k = 0; k < lines.size(); ++k) EXPECT_EQ(lines[k].color, plain[k].color) << k;
}

TEST(VariationReadout, SpreadOfThreeCurvesAddsNoLine) {
    const Design d;
    struct Band {
        std::array<double, kSweepPoints> nominal{}, p5{}, p95{}, min{}, max{};
        Band(double n, double spread) {
            nominal.fill(n);
            p5.fill(n - spread);
            p95.fill(n + spread);
            min.fill(n - 2 * spread);
            max.fill(n + 2 * spread);
        }
        SpreadSamples View() const { return {nominal, p5, p95, min, max}; }
    };
    const Band z(10, 0.5), x(20, 2), spl(88, 0.75), phase(0, 3);
    const CurveSpreadView views[] = {{Curve::Spl, spl.View(), phase.View()},
                                     {Curve::Zspkr, z.View(), phase.View()},
                                     {Curve::SpeakerX, x.View(), phase.View()}};
    const ToleranceBands bands{views, {}};
    const std::vector<ReadoutLine> lines = d.Lines(ToleranceNotes(bands, kAt, ThreeCurves()));
    ASSERT_EQ(lines.size(), 9u);  // f, three curves with their reference lines, two measurements
    const std::string band = "; p5\xE2\x80\x93p95 ";
    const std::string dots = std::string(" ") + kDots + " ";
    const std::string phases = ", -3" + dots + "3" + kDegree;
    const std::string zero = std::string(" 0") + kDegree;
    EXPECT_EQ(lines[1].text, "Z Spkr in Air: 10 Ohm," + zero + band + "9.5" + dots + "10.5 Ohm" + phases);
    EXPECT_EQ(lines[3].text, "Speaker X: 2 mm," + zero + band + "1.8" + dots + "2.2 mm" + phases);
    EXPECT_EQ(lines[5].text, "Spl Spkr+box: 88 dB," + zero + band + "87.25" + dots + "88.75 dB" + phases);
    EXPECT_EQ(Texts(lines)[8], "woofer.frd: 9 dB");
}

// An extra curve the live curves hold no values for (Max SPL without a limit
// set) still shows the variation's range, on a line of its own.
TEST(VariationReadout, ExtraCurveWithoutLiveValuesGetsItsOwnLine) {
    const Design d;
    ShownExtras extras{};
    extras[static_cast<std::size_t>(ExtraCurve::MaxSpl)] = true;
    ReadoutNotes notes;
    notes.extra[static_cast<std::size_t>(ExtraCurve::MaxSpl)] = "steps 100 \xE2\x80\xA6 104 dB";
    const std::vector<ReadoutLine> lines = d.Lines(notes, extras);
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[7], (ReadoutLine{"Max SPL: steps 100 \xE2\x80\xA6 104 dB", ExtraCurveColor(ExtraCurve::MaxSpl)}));
}

}  // namespace
}  // namespace korvanel

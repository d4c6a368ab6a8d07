/*
 * Tests the frequency grid and the sweep from form texts to finished curves, against known values,
 * stored simulator results and closed formulas. A Design bundles a form filled with defaults, the
 * settings and a curve store. Tests change its range, switches or input texts, then call Run() and
 * read the curves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/form/main/memory_fields.h"
#include "core/form/main/parameter_form.h"
#include "core/model/math_helpers.h"
#include "core/model/sweep.h"

namespace korvanel {
namespace {

struct Design {
    ParameterForm form;
    // Built from form, so it must stay declared after it.
    MemoryInputFields fields{form};
    std::unique_ptr<CurveStore> curves = std::make_unique<CurveStore>();
    SweepSettings settings;
    Design() { form.WriteDefaults(fields); }
    void Range(int low, int decades) {
        settings.freq_low = low;
        settings.decade_count = decades;
    }
    // The update has to come before Params() is read. Each run overwrites the same store, so a
    // reference kept from an earlier call shows the newest curves, and it is valid only as long as
    // the Design.
    const CurveStore& Run() {
        form.UpdateCompensatorValues();
        SweepCurves(form.Params(), settings, *curves);
        return *curves;
    }
};

TEST(SweepTest, FrequencyGrid) {
    EXPECT_EQ(SweepFrequency(10, 3, 0), 10.0);
    // Point i lies at low * 10^(decades * i / 1000), here 10 * 10^1.5.
    EXPECT_NEAR(SweepFrequency(10, 3, 500), 316.22776601683796, 1e-9);
    EXPECT_NEAR(SweepFrequency(10, 3, 1000), 10000, 1e-8);
    EXPECT_NEAR(SweepFrequency(1, 2, 500), 10, 1e-12);
    EXPECT_NEAR(SweepFrequency(1, 2, 1000), 100, 1e-12);
    // Over three decades from 1 Hz, 10 Hz falls at i = 333.3, between two points of about 9.977
    // and 10.046 Hz.
    EXPECT_LT(SweepFrequency(1, 3, 333), 10.0);
    EXPECT_GT(SweepFrequency(1, 3, 334), 10.0);
    Design d;
    d.Range(1, 2);
    EXPECT_NEAR(d.Run().sweep_freq, 100, 1e-12);
}

// The grid a Sweeper keeps is the one SweepFrequency gives, and it follows a
// change of range, back and forth.
TEST(SweepTest, FrequencyGridFollowsTheRange) {
    FrequencyGrid grid;
    for (const auto& [low, decades] : {std::pair{1, 2}, std::pair{10, 3}, std::pair{1, 2}, std::pair{0, 3}}) {
        const Samples& f = grid.For(low, decades);
        for (std::size_t i = 0; i < kSweepPoints; i += 50) {
            EXPECT_EQ(f[i], SweepFrequency(low, decades, static_cast<int>(i))) << low << "/" << decades << " i=" << i;
        }
        EXPECT_EQ(f[kSweepPoints - 1], SweepFrequency(low, decades, 1000));
    }
}

// The simulator's sweeps of real circuits; ours must agree.
void CompareWithReference(const std::string& file, int low, int decades, bool all_switches) {
    Design d;
    d.Range(low, decades);
    d.settings.use_compensator = d.settings.use_low_up = d.settings.use_zobel = all_switches;
    const CurveStore& c = d.Run();
    std::ifstream in(std::string(KORVANEL_TEST_DATA) + "/" + file);
    // ASSERT leaves only this helper, which must return void for it to compile.
    ASSERT_TRUE(in) << file;
    std::string line;
    // Skips the header row.
    std::getline(in, line);
    int rows = 0;
    while (std::getline(in, line)) {
        std::vector<double> v;
        std::stringstream ss(line);
        std::string cell;
        while (std::getline(ss, cell, ',')) v.push_back(std::stod(cell));
        // A row holds the point's index, its frequency and then an amplitude and a phase for each
        // curve: 2 + 2 * 12 = 26 cells, with curve k starting at cell 2 + 2k.
        ASSERT_EQ(v.size(), 26u);
        const auto i = static_cast<std::size_t>(v[0]);
        EXPECT_NEAR(SweepFrequency(low, decades, static_cast<int>(i)), v[1], v[1] * 1e-12);
        for (std::size_t k = 0; k < kCurveCount; ++k) {
            const double ref_amp = v[2 + 2 * k], ref_ph = v[3 + 2 * k];
            const double amp = c.amplitude[k][i], ph = c.phase[k][i];
            // The small absolute part keeps a reference of 0 from demanding an exact match.
            EXPECT_NEAR(amp, ref_amp, std::abs(ref_amp) * 1e-9 + 1e-12) << file << " " << CurveName(static_cast<Curve>(k)) << " i=" << i;
            EXPECT_NEAR(ph, ref_ph, 1e-6) << file << " " << CurveName(static_cast<Curve>(k)) << " phase i=" << i;
        }
        ++rows;
    }
    // Without this, a file cut short would pass on the rows it still has.
    EXPECT_EQ(rows, 1001);
}

TEST(SweepTest, AgreesWithCircuitSimulatorSwitchesOff) {
    CompareWithReference("defaults_switches-off_10-1000.csv", 10, 2, false);
}

TEST(SweepTest, AgreesWithCircuitSimulatorAllSwitches) {
    CompareWithReference("defaults_all-switches_1-100.csv", 1, 2, true);
}

// Independent check: the impedance peak of the driver in its box lies at the
// closed-box resonance fc = fs * sqrt(1 + Vas/Vb).
TEST(SweepTest, BoxImpedancePeaksAtClosedBoxResonance) {
    Design d;
    d.Range(1, 3);
    const CurveStore& c = d.Run();
    const double pi = 3.141592653589793;
    // In SI units. These give fs of about 17 Hz, Vas of about 0.198 m3 and so fc = 17 * sqrt(1 +
    // 4.82), about 41 Hz. They are written out here rather than read from the form, so they must
    // match its defaults.
    const double sd = 466e-4, cms = 0.65e-3, mms = 0.135, vb = 41e-3;
    const double fs = 1 / (2 * pi * std::sqrt(mms * cms));
    const double vas = cms * sd * sd / 7.14e-6;
    const double fc = fs * std::sqrt(1 + vas / vb);
    const Samples& z = c.Amp(Curve::ZspkrInBox);
    std::size_t peak = 0;
    for (std::size_t i = 1; i < kSweepPoints; ++i) if (z[i] > z[peak]) peak = i;
    const double fpeak = SweepFrequency(1, 3, static_cast<int>(peak));
    // The ratio between neighbouring points, about 1.0069. The peak can only be found on a grid
    // point, so it may miss fc by one step either way.
    const double step = std::pow(10.0, 3.0 / 1000);
    EXPECT_LE(std::max(fpeak / fc, fc / fpeak), step) << "peak " << fpeak << " fc " << fc;
}

TEST(SweepTest, SwitchesAndFlatCases) {
    Design d;
    d.Range(10, 3);
    d.Run();
    // Refers to the store itself, so the checks after the second d.Run() see the new curves
    // through it.
    const CurveStore& c = *d.curves;
    for (std::size_t i = 0; i < kSweepPoints; i += 100) {
        EXPECT_EQ(c.Amp(Curve::AmpV)[i], 2.0);
        EXPECT_EQ(c.Phase(Curve::AmpV)[i], 0.0);
        // Excursion lags velocity by 90 degrees.
        double expected = c.Phase(Curve::ConeVelocity)[i] - 90;
        // Phases stay within +-180: a velocity at -100 would give -190, which is stored as 170.
        if (expected < -180) expected += 360;
        EXPECT_NEAR(c.Phase(Curve::SpeakerX)[i], expected, 1e-9);
    }
    // Far above the resonances Zspkr approaches |Re + jwLe| and Comp 0 dB.
    const double f = SweepFrequency(10, 3, 1000);
    // At 10 kHz the coil's reactance is about 52.2 ohms, so Re of 2.6 hardly counts.
    EXPECT_NEAR(c.Amp(Curve::Zspkr)[1000], Magnitude({2.6, 2 * kPi * f * 0.83e-3}), 0.05);
    EXPECT_NEAR(c.Amp(Curve::Comp)[1000], 0, 0.01);

    // Clu1 = 0: LowUp flat at 20 log10(Rlu2/Rlu1) with phase 0.
    d.fields.WriteText(InputField::Clu1, "0");
    d.fields.WriteText(InputField::Rlu2, "20");
    d.Run();
    for (std::size_t i = 0; i < kSweepPoints; i += 250) {
        EXPECT_NEAR(c.Amp(Curve::LowUp)[i], 20 * std::log10(2.0), 1e-12);
        EXPECT_EQ(c.Phase(Curve::LowUp)[i], 0);
    }
    // The Zobel switch changes AmpI alone.
    Design off, on;
    on.settings.use_zobel = true;
    off.Run();
    on.Run();
    for (std::size_t k = 0; k < kCurveCount; ++k) {
        // Exact equality is meant, as these curves do not depend on the load. A NaN in any curve
        // would make it count as changed, since NaN differs from itself.
        const bool same = off.curves->amplitude[k] == on.curves->amplitude[k] && off.curves->phase[k] == on.curves->phase[k];
        EXPECT_EQ(same, static_cast<Curve>(k) != Curve::AmpI) << CurveName(static_cast<Curve>(k));
    }
}

TEST(SweepTest, DegenerateInputsFlowAsInfinitiesAndNaNs) {
    Design d;
    d.settings.use_low_up = true;
    d.fields.WriteText(InputField::Rlu1, "0");
    d.fields.WriteText(InputField::InputLevel, "0");
    d.fields.WriteText(InputField::Rco1, "0");
    const CurveStore& c = d.Run();
    EXPECT_TRUE(std::isinf(c.Amp(Curve::LowUp)[500]));
    // With Rco1 at 0 the compensator's divisor 1 + Rco2 / Rco1 is infinite, so its gain is 0, or
    // minus infinity in dB.
    EXPECT_EQ(c.Amp(Curve::Comp)[500], -std::numeric_limits<double>::infinity());
    Design z;
    z.fields.WriteText(InputField::InputLevel, "0");
    z.Run();
    EXPECT_EQ(z.curves->Amp(Curve::AmpV)[3], 0);
    EXPECT_EQ(z.curves->Amp(Curve::Spl)[3], -std::numeric_limits<double>::infinity());
    // Current and voltage are both 0, and the phase is that of their quotient, 0/0.
    EXPECT_TRUE(std::isnan(z.curves->Phase(Curve::AmpI)[3]));
}

}  // namespace
}  // namespace korvanel

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "core/headroom/group_delay.h"
#include "core/model/frequency_grid.h"
#include "core/model/frequency_range.h"
#include "headroom_design.h"

namespace korvanel {
namespace {

using testing::HeadroomDesign;
using C = std::complex<double>;
constexpr double kTwoPi = 2.0 * 3.14159265358979323846;

// The motional branch as a second-order band-pass: its textbook delay.
double ClosedForm(const ParameterSet& p, double w) {
    const double l = p.Lcms * p.Lcbx / (p.Lcms + p.Lcbx);
    const double r = p.Rrms * p.Rrbx / (p.Rrms + p.Rrbx);
    const double c = p.Cmms;
    const double w0 = 1.0 / std::sqrt(l * c);
    const double bw = 1.0 / (p.Re * c) + 1.0 / (r * c);  // w0 / Q
    const double d = w0 * w0 - w * w;
    return bw * (w0 * w0 + w * w) / (d * d + w * w * bw * bw);
}

// With Le = 0 and the networks out the delay is the closed form's, at every
// point of every range, in the curve (ms) as in the function (s).
TEST(GroupDelayTest, MotionalBranchMatchesTheSecondOrderClosedForm) {
    for (const FrequencyRange& range : kRanges) {
        HeadroomDesign d;
        d.fields.WriteText(InputField::Le, "0");
        d.settings.freq_low = range.freq_low;
        d.settings.decade_count = range.decade_count;
        d.Switches(false, false, true);  // the Zobel loads the amplifier only
        const CurveStore& c = d.Run();
        ASSERT_EQ(d.P().Le, 0.0);
        FrequencyGrid grid;
        const Samples& f = grid.For(range.freq_low, range.decade_count);
        for (std::size_t i = 0; i < kSweepPoints; ++i) {
            const double expected = ClosedForm(d.P(), kTwoPi * f[i]);
            EXPECT_NEAR(c.extra.Amp(ExtraCurve::GroupDelay)[i], 1000.0 * expected, 1e-9 * 1000.0 * expected)
                << range.caption << " point " << i;
            EXPECT_NEAR(GroupDelaySeconds(d.P(), d.settings, f[i]), expected, 1e-9 * expected);
        }
    }
}

// The Low-Up filter is first order: (Rlu2 + Rlu3 + s a Rlu2) / (1 + s a),
// a = Rlu3 Clu1, whose delay is a/(1 + (wa)^2) - b/(1 + (wb)^2) with
// b = a Rlu2 / (Rlu2 + Rlu3). Switched in, it adds exactly that.
TEST(GroupDelayTest, LowUpAddsItsOwnFirstOrderDelay) {
    HeadroomDesign off, on;
    on.Switches(false, true, false);
    off.Run();
    on.Run();
    const ParameterSet& p = on.P();
    const double a = p.Rlu3 * p.Clu1;
    const double b = a * p.Rlu2 / (p.Rlu2 + p.Rlu3);
    FrequencyGrid grid;
    const Samples& f = grid.For(on.settings.freq_low, on.settings.decade_count);
    for (std::size_t i = 0; i < kSweepPoints; i += 7) {
        const double w = kTwoPi * f[i];
        const double own = a / (1 + w * w * a * a) - b / (1 + w * w * b * b);
        const double added = (on.curves->extra.Amp(ExtraCurve::GroupDelay)[i] -
                              off.curves->extra.Amp(ExtraCurve::GroupDelay)[i]) / 1000.0;
        EXPECT_NEAR(added, own, 1e-9 * std::abs(own) + 1e-15) << i;
    }
}

// The whole chain's transfer, formula by formula as the circuit reads.
C Transfer(const ParameterSet& p, const SweepSettings& s, double w) {
    const C j(0, 1);
    auto par = [](C a, C b) { return a * b / (a + b); };
    const C zm = par(par(par(par(j * w * p.Lcms, 1.0 / (j * w * p.Cmms)), p.Rrms), j * w * p.Lcbx), p.Rrbx);
    C h = w * zm / (p.Re + j * w * p.Le + zm);
    if (s.use_compensator) h *= 1.0 + p.Rco2 / par(p.Rco1 + 1.0 / (j * w * p.Cco1), p.Rgy1 + j * w * p.Lgy);
    if (s.use_low_up) h *= p.Rlu2 + par(1.0 / (j * w * p.Clu1), p.Rlu3);
    return h;
}

// Against a central difference of the phase (taken as the phase of the
// ratio, so nothing wraps) with voice-coil inductance and both networks in.
TEST(GroupDelayTest, WholeChainMatchesAPhaseDifference) {
    for (const auto& [comp, lu] : {std::pair{true, true}, std::pair{true, false}, std::pair{false, false}}) {
        HeadroomDesign d;
        d.Switches(comp, lu, true);
        d.Run();
        FrequencyGrid grid;
        const Samples& f = grid.For(d.settings.freq_low, d.settings.decade_count);
        for (std::size_t i = 0; i < kSweepPoints; i += 25) {
            const double w = kTwoPi * f[i], h = w * 1e-5;
            const double numeric = -std::arg(Transfer(d.P(), d.settings, w + h) / Transfer(d.P(), d.settings, w - h)) / (2 * h);
            const double ours = d.curves->extra.Amp(ExtraCurve::GroupDelay)[i] / 1000.0;
            EXPECT_NEAR(ours, numeric, 1e-6 * std::abs(numeric) + 1e-12) << comp << lu << " point " << i;
        }
    }
}

// Degenerate values give NaN or numbers, never a crash: a shorted motional
// branch passes no sound and has no delay to show.
TEST(GroupDelayTest, DegenerateDesigns) {
    HeadroomDesign d;
    d.Switches(true, true, true);
    d.fields.WriteText(InputField::Cco1, "0");
    d.fields.WriteText(InputField::Clu1, "0");
    d.Run();
    EXPECT_TRUE(std::isfinite(d.curves->extra.Amp(ExtraCurve::GroupDelay)[300]));
    ParameterSet p = d.P();
    p.Cmms = 0.0;
    EXPECT_TRUE(std::isnan(GroupDelaySeconds(p, d.settings, 40.0)));
}

}  // namespace
}  // namespace korvanel

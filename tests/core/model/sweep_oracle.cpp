/*
 * Computes twelve curves straight from the circuit formulas. At each frequency the parameters
 * become element impedances, these are combined into the loudspeaker, Zobel and filter networks,
 * and the switched amplifier voltage then drives the current, cone motion and sound pressure. The
 * points must run in order, since the cone excursion can carry over from one to the next.
 */
#include "sweep_oracle.h"

#include "core/model/frequency_grid.h"
#include "core/model/math_helpers.h"

namespace korvanel::testing {

void OracleSweepCurves(const ParameterSet& p, const SweepSettings& s, CurveStore& out) {
    Complex cone_x{};  // DivJOmega leaves it alone at 0 Hz, so it carries over
    for (int i = 0; i < static_cast<int>(kSweepPoints); ++i) {
        const double f = SweepFrequency(s.freq_low, s.decade_count, i);
        // Overwritten at each point, so it ends as the frequency of the last one.
        out.sweep_freq = f;

        const Complex zle = ImpedanceL(p.Le, f);
        const Complex zlcms = ImpedanceL(p.Lcms, f);
        const Complex zcmms = ImpedanceC(p.Cmms, f);
        const Complex zlcbx = ImpedanceL(p.Lcbx, f);
        const Complex zcco1 = ImpedanceC(p.Cco1, f);
        const Complex zlgy = ImpedanceL(p.Lgy, f);
        const Complex zclu1 = ImpedanceC(p.Clu1, f);
        const Complex zczo1 = ImpedanceC(p.Czo1, f);
        const Complex zlzo1 = ImpedanceL(p.Lzo1, f);
        const Complex zczo2 = ImpedanceC(p.Czo2, f);

        // Loudspeaker in free air and in the box.
        const Complex zs = p.Re + zle;
        // The moving parts act as a parallel circuit in series with Re and Le; the box adds Lcbx
        // and Rrbx in parallel to that same branch.
        const Complex zm_air = ParallelR(Parallel(zlcms, zcmms), p.Rrms);
        const Complex z_air = zm_air + zs;
        const Complex zm_box = ParallelR(Parallel(zm_air, zlcbx), p.Rrbx);
        const Complex z_box = zm_box + zs;

        // Zobel network and its combination with the loudspeaker.
        const Complex z_zobel = Parallel(p.Rzo2 + zczo2, (p.Rzo1 + zlzo1) + zczo1);
        const Complex z_zobel_box = Parallel(z_zobel, z_box);

        // Low-Up filter and compensator.
        const Complex h_lu = (p.Rlu2 + ParallelR(zclu1, p.Rlu3)) / p.Rlu1;
        const Complex p_co = Parallel(p.Rco1 + zcco1, p.Rgy1 + zlgy);
        // The divisor brings the gain to 1 at high frequencies, where zcco1 vanishes, zlgy grows
        // and p_co tends to Rco1.
        const Complex h_comp = (1.0 + p.Rco2 / p_co) / (1.0 + p.Rco2 / p.Rco1);
        const Complex h_all = h_lu * h_comp;

        // Amplifier: an ideal voltage source of unity gain.
        Complex v_amp{p.InputLevel, 0.0};
        // The switches change the source voltage only; the LowUp, Comp and All curves are stored
        // the same either way.
        if (s.use_compensator) v_amp = h_comp * v_amp;
        if (s.use_low_up) v_amp = h_lu * v_amp;
        const Complex z_load = s.use_zobel ? Parallel(z_box, z_zobel) : z_box;
        const Complex i_amp = v_amp / z_load;

        // Cone motion and sound pressure.
        const Complex cone_vel = v_amp * ((zm_box / z_box) / p.Bl);
        DivJOmega(cone_vel, f, cone_x);
        const Complex p_spl = 1.2 * (f * (p.Sd * cone_vel));

        auto put = [&](Curve c, double amp, double ph) {
            out.Amp(c)[static_cast<std::size_t>(i)] = amp;
            out.Phase(c)[static_cast<std::size_t>(i)] = ph;
        };
        put(Curve::Zspkr, Magnitude(z_air), PhaseDeg(z_air));
        put(Curve::ZspkrInBox, Magnitude(z_box), PhaseDeg(z_box));
        put(Curve::Zzobel, Magnitude(z_zobel), PhaseDeg(z_zobel));
        put(Curve::ZzobelSpkrBox, Magnitude(z_zobel_box), PhaseDeg(z_zobel_box));
        put(Curve::LowUp, MagnitudeDb(h_lu), PhaseDeg(h_lu));
        put(Curve::Comp, MagnitudeDb(h_comp), PhaseDeg(h_comp));
        put(Curve::All, MagnitudeDb(h_all), PhaseDeg(h_all));
        put(Curve::ConeVelocity, 100.0 * Magnitude(cone_vel), PhaseDeg(cone_vel));
        put(Curve::SpeakerX, 10000.0 * Magnitude(cone_x), PhaseDeg(cone_x));
        put(Curve::Spl, 20.0 * Log10(Magnitude(p_spl) / 2e-05), PhaseDeg(p_spl));
        put(Curve::AmpV, Magnitude(v_amp), PhaseDeg(v_amp));
        // Taken relative to the voltage, so the filters' own phase shift drops out; at zero
        // voltage this is 0/0 and gives NaN.
        put(Curve::AmpI, 10.0 * Magnitude(i_amp), PhaseDeg(i_amp / v_amp));
    }
}

}  // namespace korvanel::testing

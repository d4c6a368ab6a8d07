#pragma once
#include <array>
#include <cmath>
#include <cstddef>

#include "core/model/wide_complex.h"
#include "core/model/curve_store.h"
#include "core/model/frequency_range.h"
#include "core/model/parameter_set.h"
#include "core/model/phase_deg.h"

// The sweep runs kLanes frequency points at a time (four, or eight with
// AVX-512), one per lane of WideComplex (see wide_sse2.h for why). Each lane follows the model's formulas operation
// for operation, which makes every amplitude and every complex value bit for
// bit what a point-by-point evaluation gives; the phases come from
// FastPhasesDeg, within 2 ulp of RadToDeg(std::atan2) (see phase_deg.h).
//
// This header is the whole kernel; it is compiled once for each form of
// Wide (wide.h), by sweep.cpp and sweep_avx2.cpp, each copy in the
// inline namespace of its instruction set.
namespace korvanel {
inline namespace KORVANEL_VECTOR_NAMESPACE {
namespace sweep_kernel {

// The parameters the sweep reads, one copy per lane. A local copy also tells
// the compiler that writing the curves cannot change them.
struct LaneParams {
    Wide Re, Le, Lcms, Cmms, Rrms, Lcbx, Rrbx, Bl, Sd;
    Wide Rzo1, Lzo1, Czo1, Rzo2, Czo2;
    Wide Rlu1, Rlu2, Rlu3, Clu1;
    Wide Rco1, Rco2, Cco1, Rgy1, Lgy;
    Wide InputLevel;

    explicit LaneParams(const ParameterSet& p)
        : Re(Splat(p.Re)), Le(Splat(p.Le)), Lcms(Splat(p.Lcms)), Cmms(Splat(p.Cmms)),
          Rrms(Splat(p.Rrms)), Lcbx(Splat(p.Lcbx)), Rrbx(Splat(p.Rrbx)), Bl(Splat(p.Bl)),
          Sd(Splat(p.Sd)), Rzo1(Splat(p.Rzo1)), Lzo1(Splat(p.Lzo1)), Czo1(Splat(p.Czo1)),
          Rzo2(Splat(p.Rzo2)), Czo2(Splat(p.Czo2)), Rlu1(Splat(p.Rlu1)), Rlu2(Splat(p.Rlu2)),
          Rlu3(Splat(p.Rlu3)), Clu1(Splat(p.Clu1)), Rco1(Splat(p.Rco1)), Rco2(Splat(p.Rco2)),
          Cco1(Splat(p.Cco1)), Rgy1(Splat(p.Rgy1)), Lgy(Splat(p.Lgy)),
          InputLevel(Splat(p.InputLevel)) {}
};

// The cone excursion of the step's points. DivJOmega leaves the excursion
// alone at 0 Hz, so such a point carries that of the point before it (for
// lane 0 the last lane of the previous step).
inline WideComplex ConeExcursion(WideComplex cone_vel, Wide f, Wide w, WideComplex previous) {
    const WideComplex x = DivJOmega(cone_vel, w);
    if (LaneBits(Equal(f, Splat(0.0))) == 0) return x;
    double re[kLanes], im[kLanes];
    StoreWide(re, x.re);
    StoreWide(im, x.im);
    double carry_re = previous.re[kLanes - 1], carry_im = previous.im[kLanes - 1];
    for (int k = 0; k < kLanes; ++k) {
        if (f[k] == 0.0) {
            re[k] = carry_re;
            im[k] = carry_im;
        }
        carry_re = re[k];
        carry_im = im[k];
    }
    return {LoadWide(re), LoadWide(im)};
}

// What one step of points stores: the amplitudes, the complex values
// whose phases are stored, and the arguments of the four logarithms (the three
// transmissions' magnitudes and the pressure over 20 uPa), whose levels Levels
// fills in. Gathered first so that the calls of log and the phases run in
// loops of their own.
struct StepValues {
    std::array<Wide, kCurveCount> amp;
    std::array<WideComplex, kCurveCount> phase_of;
    std::array<Wide, 4> log_arg;
};
inline constexpr std::array<Curve, 4> kLevelCurves{Curve::LowUp, Curve::Comp, Curve::All, Curve::Spl};
constexpr std::size_t LevelIndex(Curve c) {
    std::size_t k = 0;
    while (kLevelCurves[k] != c) ++k;
    return k;
}

[[gnu::always_inline]] inline void ModelStep(const LaneParams& p, const SweepSettings& s, Wide f, WideComplex& cone_x, StepValues& out) {
    const Wide w = AngularFrequency(f);
    const WideComplex zle = ImpedanceL(p.Le, w);
    const WideComplex zlcms = ImpedanceL(p.Lcms, w);
    const WideComplex zcmms = ImpedanceC(p.Cmms, f, w);
    const WideComplex zlcbx = ImpedanceL(p.Lcbx, w);
    const WideComplex zcco1 = ImpedanceC(p.Cco1, f, w);
    const WideComplex zlgy = ImpedanceL(p.Lgy, w);
    const WideComplex zclu1 = ImpedanceC(p.Clu1, f, w);
    const WideComplex zczo1 = ImpedanceC(p.Czo1, f, w);
    const WideComplex zlzo1 = ImpedanceL(p.Lzo1, w);
    const WideComplex zczo2 = ImpedanceC(p.Czo2, f, w);

    // Each curve's values go out as soon as they are known, which keeps fewer
    // of them in registers through the divisions that follow.
    auto emit = [&out](Curve c, WideComplex z, Wide amp) {
        out.amp[static_cast<std::size_t>(c)] = amp;
        out.phase_of[static_cast<std::size_t>(c)] = z;
    };
    auto emit_level = [&out](Curve c, WideComplex z, Wide arg) {
        out.log_arg[LevelIndex(c)] = arg;
        out.phase_of[static_cast<std::size_t>(c)] = z;
    };
    // Loudspeaker in free air and in the box.
    const WideComplex zs = p.Re + zle;
    const WideComplex zm_air = ParallelR(Parallel(zlcms, zcmms), p.Rrms);
    const WideComplex z_air = zm_air + zs;
    emit(Curve::Zspkr, z_air, Magnitude(z_air));
    const WideComplex zm_box = ParallelR(Parallel(zm_air, zlcbx), p.Rrbx);
    const WideComplex z_box = zm_box + zs;
    emit(Curve::ZspkrInBox, z_box, Magnitude(z_box));

    // Zobel network and its combination with the loudspeaker.
    const WideComplex z_zobel = Parallel(p.Rzo2 + zczo2, (p.Rzo1 + zlzo1) + zczo1);
    emit(Curve::Zzobel, z_zobel, Magnitude(z_zobel));
    const WideComplex z_zobel_box = Parallel(z_zobel, z_box);
    emit(Curve::ZzobelSpkrBox, z_zobel_box, Magnitude(z_zobel_box));

    // Low-Up filter and compensator.
    const WideComplex h_lu = (p.Rlu2 + ParallelR(zclu1, p.Rlu3)) / p.Rlu1;
    emit_level(Curve::LowUp, h_lu, Magnitude(h_lu));
    const WideComplex p_co = Parallel(p.Rco1 + zcco1, p.Rgy1 + zlgy);
    const WideComplex h_comp = (Splat(1.0) + p.Rco2 / p_co) / (Splat(1.0) + p.Rco2 / p.Rco1);
    emit_level(Curve::Comp, h_comp, Magnitude(h_comp));
    const WideComplex h_all = h_lu * h_comp;
    emit_level(Curve::All, h_all, Magnitude(h_all));

    // Amplifier: an ideal voltage source of unity gain.
    WideComplex v_amp{p.InputLevel, Splat(0.0)};
    if (s.use_compensator) v_amp = h_comp * v_amp;
    if (s.use_low_up) v_amp = h_lu * v_amp;
    emit(Curve::AmpV, v_amp, Magnitude(v_amp));
    // Parallel(z_box, z_zobel) is Parallel(z_zobel, z_box): sums and products
    // of two doubles do not depend on the order of their operands.
    const WideComplex z_load = s.use_zobel ? z_zobel_box : z_box;
    const WideComplex i_amp = v_amp / z_load;
    emit(Curve::AmpI, i_amp / v_amp, 10.0 * Magnitude(i_amp));

    // Cone motion and sound pressure.
    const WideComplex cone_vel = v_amp * ((zm_box / z_box) / p.Bl);
    emit(Curve::ConeVelocity, cone_vel, 100.0 * Magnitude(cone_vel));
    cone_x = ConeExcursion(cone_vel, f, w, cone_x);
    emit(Curve::SpeakerX, cone_x, 10000.0 * Magnitude(cone_x));
    const WideComplex p_spl = Splat(1.2) * (f * (p.Sd * cone_vel));
    emit_level(Curve::Spl, p_spl, Magnitude(p_spl) / 2e-05);
}

// The levels in dB: 20 log10(arg), log10 taken as ln(x) / ln(10).
inline void Levels(StepValues& v) {
    double ln[kLanes * kLevelCurves.size()];
    for (std::size_t k = 0; k < kLevelCurves.size(); ++k) {
        for (int lane = 0; lane < kLanes; ++lane) ln[kLanes * k + lane] = std::log(v.log_arg[k][lane]);
    }
    for (std::size_t k = 0; k < kLevelCurves.size(); ++k) {
        v.amp[static_cast<std::size_t>(kLevelCurves[k])] = 20.0 * (LoadWide(&ln[kLanes * k]) / kLn10);
    }
}

// Stores the lanes at points i to i + kLanes - 1, or lane 0 alone at point i
// for the odd last point. The phases that FastPhasesDeg leaves in doubt (one lane
// in fifty) are settled after the twelve, behind a single branch.
inline void Store(const StepValues& v, std::size_t i, bool all, CurveStore& out) {
    std::array<Wide, kCurveCount> phase;
    std::array<PhaseDoubt, kCurveCount> doubt;
    FastPhasesDeg(v.phase_of, phase, doubt);
    int any_doubt = 0;
    for (std::size_t k = 0; k < kCurveCount; ++k) {
        any_doubt |= doubt[k].lanes;
        if (all) {
            StoreWide(&out.amplitude[k][i], v.amp[k]);
            StoreWide(&out.phase[k][i], phase[k]);
        } else {
            out.amplitude[k][i] = v.amp[k][0];
            out.phase[k][i] = phase[k][0];
        }
    }
    if (any_doubt == 0) return;
    for (std::size_t k = 0; k < kCurveCount; ++k) {
        const int lanes = doubt[k].lanes & (all ? kAllLanes : 1);
        if (lanes != 0) SettlePhaseDeg(doubt[k], lanes, v.phase_of[k].im, v.phase_of[k].re, &out.phase[k][i]);
    }
}

// The 1001 points of `freq` into `out`.
inline void SweepPoints(const ParameterSet& p, const SweepSettings& s, const Samples& freq, CurveStore& out) {
    static_assert(kSweepPoints % kLanes == 1);
    const LaneParams lanes(p);
    WideComplex cone_x{Splat(0.0), Splat(0.0)};  // carried over by points at 0 Hz
    StepValues values;
    for (std::size_t i = 0; i < kSweepPoints; i += kLanes) {
        const bool all = i + kLanes <= kSweepPoints;  // else the odd last point, in every lane
        ModelStep(lanes, s, all ? LoadWide(&freq[i]) : Splat(freq[i]), cone_x, values);
        Levels(values);
        Store(values, i, all, out);
    }
    out.sweep_freq = freq[kSweepPoints - 1];
}

}  // namespace sweep_kernel
}  // namespace KORVANEL_VECTOR_NAMESPACE
}  // namespace korvanel

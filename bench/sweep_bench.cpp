#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "core/form/main/memory_fields.h"
#include "core/form/main/parameter_form.h"
#include "core/headroom/headroom_curves.h"
#include "core/model/frequency_grid.h"
#include "core/model/math_helpers.h"
#include "core/model/sweep.h"

namespace {

// The yardstick for the sweep: the same formulas written plainly, one point
// at a time with the scalar helpers, std::atan2 and std::log, as anyone would
// write them first. It reads the same cached grid, so the two differ only in
// how the points are computed.
void PlainScalarSweep(const korvanel::ParameterSet& p, const korvanel::SweepSettings& s,
                      const korvanel::Samples& freq, korvanel::CurveStore& out) {
    using namespace korvanel;
    Complex cone_x{};
    for (std::size_t i = 0; i < kSweepPoints; ++i) {
        const double f = freq[i];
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
        const Complex zs = p.Re + zle;
        const Complex zm_air = ParallelR(Parallel(zlcms, zcmms), p.Rrms);
        const Complex z_air = zm_air + zs;
        const Complex zm_box = ParallelR(Parallel(zm_air, zlcbx), p.Rrbx);
        const Complex z_box = zm_box + zs;
        const Complex z_zobel = Parallel(p.Rzo2 + zczo2, (p.Rzo1 + zlzo1) + zczo1);
        const Complex z_zobel_box = Parallel(z_zobel, z_box);
        const Complex h_lu = (p.Rlu2 + ParallelR(zclu1, p.Rlu3)) / p.Rlu1;
        const Complex p_co = Parallel(p.Rco1 + zcco1, p.Rgy1 + zlgy);
        const Complex h_comp = (1.0 + p.Rco2 / p_co) / (1.0 + p.Rco2 / p.Rco1);
        const Complex h_all = h_lu * h_comp;
        Complex v_amp{p.InputLevel, 0.0};
        if (s.use_compensator) v_amp = h_comp * v_amp;
        if (s.use_low_up) v_amp = h_lu * v_amp;
        const Complex z_load = s.use_zobel ? z_zobel_box : z_box;
        const Complex i_amp = v_amp / z_load;
        const Complex cone_vel = v_amp * ((zm_box / z_box) / p.Bl);
        DivJOmega(cone_vel, f, cone_x);
        const Complex p_spl = 1.2 * (f * (p.Sd * cone_vel));

        auto put = [&](Curve c, double amp, Complex z) {
            out.Amp(c)[i] = amp;
            out.Phase(c)[i] = PhaseDeg(z);
        };
        put(Curve::Zspkr, Magnitude(z_air), z_air);
        put(Curve::ZspkrInBox, Magnitude(z_box), z_box);
        put(Curve::Zzobel, Magnitude(z_zobel), z_zobel);
        put(Curve::ZzobelSpkrBox, Magnitude(z_zobel_box), z_zobel_box);
        put(Curve::LowUp, MagnitudeDb(h_lu), h_lu);
        put(Curve::Comp, MagnitudeDb(h_comp), h_comp);
        put(Curve::All, MagnitudeDb(h_all), h_all);
        put(Curve::ConeVelocity, 100.0 * Magnitude(cone_vel), cone_vel);
        put(Curve::SpeakerX, 10000.0 * Magnitude(cone_x), cone_x);
        put(Curve::Spl, 20.0 * Log10(Magnitude(p_spl) / 2e-05), p_spl);
        put(Curve::AmpV, Magnitude(v_amp), v_amp);
        put(Curve::AmpI, 10.0 * Magnitude(i_amp), i_amp / v_amp);
    }
    out.sweep_freq = freq[kSweepPoints - 1];
}

// The plain scalar sweep of the design below: the sweep should take at most
// a third of its time.
void BM_PlainScalarSweep(benchmark::State& state) {
    using namespace korvanel;
    ParameterForm form;
    MemoryInputFields fields(form);
    form.WriteDefaults(fields);
    SweepSettings s;
    s.use_compensator = s.use_low_up = s.use_zobel = true;
    auto curves = std::make_unique<CurveStore>();
    FrequencyGrid grid;
    for (auto _ : state) {
        form.UpdateCompensatorValues();
        PlainScalarSweep(form.Params(), s, grid.For(s.freq_low, s.decade_count), *curves);
        benchmark::DoNotOptimize(curves->amplitude[0][500]);
    }
}
BENCHMARK(BM_PlainScalarSweep)->Unit(benchmark::kMicrosecond);

// Both sweeps in turn within each iteration, so that both see the same load
// of a shared machine: `ratio` is the sweep's best time over the plain one's,
// for the portable kernel (0), AVX2 (1) and AVX-512 (2) where the processor
// has them, and (3) for the one a Sweeper chooses by timing them, as the
// program's do, so that a choice slower than the fastest kernel shows
// (`kernel` names the one run: 3 portable, 2 AVX2, 1 AVX-512).
void BM_SweepOverPlainScalar(benchmark::State& state) {
    using namespace korvanel;
    using Clock = std::chrono::steady_clock;
    ParameterForm form;
    MemoryInputFields fields(form);
    form.WriteDefaults(fields);
    form.UpdateCompensatorValues();
    SweepSettings s;
    s.use_compensator = s.use_low_up = s.use_zobel = true;
    auto curves = std::make_unique<CurveStore>();
    constexpr SweepKernel kKernels[] = {SweepKernel::Portable, SweepKernel::Avx2, SweepKernel::Avx512,
                                        SweepKernel::Best};
    Sweeper sweeper(kKernels[state.range(0)]);
    // The choice is made here, outside the timed sweeps.
    sweeper.Sweep(form.Params(), s, *curves);
    FrequencyGrid grid;
    const Samples& freq = grid.For(s.freq_low, s.decade_count);
    double best_fast = 1e30, best_plain = 1e30;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        sweeper.Sweep(form.Params(), s, *curves);
        benchmark::DoNotOptimize(curves->amplitude[0][500]);
        const auto t1 = Clock::now();
        PlainScalarSweep(form.Params(), s, freq, *curves);
        benchmark::DoNotOptimize(curves->amplitude[0][500]);
        const auto t2 = Clock::now();
        best_fast = std::min(best_fast, std::chrono::duration<double, std::micro>(t1 - t0).count());
        best_plain = std::min(best_plain, std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
    state.counters["sweep_us"] = best_fast;
    state.counters["plain_us"] = best_plain;
    state.counters["ratio"] = best_fast / best_plain;
    state.counters["kernel"] = static_cast<double>(sweeper.Kernel());
}
BENCHMARK(BM_SweepOverPlainScalar)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// The first sweep of a new Sweeper, with its choice of the kernel: what the
// choice costs is this less one BM_SweepCurvesOneOff (at most a few ms).
void BM_FirstSweepWithChoice(benchmark::State& state) {
    using namespace korvanel;
    ParameterForm form;
    MemoryInputFields fields(form);
    form.WriteDefaults(fields);
    form.UpdateCompensatorValues();
    SweepSettings s;
    s.use_compensator = s.use_low_up = s.use_zobel = true;
    auto curves = std::make_unique<CurveStore>();
    for (auto _ : state) {
        Sweeper sweeper;
        sweeper.Sweep(form.Params(), s, *curves);
        benchmark::DoNotOptimize(curves->amplitude[0][500]);
    }
}
BENCHMARK(BM_FirstSweepWithChoice)->Unit(benchmark::kMillisecond);

// One ComputeCurves of the default design with every network switched in,
// through a Sweeper kept between sweeps as the program keeps it.
void BM_ComputeCurvesAllSwitches(benchmark::State& state) {
    using namespace korvanel;
    ParameterForm form;
    MemoryInputFields fields(form);
    form.WriteDefaults(fields);
    SweepSettings s;
    s.use_compensator = s.use_low_up = s.use_zobel = true;
    auto curves = std::make_unique<CurveStore>();
    auto sweeper = std::make_unique<Sweeper>();
    for (auto _ : state) {
        form.UpdateCompensatorValues();
        sweeper->Sweep(form.Params(), s, *curves);
        benchmark::DoNotOptimize(curves->amplitude[0][500]);
    }
}
BENCHMARK(BM_ComputeCurvesAllSwitches)->Unit(benchmark::kMicrosecond);

// The same with the headroom curves as the program computes them after every
// sweep, with every limit set: what they add is the difference to the one
// above (at most a fifth of it).
void BM_ComputeCurvesWithHeadroom(benchmark::State& state) {
    using namespace korvanel;
    ParameterForm form;
    MemoryInputFields fields(form);
    form.WriteDefaults(fields);
    SweepSettings s;
    s.use_compensator = s.use_low_up = s.use_zobel = true;
    Limits limits;
    limits[Limit::Xmax] = 5;
    limits[Limit::Vamp] = 40;
    limits[Limit::Iamp] = 10;
    limits[Limit::Pe] = 100;
    limits[Limit::Vline] = 10;
    auto curves = std::make_unique<CurveStore>();
    auto sweeper = std::make_unique<Sweeper>();
    const bool sweep = state.range(0) != 0;
    form.UpdateCompensatorValues();
    sweeper->Sweep(form.Params(), s, *curves);
    for (auto _ : state) {
        form.UpdateCompensatorValues();
        if (sweep) sweeper->Sweep(form.Params(), s, *curves);
        ComputeExtraCurves(form.Params(), s, limits, sweeper->Frequencies(), *curves);
        benchmark::DoNotOptimize(curves->extra.amplitude[0][500]);
    }
}
// 1: the sweep and the headroom curves; 0: the headroom curves alone.
BENCHMARK(BM_ComputeCurvesWithHeadroom)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The same through SweepCurves, which computes the frequency grid each time.
void BM_SweepCurvesOneOff(benchmark::State& state) {
    using namespace korvanel;
    ParameterForm form;
    MemoryInputFields fields(form);
    form.WriteDefaults(fields);
    SweepSettings s;
    s.use_compensator = s.use_low_up = s.use_zobel = true;
    auto curves = std::make_unique<CurveStore>();
    for (auto _ : state) {
        form.UpdateCompensatorValues();
        SweepCurves(form.Params(), s, *curves);
        benchmark::DoNotOptimize(curves->amplitude[0][500]);
    }
}
BENCHMARK(BM_SweepCurvesOneOff)->Unit(benchmark::kMicrosecond);

}  // namespace

// The headroom over time against brute force: the signal raised step by
// step, each run's rows checked against the limits, until one is crossed.
#include "core/transient/time_headroom.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/headroom/headroom_design.h"

namespace korvanel {
namespace {

// Appends the blocks in the order they arrive, so an index into a vector is the row number of the
// run. A null column leaves its vector empty.
struct Kept : TimeRowSink {
    std::array<std::vector<double>, kChainSignalCount> v;
    void Rows(const TimeBlock& b) override {
        for (std::size_t k = 0; k < kChainSignalCount; ++k) {
            if (b.column[k] != nullptr) v[k].insert(v[k].end(), b.column[k], b.column[k] + b.count);
        }
    }
};

// Starts from 0, so the empty vector of a signal without a column gives 0 and crosses no positive
// limit.
double PeakOf(const std::vector<double>& v) {
    double p = 0.0;
    for (double x : v) p = std::max(p, std::abs(x));
    return p;
}

// Whether the run at this level crosses a limit, read off its rows alone.
bool Crosses(const ChainModel& m, TimeInput in, double gain_db, const ParameterSet& p, const Limits& l,
             const SweepSettings& s) {
    // Replaces whatever level the input had, so the gain is in dB relative to a level of 1: 20 dB
    // gives 10, -80 dB gives 0.0001. The input is a copy, so the caller's stays as it was.
    in.level = std::pow(10.0, gain_db / 20.0);
    Kept r;
    RunTimeResponse(m, in, r);
    auto peak = [&r](ChainSignal c) { return PeakOf(r.v[static_cast<std::size_t>(c)]); };
    const std::vector<double>& i = r.v[static_cast<std::size_t>(ChainSignal::DriverI)];
    // The power is the mean of Re i^2 over the whole run, the rows after a burst's end included,
    // so it depends on the run's length as well as its level.
    double pvc = 0.0;
    for (double x : i) pvc += p.Re * x * x;
    pvc /= static_cast<double>(i.size());
    const double line = std::max(peak(ChainSignal::Vcomp), peak(ChainSignal::Vlowup));
    // Displacement is in metres and Xmax in millimetres, so a limit of 3 is compared as 0.003. The
    // comparisons are strict: a peak exactly on its limit does not cross it.
    return (l.IsSet(Limit::Xmax) && peak(ChainSignal::SpeakerX) > l[Limit::Xmax] / 1000.0) ||
           (l.IsSet(Limit::Vamp) && peak(ChainSignal::AmpV) > l[Limit::Vamp]) ||
           (l.IsSet(Limit::Iamp) && peak(ChainSignal::AmpI) > l[Limit::Iamp]) ||
           (l.IsSet(Limit::Pe) && pvc > l[Limit::Pe]) ||
           (l.IsSet(Limit::Vline) && (s.use_compensator || s.use_low_up) && line > l[Limit::Vline]);
}

TEST(TimeHeadroom, MaxGainIsWhereBruteForceFirstCrossesALimit) {
    struct Case {
        bool comp, low_up, zobel;
        TimeInput::Kind kind;
        Limits limits;
        Limit binding;
    };
    auto limits = [](double xmax, double vamp, double iamp, double pe, double vline) {
        Limits l;
        l[Limit::Xmax] = xmax;
        l[Limit::Vamp] = vamp;
        l[Limit::Iamp] = iamp;
        l[Limit::Pe] = pe;
        l[Limit::Vline] = vline;
        return l;
    };
    // A zero has to count as a limit that is not set; otherwise the run at -80 dB would already
    // cross it and the bisection would have no lower end.
    const Case cases[] = {
        {false, false, false, TimeInput::Kind::Step, limits(3, 0, 0, 0, 0), Limit::Xmax},
        {true, true, true, TimeInput::Kind::Burst, limits(20, 100, 3, 0, 0), Limit::Iamp},
        {true, true, false, TimeInput::Kind::Burst, limits(0, 0, 0, 0, 5), Limit::Vline},
        {false, true, true, TimeInput::Kind::Burst, limits(0, 0, 0, 2, 0), Limit::Pe},
    };
    for (const Case& c : cases) {
        testing::HeadroomDesign d;
        d.settings = SettingsForRange(1, c.comp, c.low_up, c.zobel);
        d.form.UpdateCompensatorValues();
        ChainFunctions f;
        std::string error;
        ASSERT_TRUE(BuildChainFunctions(d.P(), d.settings, f, error)) << error;
        const ChainModel m = BuildChainModel(f);
        // 2001 rows at 4000 per second span 0.5 s, while 8 cycles at 43 Hz take about 0.186 s, so
        // a burst ends inside the run and its decay is in the rows too.
        TimeInput in;
        in.kind = c.kind;
        in.rate = 4000.0;
        in.rows = 2001;
        in.freq = 43.0;
        in.cycles = 8;
        // The sink sees a single run, and the limits come in at Result; the bisection below runs
        // the chain again at every gain it tries.
        TimeHeadroomSink sink(d.P().Re, d.settings);
        RunTimeResponse(m, in, sink);
        const TimeHeadroom h = sink.Result(c.limits);
        ASSERT_TRUE(h.limited);
        EXPECT_EQ(h.max_gain_limit, c.binding) << Info(h.max_gain_limit).name;
        // Bisect the gain at which the rows first cross a limit.
        double lo = -80.0, hi = 80.0;
        // The bisection keeps lo below the crossing and hi above it. Halving 160 dB down to 1e-7
        // takes 31 steps, which leaves lo well within the 1e-6 allowed.
        ASSERT_FALSE(Crosses(m, in, lo, d.P(), c.limits, d.settings));
        ASSERT_TRUE(Crosses(m, in, hi, d.P(), c.limits, d.settings));
        while (hi - lo > 1e-7) {
            const double mid = 0.5 * (lo + hi);
            (Crosses(m, in, mid, d.P(), c.limits, d.settings) ? hi : lo) = mid;
        }
        EXPECT_NEAR(h.max_gain, lo, 1e-6) << Info(c.binding).name;
    }
}

TEST(TimeHeadroom, PeaksAndTheirTimes) {
    testing::HeadroomDesign d;
    d.settings = SettingsForRange(1, true, true, false);
    d.form.UpdateCompensatorValues();
    ChainFunctions f;
    std::string error;
    ASSERT_TRUE(BuildChainFunctions(d.P(), d.settings, f, error)) << error;
    TimeInput in;
    in.rate = 2000.0;
    in.rows = 1001;
    TimeHeadroomSink sink(d.P().Re, d.settings);
    Kept rows;
    // Hands the same blocks to both sinks, so the sink's peaks can be compared exactly with the
    // kept rows.
    struct Both : TimeRowSink {
        TimeRowSink *a, *b;
        void Rows(const TimeBlock& x) override { a->Rows(x), b->Rows(x); }
    } both;
    both.a = &sink;
    both.b = &rows;
    RunTimeResponse(BuildChainModel(f), in, both);
    Limits l;
    l[Limit::Xmax] = 5;
    const TimeHeadroom h = sink.Result(l);
    const std::vector<double>& x = rows.v[static_cast<std::size_t>(ChainSignal::SpeakerX)];
    // On a tie max_element gives the earliest row. Xmax is the one limit set here, so this row
    // divided by the rate must be the time that limits the gain.
    const std::size_t at = static_cast<std::size_t>(std::max_element(x.begin(), x.end(), [](double a, double b) {
                               return std::abs(a) < std::abs(b);
                           }) - x.begin());
    EXPECT_EQ(h.speaker_x.value, std::abs(x[at]));
    EXPECT_EQ(h.max_gain_t, static_cast<double>(at) / in.rate);
    EXPECT_EQ(h.line.value, PeakOf(rows.v[static_cast<std::size_t>(ChainSignal::Vlowup)]) >
                                    PeakOf(rows.v[static_cast<std::size_t>(ChainSignal::Vcomp)])
                                ? PeakOf(rows.v[static_cast<std::size_t>(ChainSignal::Vlowup)])
                                : PeakOf(rows.v[static_cast<std::size_t>(ChainSignal::Vcomp)]));
    // The level is that of the peak itself, not of an RMS value, over 20 micropascals: a peak of 2
    // Pa gives 100 dB.
    EXPECT_NEAR(h.peak_spl, 20.0 * std::log10(PeakOf(rows.v[static_cast<std::size_t>(ChainSignal::Pressure)]) / 2e-5), 1e-12);
}

}  // namespace
}  // namespace korvanel

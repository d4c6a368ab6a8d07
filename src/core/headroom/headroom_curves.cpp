#include "core/headroom/headroom_curves.h"

#include <cmath>
#include <limits>

#include "core/headroom/group_delay.h"
#include "core/model/frequency_grid.h"
#include "core/model/math_helpers.h"

namespace korvanel {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// One limit's ratio at point i, from the curves in their graph units
// (excursion in 0.1 mm, amplifier current x10):
//   Plain:   numerator / a[i]
//   FromDb:  numerator / 10^(a[i] / 20), for a stage's level in dB
//   Thermal: numerator b[i] / a[i]: sqrt(Pe / Pvc) with Pvc = (|AmpV| / |Zbox|)^2 Re / 2
//            is sqrt(2 Pe / Re) |Zbox| / |AmpV|
struct RatioTerm {
    enum Kind { Plain, FromDb, Thermal } kind;
    Limit limit;
    double numerator;
    const Samples* a;
    const Samples* b;
};

struct Terms {
    RatioTerm term[kLimitCount + 1];
    std::size_t count = 0;
};

// The terms of the limits that are set and apply with these switches, in
// the order of the limits' table.
Terms TermsFor(const CurveStore& c, const ParameterSet& p, const SweepSettings& s, const Limits& limits) {
    Terms t;
    auto add = [&t](RatioTerm::Kind kind, Limit l, double numerator, const Samples& a, const Samples* b = nullptr) {
        t.term[t.count++] = {kind, l, numerator, &a, b};
    };
    if (limits.IsSet(Limit::Xmax)) add(RatioTerm::Plain, Limit::Xmax, 10.0 * limits[Limit::Xmax], c.Amp(Curve::SpeakerX));
    if (limits.IsSet(Limit::Vamp)) add(RatioTerm::Plain, Limit::Vamp, limits[Limit::Vamp], c.Amp(Curve::AmpV));
    if (limits.IsSet(Limit::Iamp)) add(RatioTerm::Plain, Limit::Iamp, 10.0 * limits[Limit::Iamp], c.Amp(Curve::AmpI));
    if (limits.IsSet(Limit::Pe)) {
        add(RatioTerm::Thermal, Limit::Pe, std::sqrt(2.0 * limits[Limit::Pe] / p.Re), c.Amp(Curve::AmpV),
            &c.Amp(Curve::ZspkrInBox));
    }
    if (limits.IsSet(Limit::Vline)) {
        // The chain runs compensator, then Low-Up; the last stage switched in
        // drives the amplifier, whose input voltage is AmpV.
        if (s.use_compensator && s.use_low_up) {
            add(RatioTerm::FromDb, Limit::Vline, limits[Limit::Vline] / p.InputLevel, c.Amp(Curve::Comp));
        }
        if (s.use_compensator || s.use_low_up) add(RatioTerm::Plain, Limit::Vline, limits[Limit::Vline], c.Amp(Curve::AmpV));
    }
    return t;
}

template <RatioTerm::Kind kind>
inline double Ratio(const RatioTerm& t, std::size_t i) {
    const double a = (*t.a)[i];
    if constexpr (kind == RatioTerm::FromDb) return t.numerator / PowerOfTen(a / 20.0);
    if constexpr (kind == RatioTerm::Thermal) return t.numerator * (*t.b)[i] / a;
    return t.numerator / a;
}

inline double TermRatio(const RatioTerm& t, std::size_t i) {
    switch (t.kind) {
        case RatioTerm::FromDb: return Ratio<RatioTerm::FromDb>(t, i);
        case RatioTerm::Thermal: return Ratio<RatioTerm::Thermal>(t, i);
        case RatioTerm::Plain: break;
    }
    return Ratio<RatioTerm::Plain>(t, i);
}

// Keeps the smaller ratio; on a tie the limit considered first. A NaN ratio
// (a point the model cannot say anything about) never binds.
inline void Consider(double r, Limit l, double& k, std::uint8_t& binding) {
    const bool smaller = r < k;
    k = smaller ? r : k;
    binding = smaller ? static_cast<std::uint8_t>(l) : binding;
}

// The binding limit is kept as a double while the terms are applied, so the
// compiler runs the points side by side (a select of doubles, where one of
// bytes would keep it to one point at a time).
template <RatioTerm::Kind kind>
void Apply(const RatioTerm& t, Samples& k, Samples& binding) {
    const double id = static_cast<double>(t.limit);
    for (std::size_t i = 0; i < kSweepPoints; ++i) {
        const double r = Ratio<kind>(t, i);
        const bool smaller = r < k[i];
        k[i] = smaller ? r : k[i];
        binding[i] = smaller ? id : binding[i];
    }
}

}  // namespace

PointHeadroom HeadroomAt(const CurveStore& curves, const ParameterSet& p, const SweepSettings& s,
                         const Limits& limits, std::size_t i) {
    const Terms t = TermsFor(curves, p, s, limits);
    PointHeadroom h{kInf, kNoBindingLimit};
    for (std::size_t n = 0; n < t.count; ++n) Consider(TermRatio(t.term[n], i), t.term[n].limit, h.k, h.binding);
    return h;
}

void ComputeExtraCurves(const ParameterSet& p, const SweepSettings& s, const Limits& limits, CurveStore& curves) {
    FrequencyGrid grid;
    ComputeExtraCurves(p, s, limits, grid.For(s.freq_low, s.decade_count), curves);
}

void ComputeExtraCurves(const ParameterSet& p, const SweepSettings& s, const Limits& limits, const Samples& freq,
                        CurveStore& curves) {
    ExtraCurveArrays<kSweepPoints>& x = curves.extra;
    x.limits = limits;
    x.headroom = limits.AnySet();

    GroupDelayModel(p, s).Milliseconds(freq, x.Amp(ExtraCurve::GroupDelay));

    Samples& max_spl = x.Amp(ExtraCurve::MaxSpl);
    Samples& max_input = x.Amp(ExtraCurve::MaxInput);
    if (!x.headroom) {
        max_spl.fill(std::numeric_limits<double>::quiet_NaN());
        max_input.fill(std::numeric_limits<double>::quiet_NaN());
        x.binding.fill(kNoBindingLimit);
        return;
    }
    // Limit by limit over all points, in the order HeadroomAt takes them,
    // so both give the same limit on a tie.
    Samples& k = max_input;  // the ratios, until the levels replace them
    k.fill(kInf);
    const Terms t = TermsFor(curves, p, s, limits);
    Samples& binding = max_spl;  // the limits' indices, until the levels replace them
    binding.fill(static_cast<double>(kNoBindingLimit));
    for (std::size_t n = 0; n < t.count; ++n) {
        const RatioTerm& term = t.term[n];
        // One loop per kind, so each runs without a branch per point.
        switch (term.kind) {
            case RatioTerm::Plain: Apply<RatioTerm::Plain>(term, k, binding); break;
            case RatioTerm::FromDb: Apply<RatioTerm::FromDb>(term, k, binding); break;
            case RatioTerm::Thermal: Apply<RatioTerm::Thermal>(term, k, binding); break;
        }
    }
    for (std::size_t i = 0; i < kSweepPoints; ++i) x.binding[i] = static_cast<std::uint8_t>(binding[i]);

    const Samples& spl = curves.Amp(Curve::Spl);
    const double input_db = 20.0 * Log10(p.InputLevel);
    for (std::size_t i = 0; i < kSweepPoints; ++i) {
        const double k_db = 20.0 * Log10(k[i]);
        max_spl[i] = spl[i] + k_db;
        max_input[i] = input_db + k_db;
    }
}

}  // namespace korvanel

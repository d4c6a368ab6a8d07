/*
 * Converts between a driver's element values and its Thiele-Small parameters, in both directions.
 * Going out is plain arithmetic. Coming in, each value is checked for sign and the indispensable
 * ones for presence, then compliance and mass are solved, then Bl and Qes, and last Qms, because
 * each step uses what the one before it fixed. What a sheet gives beyond need is compared with the
 * derived value, and the driver is written only after the last check.
 */
#include "core/drivers/thiele_small.h"

#include <algorithm>
#include <numbers>

namespace korvanel {

namespace {

// The air compliance constant of the box and the fit (Vas = Cms Sd² / it).
constexpr double kAir = 7.14e-6;
// Over-determined sheets are accepted when they agree this closely: a sheet
// that gives one value more than needed must not silently lose it.
constexpr double kAgreement = 1e-9;

bool Given(double v) { return !std::isnan(v); }

// The tolerance is relative to the larger magnitude, so it suits small and large values alike: 100
// and 100.00000005 agree, their difference of 5e-8 being under 1e-7. NaN agrees with nothing, so
// callers ask Given first.
bool Agree(double a, double b) { return std::abs(a - b) <= kAgreement * std::max(std::abs(a), std::abs(b)); }

}  // namespace

// Expects Mms, Cms, Rms and Bl above zero, since it divides by each of them unchecked.
ThieleSmall ThieleSmallOf(const Driver& d) {
    ThieleSmall ts;
    const double w = 1 / std::sqrt(d.Mms * d.Cms);  // 2π fs
    ts.fs = w / (2 * std::numbers::pi);
    ts.Qms = w * d.Mms / d.Rms;
    ts.Qes = w * d.Mms * d.Re / (d.Bl * d.Bl);
    // Always lands below both: Qms 4 with Qes 0.5 gives 2 / 4.5 = 0.444.
    ts.Qts = ts.Qms * ts.Qes / (ts.Qms + ts.Qes);
    ts.Vas = d.Cms * d.Sd * d.Sd / kAir;
    ts.Re = d.Re;
    ts.Le = d.Le;
    ts.Sd = d.Sd;
    ts.Bl = d.Bl;
    return ts;
}

bool DriverFromDataSheet(const DataSheet& s, Driver& out, std::string& error) {
    struct Named {
        const char* name;
        double value;
    };
    // Le may be 0 (a coil without inductance is a valid model); Xmax and Pe 0 mean not known.
    for (const Named& v : {Named{"fs", s.fs}, Named{"Qms", s.Qms}, Named{"Qes", s.Qes}, Named{"Qts", s.Qts},
                           Named{"Vas", s.Vas}, Named{"Re", s.Re}, Named{"Sd", s.Sd}, Named{"Bl", s.Bl}}) {
        // A value not given passes here and is reported later if it is needed. isfinite stops
        // infinity, which the comparison alone would let through.
        if (Given(v.value) && !(std::isfinite(v.value) && v.value > 0)) {
            error = std::string(v.name) + " must be a positive number";
            return false;
        }
    }
    for (const Named& v : {Named{"Le", s.Le}, Named{"Xmax", s.Xmax}, Named{"Pe", s.Pe}}) {
        if (Given(v.value) && !(std::isfinite(v.value) && v.value >= 0)) {
            error = std::string(v.name) + " must be a number not below 0";
            return false;
        }
    }
    std::string missing;
    // No other value can stand in for these four, so they are gathered into one message, such as
    // "missing fs, Sd".
    for (const Named& v : {Named{"fs", s.fs}, Named{"Re", s.Re}, Named{"Le", s.Le}, Named{"Sd", s.Sd}}) {
        if (!Given(v.value)) missing += missing.empty() ? v.name : std::string(", ") + v.name;
    }
    if (!missing.empty()) {
        error = "missing " + missing;
        return false;
    }
    // Equality is refused too: the reciprocals subtracted further down would leave zero to divide
    // by.
    if (Given(s.Qts) && ((Given(s.Qms) && s.Qts >= s.Qms) || (Given(s.Qes) && s.Qts >= s.Qes))) {
        error = "Qts must be below both Qms and Qes";
        return false;
    }
    // With Qms 4 and Qes 0.5, 1/Qts is 2.25, so a Qts rounded to 0.44 (2.273) is refused.
    if (Given(s.Qts) && Given(s.Qms) && Given(s.Qes) && !Agree(1 / s.Qts, 1 / s.Qms + 1 / s.Qes)) {
        error = "Qts disagrees with Qms and Qes (1/Qts = 1/Qms + 1/Qes); give two of the three";
        return false;
    }
    const double w = 2 * std::numbers::pi * s.fs;
    double Qes = s.Qes;
    if (!Given(Qes) && Given(s.Qts) && Given(s.Qms)) Qes = 1 / (1 / s.Qts - 1 / s.Qms);
    // The moving mass: from Vas through the compliance, else from Bl and Qes.
    double Mms = 0;
    double Cms = 0;
    // Vas wins when Bl is given as well; Bl is then held against the result below.
    if (Given(s.Vas)) {
        Cms = s.Vas * kAir / (s.Sd * s.Sd);
        Mms = 1 / (w * w * Cms);
    } else if (Given(s.Bl) && Given(Qes)) {
        Mms = s.Bl * s.Bl * Qes / (w * s.Re);
        Cms = 1 / (w * w * Mms);
    } else {
        error = "missing Vas (or Bl with Qes, or Bl with Qts and Qms)";
        return false;
    }
    double Bl = s.Bl;
    if (Given(Qes)) {
        const double from_q = std::sqrt(w * Mms * s.Re / Qes);
        if (Given(Bl) && !Agree(Bl, from_q)) {
            error = "Bl disagrees with fs, Vas, Sd, Re and Qes; leave out one of Bl, Vas and Qes";
            return false;
        }
        if (!Given(Bl)) Bl = from_q;
    } else if (Given(Bl)) {
        Qes = w * Mms * s.Re / (Bl * Bl);
    } else {
        error = "missing Qes (or Qts with Qms, or Bl)";
        return false;
    }
    double Qms = s.Qms;
    if (!Given(Qms)) {
        if (!Given(s.Qts)) {
            error = "missing Qms (or Qts)";
            return false;
        }
        // A Qes worked out from Bl has not met Qts yet; unchecked, the next step could divide by
        // zero or give a negative Qms.
        if (s.Qts >= Qes) {
            error = "Qts must be below Qes";
            return false;
        }
        Qms = 1 / (1 / s.Qts - 1 / Qes);
    } else if (Given(s.Qts) && !Given(s.Qes) && !Agree(1 / s.Qts, 1 / Qms + 1 / Qes)) {
        error = "Qts disagrees with Qms and the Qes of Bl; leave out one of Qts, Qms and Bl";
        return false;
    }
    out.Sd = s.Sd;
    out.Bl = Bl;
    out.Re = s.Re;
    out.Le = s.Le;
    out.Cms = Cms;
    out.Mms = Mms;
    out.Rms = w * Mms / Qms;
    out.Xmax = Given(s.Xmax) ? s.Xmax : 0;
    out.Pe = Given(s.Pe) ? s.Pe : 0;
    return true;
}

}  // namespace korvanel

/*
 * Checks whether the headroom options can be served with the design's limits, selects the extra
 * curves to export and prints the headroom summary. HeadroomProblem needs the final limits and
 * comes before the curves are used; ExportedExtras and PrintHeadroom work on the computed curves.
 * The check and the printout derive the sweep range from the same options through SettingsOf, so a
 * band that passed the check lies inside the range that is summarised.
 */
#include "headroom_command.h"

#include "core/headroom/headroom_summary.h"
#include "core/optimize/optimize_request.h"
#include "core/text/significant_text.h"

namespace korvanel::cli {

namespace {

// Group delay is the one extra curve that does without a limit; a curve added to the enum counts
// as needing one until it is excepted here.
bool NeedsLimit(ExtraCurve c) { return c != ExtraCurve::GroupDelay; }

SweepSettings SettingsOf(const Options& opt) {
    return SettingsForRange(static_cast<std::size_t>(opt.range_index), opt.use_compensator, opt.use_low_up,
                            opt.use_zobel);
}

// An index of kLimitCount or above stands for no limit and must not reach Info.
std::string LimitName(std::uint8_t b) {
    return b < kLimitCount ? std::string(Info(static_cast<Limit>(b)).name) : std::string("none");
}

}  // namespace

std::string HeadroomProblem(const Options& opt, const Limits& limits) {
    // With a limit set, the band is the one thing left to check, and only for --headroom. A band
    // may touch the ends of the sweep: for a sweep of 10 to 1000 Hz, 10 to 1000 passes and 5 to
    // 1000 does not.
    if (limits.AnySet()) {
        if (!opt.headroom || !opt.optimize.band_given) return "";
        const SweepSettings s = SettingsOf(opt);
        if (opt.optimize.band_low < SweepLow(s) || opt.optimize.band_high > SweepHigh(s)) {
            return "--band must lie within the sweep range for --headroom";
        }
        return "";
    }
    const std::string why = " needs a limit: set one with --limit NAME=VALUE (" + LimitNameList() + ")";
    if (opt.headroom) return "--headroom" + why;
    // The first request found wanting is reported, exports before shown curves.
    for (const CurveExportRequest& e : opt.exports) {
        for (ExtraCurve c : e.extras) {
            if (NeedsLimit(c)) return "--export " + std::string(Info(c).name) + why;
        }
    }
    for (const ExtraCurveInfo& info : ExtraCurveInfos()) {
        if (opt.show_extras[static_cast<std::size_t>(info.id)] && NeedsLimit(info.id)) {
            return "--show " + std::string(info.name) + why;
        }
    }
    return "";
}

// Named extras are returned as they stand, without asking the store; an `all` request silently
// leaves out curves that are not available.
std::vector<ExtraCurve> ExportedExtras(const CurveExportRequest& request, const CurveStore& curves) {
    if (!request.all) return request.extras;
    std::vector<ExtraCurve> extras;
    for (const ExtraCurveInfo& info : ExtraCurveInfos()) {
        if (curves.extra.Available(info.id)) extras.push_back(info.id);
    }
    return extras;
}

void PrintHeadroom(const Options& opt, const CurveStore& curves, const Samples& freq, double input_level,
                   std::ostream& out) {
    const SweepSettings s = SettingsOf(opt);
    const double low = opt.optimize.band_given ? opt.optimize.band_low : SweepLow(s);
    const double high = opt.optimize.band_given ? opt.optimize.band_high : SweepHigh(s);
    const HeadroomSummary h = SummarizeHeadroom(curves, freq, low, high, input_level);
    const auto line = [&out](const char* name, const std::string& value, const char* unit) {
        out << name << '\t' << value << '\t' << unit << '\n';
    };
    const auto number = [](double v) { return FormatSignificant(v, 9); };
    if (!h.any) {
        // Nothing limits anywhere in the band (Vline alone with no network
        // in): every level is unbounded and no frequency is the first.
        for (const char* name : {"max_spl_min", "max_spl_min_f", "max_spl_min_limit", "max_spl_max", "sweep_input",
                                 "sweep_limit", "sweep_limit_f", "sweep_spl_max"}) {
            // The unit and placeholder follow from the name's ending. "sweep_limit_f" ends in
            // "_f", so it is a frequency and prints Nan in Hz, while "sweep_limit" prints none
            // with an empty unit. The names keep the order of the lines below, so readers of the
            // output find the same rows either way.
            const std::string n(name);
            const bool limit = n.ends_with("_limit");
            const bool hz = n.ends_with("_f");
            line(name, limit ? "none" : hz ? "Nan" : "+Inf", limit ? "" : hz ? "Hz" : n == "sweep_input" ? "V" : "dB");
        }
        return;
    }
    line("max_spl_min", number(h.max_spl_min), "dB");
    line("max_spl_min_f", number(h.max_spl_min_f), "Hz");
    line("max_spl_min_limit", LimitName(h.max_spl_min_limit), "");
    line("max_spl_max", number(h.max_spl_max), "dB");
    line("sweep_input", number(h.sweep_input), "V");
    line("sweep_limit", LimitName(h.sweep_limit), "");
    line("sweep_limit_f", number(h.sweep_limit_f), "Hz");
    line("sweep_spl_max", number(h.sweep_spl_max), "dB");
}

}  // namespace korvanel::cli

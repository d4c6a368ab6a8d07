/*
 * Turns the parsed options into one ToleranceRequest and runs it. The curves that exports and
 * pictures need are gathered without repeats, the samples are run if a yield or a curve asks for
 * them, and the sensitivities are ranked from the same request. Yield and sensitivities go to the
 * stream as tab-separated lines, while each export's spread is staged in the output batch.
 */
#include "complaint.h"
#include "tolerance_command.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "core/optimize/optimize_request.h"
#include "core/text/significant_text.h"
#include "core/variation/variation_export.h"

namespace korvanel::cli {

namespace {

void AddOnce(std::vector<Curve>& v, Curve c) {
    if (std::find(v.begin(), v.end(), c) == v.end()) v.push_back(c);
}

void AddOnce(std::vector<ExtraCurve>& v, ExtraCurve c) {
    if (std::find(v.begin(), v.end(), c) == v.end()) v.push_back(c);
}

// The extras of an export: all= takes those that hold values with these limits.
std::vector<ExtraCurve> ExtrasOf(const CurveExportRequest& e, const Limits& limits) {
    if (!e.all) return e.extras;
    std::vector<ExtraCurve> extras;
    for (const ExtraCurveInfo& info : ExtraCurveInfos()) {
        // Group delay needs no limit, so without any limit set it is the one extra that all= can
        // still give.
        if (info.id == ExtraCurve::GroupDelay || limits.AnySet()) extras.push_back(info.id);
    }
    return extras;
}

}  // namespace

int RunToleranceCommand(const Options& opt, const ParameterSet& design, const Limits& limits, std::ostream& out,
                        OutputBatch& outputs, ToleranceResult& result) {
    const ToleranceOptions& t = opt.tolerance;
    ToleranceRequest r;
    r.design = design;
    r.settings = SettingsForRange(static_cast<std::size_t>(opt.range_index), opt.use_compensator, opt.use_low_up,
                                  opt.use_zobel);
    r.table = t.table;
    r.distribution = t.distribution;
    r.samples = t.samples;
    r.seed = t.seed;
    r.limits = limits;
    // The spread of what is exported and of what the pictures show.
    for (const CurveExportRequest& e : opt.exports) {
        for (Curve c : e.curves) AddOnce(r.curves, c);
        // The same ExtrasOf call picks the columns when the file is written below, so what is
        // written has been sampled here.
        for (ExtraCurve c : ExtrasOf(e, limits)) AddOnce(r.extras, c);
    }
    if (!opt.png_path.empty() || !opt.svg_path.empty()) {
        for (std::size_t k = 0; k < kCurveCount; ++k) {
            if (opt.show[k]) AddOnce(r.curves, static_cast<Curve>(k));
        }
        for (const ExtraCurveInfo& info : ExtraCurveInfos()) {
            if (opt.show_extras[static_cast<std::size_t>(info.id)]) AddOnce(r.extras, info.id);
        }
    }
    r.yield_db = t.yield ? t.yield_db : 0.0;
    // The yield's own band wins, then --band, then the whole sweep. SweepLow and SweepHigh read
    // r.settings, so the settings must be filled in before this.
    r.band_low = t.yield_band_given ? t.yield_low : opt.optimize.band_given ? opt.optimize.band_low : SweepLow(r.settings);
    r.band_high =
        t.yield_band_given ? t.yield_high : opt.optimize.band_given ? opt.optimize.band_high : SweepHigh(r.settings);

    TaskRunner runner(t.threads);
    const auto line = [&out](const std::string& name, const std::string& value, const char* unit) {
        out << name << '\t' << value << '\t' << unit << '\n';
    };
    const auto number = [](double v) { return FormatSignificant(v, 9); };
    // With --sensitivity alone nothing is sampled and `result` stays as the caller passed it.
    if (t.yield || !r.curves.empty() || !r.extras.empty()) {
        RunTolerance(r, runner, result);
        if (t.yield) {
            line("yield", number(result.yield.yield), "");
            line("yield_low", number(result.yield.low), "");
            line("yield_high", number(result.yield.high), "");
        }
        for (const CurveExportRequest& e : opt.exports) {
            FileError err;
            if (!outputs.Add(e.path, SpreadCsv(result, e.curves, ExtrasOf(e, limits)), err)) {
                Complain(std::cerr, err.UserText());
                // Yield lines are already printed by now, but the sensitivities are not reached.
                return 1;
            }
        }
    }
    if (t.sensitivity) {
        // The ranking works from the request and not from `result`, so it runs without the samples
        // too.
        for (const Sensitivity& s : RankSensitivities(r, runner)) {
            const std::string name(Info(s.value).name);
            out << name << '\t' << number(s.db_per_percent) << "\tdB/%\t" << number(s.freq) << "\tHz\n";
        }
    }
    return 0;
}

}  // namespace korvanel::cli

#include "tolerance_command.h"

#include <iostream>
#include <string>

#include "core/files/safe_save.h"
#include "core/optimize/optimize_request.h"
#include "core/text/number_text.h"
#include "core/text/significant_text.h"

namespace korvanel::cli {

namespace {

void AppendRow(std::string& text, double f, const CurveSpread& s, std::size_t k) {
    text += FormatCsv(f);
    for (const Samples* col : {&s.nominal, &s.p5, &s.p50, &s.p95, &s.min, &s.max}) {
        text += ',';
        text += FormatCsv((*col)[k]);
    }
}

// One row per point: the frequency, then the amplitude's and the phase's
// nominal, percentiles and extremes; a curve per block when several are named.
std::string SpreadCsv(const ToleranceResult& result, std::size_t first, std::size_t count) {
    std::string text;
    for (std::size_t c = first; c < first + count; ++c) {
        const CurveSpreads& s = result.spreads[c];
        if (count > 1) {
            text += "# ";
            text += CurveName(s.curve);
            text += '\n';
        }
        text += "f_Hz,nominal,p5,p50,p95,min,max,phase_nominal,phase_p5,phase_p50,phase_p95,phase_min,phase_max\n";
        for (std::size_t k = 0; k < kSweepPoints; ++k) {
            AppendRow(text, result.freq[k], s.amplitude, k);
            text += ',';
            std::string phase;
            AppendRow(phase, 0, s.phase, k);
            text += phase.substr(phase.find(',') + 1);
            text += '\n';
        }
    }
    return text;
}

}  // namespace

int RunToleranceCommand(const Options& opt, const ParameterSet& design, std::ostream& out) {
    const ToleranceOptions& t = opt.tolerance;
    ToleranceRequest r;
    r.design = design;
    r.settings = SettingsForRange(static_cast<std::size_t>(opt.range_index), opt.use_compensator, opt.use_low_up,
                                  opt.use_zobel);
    r.table = t.table;
    r.distribution = t.distribution;
    r.samples = t.samples;
    r.seed = t.seed;
    for (const CurveExportRequest& e : opt.exports) r.curves.insert(r.curves.end(), e.curves.begin(), e.curves.end());
    r.yield_db = t.yield ? t.yield_db : 0.0;
    r.band_low = t.yield_band_given ? t.yield_low : opt.optimize.band_given ? opt.optimize.band_low : SweepLow(r.settings);
    r.band_high =
        t.yield_band_given ? t.yield_high : opt.optimize.band_given ? opt.optimize.band_high : SweepHigh(r.settings);

    TaskRunner runner(t.threads);
    const auto line = [&out](const std::string& name, const std::string& value, const char* unit) {
        out << name << '\t' << value << '\t' << unit << '\n';
    };
    const auto number = [](double v) { return FormatSignificant(v, 9); };
    if (t.yield || !r.curves.empty()) {
        ToleranceResult result;
        RunTolerance(r, runner, result);
        if (t.yield) {
            line("yield", number(result.yield.yield), "");
            line("yield_low", number(result.yield.low), "");
            line("yield_high", number(result.yield.high), "");
        }
        std::size_t first = 0;
        for (const CurveExportRequest& e : opt.exports) {
            FileError err;
            if (!SaveFileSafely(e.path, SpreadCsv(result, first, e.curves.size()), err)) {
                std::cerr << "korvanel-cli: " << err.UserText() << '\n';
                return 1;
            }
            first += e.curves.size();
        }
    }
    if (t.sensitivity) {
        for (const Sensitivity& s : RankSensitivities(r, runner)) {
            const std::string name(Info(s.value).name);
            out << name << '\t' << number(s.db_per_percent) << "\tdB/%\t" << number(s.freq) << "\tHz\n";
        }
    }
    return 0;
}

}  // namespace korvanel::cli

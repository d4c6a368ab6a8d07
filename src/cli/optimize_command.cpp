/*
 * Reads --optimize and the options that tune it, checks them as a whole, and runs the optimisation
 * on the design in the form. Each option is parsed by itself into OptimizeOptions, in whatever
 * order it comes, so checks that involve several options wait for CheckOptimizeOptions. That check
 * and RunOptimize both build their request with RequestOf, which gives them the same defaults for
 * band and components. The result goes back into the design as text typed into its fields, and the
 * report goes to the stream the caller passes.
 */
#include "optimize_command.h"

#include <cmath>
#include <string_view>

#include "band_text.h"
#include "core/measure/measurement_file.h"
#include "core/optimize/optimize_report.h"
#include "core/text/number_text.h"
#include "core/text/significant_text.h"

namespace korvanel::cli {

namespace {

// Empty parts are kept: "a,,b" gives "a", "" and "b", and an empty string gives one empty part.
// The result therefore has at least one element, and callers see a stray comma as a part they must
// reject.
std::vector<std::string> SplitAt(const std::string& s, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = s.find(separator, start);
        parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

// "fc=HZ,qt=Q" with an optional ",level=DB", in any order, or else a file's path.
bool ParseTarget(const std::string& value, OptimizeOptions& options, std::string& error) {
    if (value.empty()) {
        error = "--optimize needs a target: fc=HZ,qt=Q or a response file";
        return false;
    }
    // Only a value that begins with one of the three keys, in lower case, is read as a list;
    // everything else is a path, whose file is not opened until RunOptimize. A file whose own name
    // begins with "fc=" has to be given with a folder in front, such as "./fc=1.frd".
    if (value.rfind("fc=", 0) != 0 && value.rfind("qt=", 0) != 0 && value.rfind("level=", 0) != 0) {
        options.target_path = value;
        options.target.from_file = true;
        return true;
    }
    double fc = 0, q = 0, level = 0;
    bool has_fc = false, has_q = false, has_level = false, held = false, ok = true;
    // A key that was already read fails its own test and falls to the last branch, so
    // "fc=40,qt=0.7,fc=50" is refused at its third part. Once `ok` is false it stays false,
    // because the later assignments start from it.
    for (const std::string& part : SplitAt(value, ',')) {
        const std::string_view p(part);
        if (p.substr(0, 3) == "fc=" && !has_fc) {
            has_fc = ok = ok && ParsePositiveNumber(p.substr(3), fc);
        } else if (p.substr(0, 3) == "qt=" && !has_q) {
            has_q = ok = ok && ParsePositiveNumber(p.substr(3), q);
        } else if (p.substr(0, 6) == "level=" && !has_level) {
            has_level = true;
            // "hold" leaves `level` at 0 and sets only `held`. A bad level returns at once with
            // its own message, while the other mistakes share the syntax message below. Infinite
            // values and NaN are refused here.
            held = p.substr(6) == "hold";
            if (!held && (!ParseNumberToken(p.substr(6), true, level) || !std::isfinite(level))) {
                error = "--optimize: level= takes a number in dB, got '" + std::string(p.substr(6)) +
                        "', or hold for the design's present level";
                return false;
            }
        } else {
            ok = false;
        }
    }
    if (!ok || !has_fc || !has_q) {
        error = "--optimize expects fc=HZ,qt=Q[,level=DB] with positive numbers (DB a number, or hold), or a "
                "response file, got '" + value + "'";
        return false;
    }
    // The two level flags are never both set: "level=3" gives level_fixed with 3, "level=hold"
    // gives level_held, and no level= leaves both false, so the level is fitted to the band. A
    // path from an earlier --optimize may remain in target_path, but from_file decides which is
    // used.
    options.target.from_file = false;
    options.target.fc = fc;
    options.target.q = q;
    options.target.level_fixed = has_level && !held;
    options.target.level_held = held;
    options.target.level = level;
    return true;
}

// The list is cleared first, so a second --free replaces the earlier one instead of adding to it.
bool ParseFree(const std::string& value, OptimizeOptions& options, std::string& error) {
    options.free.clear();
    for (const std::string& name : SplitAt(value, ',')) {
        InputField f{};
        if (!FindInputField(name, f)) {
            error = "unknown field name '" + name + "' in --free";
            return false;
        }
        options.free.push_back(f);
    }
    options.free_given = true;
    return true;
}

// The numbers go to locals first, so a value that cannot be read leaves the options as they were.
// The text is kept as typed beside the numbers.
bool ParseBand(const std::string& value, OptimizeOptions& options, std::string& error) {
    double low = 0, high = 0;
    if (!ParseBandText(value, low, high)) {
        error = "--band expects LOW-HIGH in Hz, got '" + value + "'";
        return false;
    }
    options.band_given = true;
    options.band_low = low;
    options.band_high = high;
    options.band_text = value;
    return true;
}

// "R=LOW:HIGH,C=LOW:HIGH", either part or both, each once; the other keeps its default.
bool ParseBounds(const std::string& value, OptimizeOptions& options, std::string& error) {
    const std::string syntax = "--bounds expects R=LOW:HIGH,C=LOW:HIGH (Ohm, F), got '" + value + "'";
    bool seen_r = false, seen_c = false;
    for (const std::string& part : SplitAt(value, ',')) {
        const std::size_t colon = part.find(':');
        // A part of two characters or fewer gets the kind '\0', which ends the test below before
        // part[1] is looked at.
        const char kind = part.size() > 2 ? part[0] : '\0';
        // Any letter other than C lands on seen_r, which does no harm because the kind test
        // refuses such a part before `seen` is set.
        bool& seen = kind == 'C' ? seen_c : seen_r;
        if ((kind != 'R' && kind != 'C') || part[1] != '=' || colon == std::string::npos || seen) {
            error = syntax;
            return false;
        }
        seen = true;
        // These refer straight into options.bounds, so a kind that is not named keeps what it had,
        // be it the default or the value of an earlier --bounds.
        double& low = kind == 'C' ? options.bounds.c_low : options.bounds.r_low;
        double& high = kind == 'C' ? options.bounds.c_high : options.bounds.r_high;
        // For "R=100:1e6" the colon is at 5, so the low text is the 3 characters from 2, "100",
        // and the high text is "1e6". The test above has fixed the first two characters as a
        // letter and '=', so the colon is at 2 or later and colon - 2 cannot wrap.
        const std::string problem = ReadBoundRange(kind, std::string_view(part).substr(2, colon - 2),
                                                   std::string_view(part).substr(colon + 1), low, high);
        if (!problem.empty()) {
            error = "--bounds: " + problem;
            return false;
        }
    }
    options.bounds_given = true;
    return true;
}

// Options not given are filled in from the sweep settings: the whole sweep range as the band, and
// the components of the networks switched in as the free ones. The settings must therefore be the
// final ones, after a parameter file has had its say on the switches.
OptimizeRequest RequestOf(const OptimizeOptions& options, const SweepSettings& settings, const ParameterSet& design,
                          const Limits& limits = {}) {
    OptimizeRequest r;
    r.limits = limits;
    r.design = design;
    r.settings = settings;
    r.target = options.target;
    r.band_low = options.band_given ? options.band_low : SweepLow(settings);
    r.band_high = options.band_given ? options.band_high : SweepHigh(settings);
    r.free = options.free_given ? options.free : NetworkComponents(settings);
    r.series = options.series;
    r.bounds = options.bounds;
    return r;
}

}  // namespace

// The names here must match the branches of ParseOptimizeOption; one added only here would end
// there as an unknown option.
bool IsOptimizeOption(const std::string& arg) {
    return arg == "--optimize" || arg == "--free" || arg == "--series" || arg == "--band" || arg == "--bounds";
}

bool ParseOptimizeOption(const std::string& arg, const std::string& value, OptimizeOptions& options,
                         std::string& error) {
    if (arg == "--optimize") {
        options.active = true;
        return ParseTarget(value, options, error);
    }
    // Marks that some option besides --optimize itself was given, which lets CheckOptimizeOptions
    // refuse it when there is nothing to tune.
    options.tuned = true;
    if (arg == "--free") return ParseFree(value, options, error);
    if (arg == "--band") return ParseBand(value, options, error);
    if (arg == "--bounds") return ParseBounds(value, options, error);
    if (arg == "--series") {
        options.series_given = true;
        if (!FindSeries(value, options.series)) {
            error = "unknown series '" + value + "' (one of exact, E12, E24, E48, E96)";
            return false;
        }
        return true;
    }
    error = "unknown option '" + arg + "'";
    return false;
}

// `band_wanted` says that another option uses the band, so --band may then stand without
// --optimize.
bool CheckOptimizeOptions(const OptimizeOptions& options, const SweepSettings& settings, std::string& error,
                          bool band_wanted) {
    // Tested apart from the others because --bounds needs --optimize even when the band is wanted
    // elsewhere.
    if (!options.active && options.bounds_given) {
        error = "--bounds needs --optimize";
        return false;
    }
    if (!options.active) {
        const bool stray = band_wanted ? options.free_given || options.series_given : options.tuned;
        if (stray) {
            error = band_wanted ? "--free and --series need --optimize"
                                : "--free, --series and --band need --optimize (--band also goes with --headroom, "
                                  "--yield and --sensitivity)";
        }
        return !stray;
    }
    // The bounds are checked against the series, which may come later on the command line than
    // --bounds, so this cannot be done while parsing.
    if (const std::string problem = BoundsProblem(options.bounds, options.series); !problem.empty()) {
        error = "--bounds: " + problem;
        return false;
    }
    // The target's own checks wait for its file; the usage checks run on a stand-in.
    OptimizeRequest r = RequestOf(options, settings, ParameterSet{});
    r.target = OptimizeTarget{};
    // The design in this request is an empty ParameterSet, not the user's, so the target and every
    // free component get the plain value 1. What is left to judge is what the options say: the
    // band, the free components, the series and the bounds.
    r.target.fc = r.target.q = 1.0;
    for (InputField f : r.free) r.design.Input(f) = 1.0;
    const std::string problem = OptimizeProblem(r);
    if (!problem.empty()) error = "--optimize: " + problem;
    return problem.empty();
}

// The defaults named in this text are typed by hand; a change to the defaults in the options must
// be repeated here.
const char* OptimizeUsageText() {
    return "  --optimize TARGET find the values of the networks switched in (--compensator,\n"
           "                    --lowup) that bring the Spl closest to TARGET: fc=HZ,qt=Q (a\n"
           "                    closed-box high-pass of order 2) or a response file (.frd, dB),\n"
           "                    up to a constant level fitted to the band; with ,level=DB\n"
           "                    the high-pass is taken DB dB up, the level fixed; with\n"
           "                    ,level=hold at the design's present level (level equals\n"
           "                    start_level). The report gives that level (level,\n"
           "                    start_level), with a --limit the target's level at the first\n"
           "                    limit (max_level, start_max_level), in dB, and last a line\n"
           "                    at_bound NAME low|high for each value a bound holds\n"
           "  --free NAME,...   the components it may change (default: every component of\n"
           "                    the networks switched in)\n"
           "  --series S        round the values to the series S: exact, E12, E24 (default),\n"
           "                    E48, E96\n"
           "  --band LOW-HIGH   the band in Hz compared with the target, and the band of\n"
           "                    --headroom, --yield and --sensitivity (default: the sweep\n"
           "                    range). A band whose LOW is not below its HIGH, or that holds\n"
           "                    no sweep point of the range, is a usage error\n"
           "  --bounds R=LOW:HIGH,C=LOW:HIGH\n"
           "                    the range every resistor (Ohm) and capacitor (F) it changes\n"
           "                    stays in, series values included (default R=100:1e6,\n"
           "                    C=1e-9:1e-5; either part alone keeps the other's default)\n";
}

// Every failure returns before the first field is written, so a refused optimisation leaves the
// field texts as they were.
bool RunOptimize(const OptimizeOptions& options, const SweepSettings& settings, const Limits& limits,
                 ParameterForm& form, InputFieldsView& fields, std::ostream& report, std::string& error) {
    // The options are const, so the curve read from a target file goes into a copy, and RequestOf
    // takes the target from there.
    OptimizeOptions resolved = options;
    if (options.target.from_file) {
        // The kind is told from the path alone, so an impedance file is refused before it is read.
        if (MeasurementKindOf(options.target_path) != MeasurementKind::Response) {
            error = options.target_path + ": the target takes a response file (.frd), not an impedance";
            return false;
        }
        Measurement m;
        FileError err;
        if (!ReadMeasurementFile(options.target_path, m, err)) {
            error = err.UserText();
            return false;
        }
        resolved.target.freq = std::move(m.freq);
        resolved.target.level_db = std::move(m.value);
    }
    // Comes before form.Params() is read for the request, the same order main.cpp keeps before its
    // sweeps.
    form.UpdateCompensatorValues();
    OptimizeResult result;
    if (!OptimizeNetworks(RequestOf(resolved, settings, form.Params(), limits), result, error)) return false;
    // The values come in the model's units and are converted to the unit the field shows. They are
    // typed as text, as --set does, with nine significant digits, so what the design then holds is
    // the value read back from that text.
    for (const auto& [f, v] : result.rounded) {
        fields.WriteText(f, FormatSignificant(Info(f).conversion.ToShown(v), 9));
    }
    // One line for each entry, with name, value and unit parted by tabs. The caller in main.cpp
    // collects them in a string and prints them only after its later checks have passed.
    for (const OptimizeReportLine& l : OptimizeReport(result)) {
        report << l.name << '\t' << l.value << '\t' << l.unit << '\n';
    }
    return true;
}

}  // namespace korvanel::cli

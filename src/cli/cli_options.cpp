/*
 * Turns the command line into an Options value and builds the help text. ParseOptions walks the
 * arguments once, recognising each by Is or by an option group's own test, and stores what it
 * reads straight into the result; ParseShow, ParseExport and ParseScale change their target only
 * on success. Rules that join several options wait for CheckCombinations after the loop, since
 * options may come in any order. The first failure ends the parse with one message in error, and
 * the result may then be partly filled.
 */
#include "cli_options.h"

#include <charconv>
#include <limits>

#include "band_check.h"
#include "option_value.h"
#include "core/graph/measurement_traces.h"

namespace korvanel::cli {

namespace {

// Matches the bare option or the option followed by an equals sign. Comparing one character more
// than the option's length keeps longer names apart: for --set, "--set=Sd=200" matches over its
// first six characters, while "--settle" differs at the sixth.
bool Is(const std::string& arg, const std::string& opt) {
    return arg == opt || (arg.size() > opt.size() && arg.compare(0, opt.size() + 1, opt + "=") == 0);
}

// Empty parts are kept: "a,,b" gives three parts, a trailing comma adds an empty last one, and an
// empty text gives one empty part. ParseScale relies on this when it counts its values.
std::vector<std::string> SplitCommas(const std::string& s) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = s.find(',', start);
        parts.push_back(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

// Only for error messages: what is accepted is decided by FindCurve, FindExtraCurve and the
// separate test for "all". A new curve has to be added here by hand, and in UsageText.
constexpr const char* kCurveNames =
    "Zspkr, ZspkrInBox, Zzobel, ZzobelSpkrBox, LowUp, Comp, All, ConeVelocity, SpeakerX, Spl, AmpV, AmpI, "
    "MaxSpl, MaxInput, GroupDelay, or all";

// A repeated --show adds its curves to those named before, as --export and
// --measurement add theirs: dropping the earlier ones would lose curves asked for.
bool ParseShow(const std::string& value, ShownCurves& show, ShownExtras& extras, std::string& error) {
    // The names are gathered in copies and handed back only after the last one is known, so an
    // unknown name in the middle of the list leaves both sets as they were.
    ShownCurves chosen = show;
    ShownExtras chosen_extras = extras;
    for (const std::string& name : SplitCommas(value)) {
        // "all" fills the ordinary curves but none of the extras, and the rest of the list is
        // still read: "all,MaxSpl" shows every ordinary curve plus MaxSpl.
        if (name == "all") {
            chosen.fill(true);
            continue;
        }
        Curve c{};
        ExtraCurve x{};
        // The ordinary curves are tried before the extras. The enumerator itself is the index into
        // the set, so its value must stay below the set's size.
        if (FindCurve(name, c)) {
            chosen[static_cast<std::size_t>(c)] = true;
        } else if (FindExtraCurve(name, x)) {
            chosen_extras[static_cast<std::size_t>(x)] = true;
        } else {
            error = "unknown curve name '" + name + "' in --show (" + kCurveNames + ")";
            return false;
        }
    }
    show = chosen;
    extras = chosen_extras;
    return true;
}

// "CURVE=FILE", checked whole here so that a bad one stops the run before
// any file is written.
bool ParseExport(const std::string& value, std::vector<CurveExportRequest>& exports, std::string& error) {
    // Only the first equals sign splits, so the file name may hold more of them: "Spl=a=b.frd"
    // gives the curve Spl and the file "a=b.frd".
    const auto eq = value.find('=');
    if (eq == std::string::npos) {
        error = "--export expects CURVE=FILE, got '" + value + "'";
        return false;
    }
    const std::string name = value.substr(0, eq);
    CurveExportRequest request;
    request.path = value.substr(eq + 1);
    Curve c{};
    ExtraCurve x{};
    if (name == "all") {
        // Counting up to kCurveCount relies on the Curve enumerators being numbered from 0 without
        // gaps.
        for (std::size_t k = 0; k < kCurveCount; ++k) request.curves.push_back(static_cast<Curve>(k));
        request.all = true;
    } else if (FindCurve(name, c)) {
        request.curves.push_back(c);
    } else if (FindExtraCurve(name, x)) {
        request.extras.push_back(x);
    } else {
        error = "unknown curve name '" + name + "' in --export (" + kCurveNames + ")";
        return false;
    }
    if (!ExportFormatOf(request.path, request.format)) {
        error = "--export " + name + "=" + request.path + ": the file name must end in .frd, .zma or .csv";
        return false;
    }
    const std::string problem = ExportProblem(request.format, request.curves, request.extras);
    if (!problem.empty()) {
        error = "--export " + name + "=" + request.path + ": " + problem;
        return false;
    }
    // Nothing is added until every check has passed, so a refused request leaves the list
    // unchanged. The request is moved from and must not be used afterwards.
    exports.push_back(std::move(request));
    return true;
}

bool ParseScale(const std::string& value, ScalePositions& scale, std::string& error) {
    const std::vector<std::string> parts = SplitCommas(value);
    ScalePositions positions{};
    // A wrong count starts ok as false, so the loop never runs and positions[i] cannot go past the
    // array: with six values nothing is converted. The first bad value stops the loop the same
    // way.
    bool ok = parts.size() == positions.size();
    for (std::size_t i = 0; ok && i < parts.size(); ++i) {
        int v = 0;
        const char* first = parts[i].data();
        const char* last = first + parts[i].size();
        // from_chars skips no blanks and takes no plus sign, so " 3" and "+3" fail, as does an
        // empty part. The end test refuses text left over, as in "3x". Reading into an int first
        // lets 40000 be refused by the range test instead of wrapping in the narrower type.
        const auto res = std::from_chars(first, last, v);
        ok = res.ec == std::errc() && res.ptr == last && v >= std::numeric_limits<std::int16_t>::min() &&
             v <= std::numeric_limits<std::int16_t>::max();
        if (ok) positions[i] = static_cast<std::int16_t>(v);
    }
    if (!ok) {
        error = "--scale expects five whole numbers from -32768 to 32767 separated by commas, got '" + value + "'";
        return false;
    }
    scale = positions;
    return true;
}

// The combinations that cannot run, once every option is known.
bool CheckCombinations(const Options& out, bool fit_tuned, bool fit_keep_given, std::string& error) {
    // fit_tuned tells that a tuning option was typed at all, even ahead of the option that picks
    // the fit, which is why this test waits for the end of the parse.
    if (out.fit.mode == FitMode::None && fit_tuned) {
        error = "--fit-keep and --fit-band need --fit-impedance or --fit-box";
        return false;
    }
    if (!CheckSecondMeasurement(out.fit, fit_keep_given, error)) return false;
    // The box fit keeps the whole driver from the fields: a --fit-keep there
    // would be silently ignored.
    if (out.fit.mode == FitMode::Box && fit_keep_given) {
        error = "--fit-keep goes with --fit-impedance only; --fit-box keeps the driver the fields hold";
        return false;
    }
    // A fit's report and the CSV would be mixed on standard output; a CSV that goes to a named
    // file may stand beside a fit. The same holds for the headroom and optimisation tests below.
    if (out.fit.mode != FitMode::None && out.csv_path == "-") {
        error = "a fit reports on standard output, so --csv - cannot be used with it";
        return false;
    }
    if (out.headroom && out.csv_path == "-") {
        error = "--headroom reports on standard output, so --csv - cannot be used with it";
        return false;
    }
    if (out.optimize.active && out.csv_path == "-") {
        error = "--optimize reports on standard output, so --csv - cannot be used with it";
        return false;
    }
    if (const std::string problem = TimeOptionsProblem(out.time, out.csv_path == "-"); !problem.empty()) {
        error = problem;
        return false;
    }
    if (!CheckStepOptions(out, error)) return false;
    if (out.step_active && out.tolerance.active) {
        error = "--step and --tolerance each give --export files a meaning of their own: use one of them";
        return false;
    }
    if (!CheckToleranceOptions(out, error)) return false;
    // With a parameter file named, the right side is not evaluated, so a true result then says
    // nothing yet about the bands or the optimisation.
    return !out.param_path.empty() || CheckSwitchedOptions(out, error);
}

}  // namespace

// Both checks work on one SweepSettings built from the options' range and switches, so these must
// be final before the call. The bands come first: a reversed --band is reported before anything
// CheckOptimizeOptions finds. The last argument tells that check whether another option takes
// --band.
bool CheckSwitchedOptions(const Options& opt, std::string& error) {
    const SweepSettings settings = SettingsForRange(static_cast<std::size_t>(opt.range_index), opt.use_compensator,
                                                    opt.use_low_up, opt.use_zobel);
    return CheckBandOptions(opt, settings, error) &&
           CheckOptimizeOptions(opt.optimize, settings, error, BandWantedBesidesOptimize(opt));
}

// The arguments are read left to right into out, and fields that no option names are left alone,
// so out should start from its defaults. A repeated option that holds one value, such as --csv,
// keeps the last; --set, --export and --measurement add to their lists. --help and --version only
// set a flag, so an error later in the line still makes the parse fail.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
    bool fit_tuned = false;  // --fit-keep or --fit-band given
    bool fit_keep_given = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Without an equals sign find gives npos and name is the whole argument, so the option
        // groups below can be asked in the same way for both spellings.
        const std::string name = a.substr(0, a.find('='));
        std::string value;
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--version") {
            out.version = true;
        } else if (Is(a, "--set")) {
            if (!TakeValue(args, i, "--set", value, error)) return false;
            // The first equals sign ends the field name; the text after it is kept as typed, even
            // when empty, and is not judged here. "Re=5.6" gives the field Re and the text "5.6".
            const auto eq = value.find('=');
            if (eq == std::string::npos) {
                error = "--set expects NAME=TEXT, got '" + value + "'";
                return false;
            }
            InputField f{};
            if (!FindInputField(value.substr(0, eq), f)) {
                error = "unknown field name '" + value.substr(0, eq) + "'";
                return false;
            }
            out.sets.emplace_back(f, value.substr(eq + 1));
        } else if (Is(a, "--step")) {
            if (!TakeValue(args, i, "--step", value, error)) return false;
            if (!ParseStepOption(value, out.step, error)) return false;
            out.step_active = true;
        } else if (IsToleranceOption(a)) {
            if (!TakeToleranceOption(args, i, out.tolerance, error)) return false;
        } else if (Is(a, "--limit")) {
            if (!TakeValue(args, i, "--limit", value, error)) return false;
            if (!ParseLimitOption(value, out.limits, error)) return false;
        } else if (Is(a, "--param") || Is(a, "--write-param") || Is(a, "--reference")) {
            // Three options share this branch: opt, cut at the equals sign, names the right one in
            // messages and picks the target below.
            const std::string opt = a.substr(0, a.find('='));
            if (!TakeValue(args, i, opt, value, error)) return false;
            // An empty name must be caught here, because an empty path is how the options say that
            // no file was given: "--param=" would otherwise pass for no --param at all.
            if (value.empty()) {
                error = opt + " needs a file name";
                return false;
            }
            std::string& path = opt == "--param" ? out.param_path : opt == "--reference" ? out.reference_path
                                                                                           : out.write_param_path;
            path = value;
        } else if (Is(a, "--range")) {
            if (!TakeValue(args, i, "--range", value, error)) return false;
            // FindRange gives a negative number for an unknown caption. Only a valid index may
            // reach range_index, which CheckBandOptions uses directly on kRanges.
            const int r = FindRange(value);
            if (r < 0) {
                error = "unknown range '" + value + "' (one of 1-100, 1-1000, 10-100, 10-1000, 10-10000, 100-1000, 100-10000, 1000-10000)";
                return false;
            }
            out.range_index = r;
            out.switches_given.range = true;
        } else if (IsSwitchFlag(a)) {
            SetSwitchFlag(a, out);
        } else if (a == "--headroom") {
            out.headroom = true;
        } else if (Is(a, "--csv")) {
            if (!TakeValue(args, i, "--csv", value, error)) return false;
            if (value.empty()) {
                error = "--csv needs a file name";
                return false;
            }
            out.csv_path = value;
        } else if (Is(a, "--export")) {
            if (!TakeValue(args, i, "--export", value, error)) return false;
            if (!ParseExport(value, out.exports, error)) return false;
        } else if (a == "--derived") {
            out.derived = true;
        } else if (Is(a, "--png") || Is(a, "--svg")) {
            // Both names are five characters long, so this drops "=FILE" when it is there. An
            // option of another length could not join this branch as it stands.
            const std::string opt = a.substr(0, 5);
            if (!TakeValue(args, i, opt, value, error)) return false;
            if (value.empty()) {
                error = opt + " needs a file name";
                return false;
            }
            (opt == "--png" ? out.png_path : out.svg_path) = value;
        } else if (Is(a, "--show")) {
            if (!TakeValue(args, i, "--show", value, error)) return false;
            if (!ParseShow(value, out.show, out.show_extras, error)) return false;
        } else if (a == "--white") {
            out.white = true;
        } else if (a == "--legend") {
            out.legend = true;
        } else if (Is(a, "--scale")) {
            if (!TakeValue(args, i, "--scale", value, error)) return false;
            if (!ParseScale(value, out.scale, error)) return false;
        } else if (Is(a, "--measurement")) {
            if (!TakeValue(args, i, "--measurement", value, error)) return false;
            if (value.empty()) {
                error = "--measurement needs a file name";
                return false;
            }
            // Tested before adding, so the list never grows past kMaxMeasurements; the help text
            // spells the number out and has to follow a change.
            if (out.measurement_paths.size() == kMaxMeasurements) {
                error = "--measurement may be given at most " + std::to_string(kMaxMeasurements) + " times";
                return false;
            }
            out.measurement_paths.push_back(value);
        } else if (IsFitOption(name) && Is(a, name)) {
            if (!TakeValue(args, i, name, value, error)) return false;
            if (!ParseFitOption(name, value, out.fit, error)) return false;
            // Or-ing keeps the flags once set, so later options cannot clear them. --fit-band sets
            // only the first, as CheckCombinations refuses a box fit for --fit-keep but not for a
            // band.
            fit_tuned = fit_tuned || name == "--fit-keep" || name == "--fit-band";
            fit_keep_given = fit_keep_given || name == "--fit-keep";
        } else if (IsDriverFlag(a)) {
            SetDriverFlag(a, out.drivers);
        } else if (IsDriverOption(name) && Is(a, name)) {
            if (!TakeValue(args, i, name, value, error)) return false;
            if (!ParseDriverOption(name, value, out.drivers, error)) return false;
        } else if (IsTimeOption(name)) {
            if (!TakeTimeOption(args, i, out.time, error)) return false;
        } else if (IsNetlistOption(name)) {
            if (!TakeNetlistOption(args, i, out.netlist, error)) return false;
        } else if (IsOptimizeOption(name) && Is(a, name)) {
            if (!TakeValue(args, i, name, value, error)) return false;
            if (!ParseOptimizeOption(name, value, out.optimize, error)) return false;
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    // Reached only when every argument was accepted. The driver options are checked first, and the
    // first failure skips the other checks, so its message is not overwritten.
    return CheckDriverOptions(out.drivers, error) && CheckCombinations(out, fit_tuned, fit_keep_given, error);
}

// The help is one text pieced together in the order it is printed, with each option group
// supplying its own part. The pieces are joined with nothing between them, so each must end with a
// line break. A + needs a std::string on one side, which is why some literals are wrapped. Numbers
// and names in the literals, such as the 1001 points, the curve names and the scale defaults, are
// plain text and do not follow a change of the constants.
std::string UsageText() {
    return std::string("Usage: korvanel-cli [OPTION]...\n"
           "Computes a Korvanel bass design headless: the default design, or the one of a\n"
           "parameter file, changed by --set.\n"
           "\n"
           "  --param FILE      start from the parameter file FILE (.param), opened after\n"
           "                    the defaults and before any --set, with its limits, range\n"
           "                    and switches when it holds them\n"
           "  --set NAME=TEXT   type TEXT into the input field NAME, in its display unit,\n"
           "                    after the defaults and --param (repeatable, applied in order).\n"
           "                    NAME is one of\n"
           "                    Sd Bl Re Le Cms Mms Rms Vbx Rbx Rco1 Rco2 Cco1 Rgy1 Rgy2 Cgy\n"
           "                    Rlu1 Rlu2 Rlu3 Clu1 Rzo1 Lzo1 Czo1 Rzo2 Czo2 InputLevel\n") +
           LimitUsageText() + StepUsageText() + DriverUsageText() + ToleranceUsageText() + SwitchUsageText() +
           std::string(
           "  --csv FILE        write the 1001-point sweep as CSV (- for standard output)\n"
           "  --export CURVE=FILE\n"
           "                    write the curve CURVE (a name as in --show) in physical units\n"
           "                    for other tools, in the format of FILE's extension: .frd, .zma\n"
           "                    (an impedance curve only) or .csv; all=FILE.csv writes every\n"
           "                    curve, with MaxSpl, MaxInput and GroupDelay where they can be\n"
           "                    computed (repeatable). MaxSpl (dB, and the limit that binds\n"
           "                    in a .csv), MaxInput (dBV) and GroupDelay (ms) have no phase\n"
           "                    (0 in a .frd); MaxSpl and MaxInput need a --limit\n"
           "  --write-param FILE\n"
           "                    save the resulting parameter set, its range and switches,\n"
           "                    and the limits when one is set, as the parameter file FILE\n"
           ) + NetlistUsageText() + std::string(
           ) + TimeUsageText() + std::string(
           "  --derived         print the read-only fields: name, text, unit (tab-separated)\n"
           "  --headroom        print, tab-separated (name, value, unit), over the band\n"
           "                    (--band LOW-HIGH, default the sweep range): max_spl_min (dB),\n"
           "                    max_spl_min_f (Hz), max_spl_min_limit, max_spl_max (dB): the\n"
           "                    lowest and highest Max SPL; sweep_input (V): the highest\n"
           "                    input amplitude that reaches no limit in the band, with\n"
           "                    sweep_limit and sweep_limit_f where it is reached first, and\n"
           "                    sweep_spl_max (dB): the highest Spl over the band at that\n"
           "                    input. Needs a limit (--limit or the --param file's)\n"
           "  --png FILE        draw the graph (1000 x 700 pixels) of the sweep into a PNG file\n"
           "  --svg FILE        the same as an SVG file\n"
           "  --show LIST       curves to draw, comma-separated: Zspkr ZspkrInBox Zzobel\n"
           "                    ZzobelSpkrBox LowUp Comp All ConeVelocity SpeakerX Spl AmpV AmpI,\n"
           "                    or all (default: none, the grid alone); and the extra curves\n"
           "                    MaxSpl (in the colour of the limit that binds), MaxInput and\n"
           "                    GroupDelay, drawn over them (all leaves them out); repeatable,\n"
           "                    each adds its curves to those before\n"
           "  --reference FILE  draw the design of the parameter file FILE (defaults, then\n"
           "                    the file with its limits; not changed by --set or --limit)\n"
           "                    under the curves of --png and --svg, in the same range and\n"
           "                    switches, in dimmed colours\n"
           "  --measurement FILE\n"
           "                    draw the measurement FILE (.zma impedance in ohms, else a\n"
           "                    response in dB, as .frd) over the curves of --png and --svg,\n"
           "                    2 pixels wide in its own colour (repeatable, at most 4)\n"
           "  --white           draw on a white background instead of black\n"
           "  --legend          draw the legend over the graph of --png and --svg, as the\n"
           "                    graph window does: the design's name and range, then each\n"
           "                    drawn curve, extra curve, reference and measurement with its\n"
           "                    unit, in its colour, in the plot's corner the curves cross least\n"
           "  --scale P1,P2,P3,P4,P5\n"
           "                    positions of the graph's scale controls, in the order of\n"
           "                    LogGraph.settings: amplitude per division (0-5), amplitude offset,\n"
           "                    number of divisions, phase per division (0-3), phase offset\n"
           "                    (default 2,0,10,3,4)\n") +
           FitUsageText() +
           "                    The fit runs after --param and --set and before every output,\n"
           "                    which shows the fitted design; its report goes to standard\n"
           "                    output (name, value, unit, tab-separated) before --derived\n"
           +
           OptimizeUsageText() +
           "                    The optimisation runs after --param, --set and a fit and types\n"
           "                    its rounded values into the fields before every output; its\n"
           "                    report goes to standard output (name, value, unit) after the\n"
           "                    fit's\n"
           "  --help            show this help\n"
           "  --version         show the program's version and the sweep kernel it runs here:\n"
           "                    the fastest on this processor, timed at the first sweep, or\n"
           "                    the one KORVANEL_SWEEP_KERNEL (portable, avx2, avx512) forces\n"
           "\n"
           "Exit status: 0 on success, 1 when a file cannot be read or written, 2 on a usage\n"
           "error. When --param, --reference, --measurement, a fit, --optimize or the sound\n"
           "file of --time fails, nothing is written. A run's output files change together\n"
           "or not at all: every target is checked before the work starts, each file is\n"
           "written whole to a temporary file beside it, and only when all are written do\n"
           "they take their places (--save-driver first); a run that fails leaves every\n"
           "file as it was. Only a regular file is ever replaced.\n"
           "Names and text from files and arguments are shown with control characters\n"
           "escaped (\\x1b, \\n, \\t) and bytes that are not UTF-8 as U+FFFD.\n";
}

}  // namespace korvanel::cli

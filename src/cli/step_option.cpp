/*
 * Turns the text of --step into a checked StepRequest, and later tests it against the other
 * options of the run. The text is cut at its first equals sign into a name and a range, and the
 * range at its colons. The name is resolved first, because whether it is a field or a limit
 * decides which ends are allowed. The finished request is then judged as a whole by
 * StepRequestProblem, and the caller's request is written only when everything has passed.
 * CheckStepOptions needs the outputs already parsed, so it belongs after the last option.
 */
#include "step_option.h"

#include <charconv>
#include <cmath>

#include "cli_options.h"
#include "core/text/number_text.h"

namespace korvanel::cli {

namespace {

// Keeps empty parts, so n colons give n + 1 parts: "1:5:" becomes "1", "5" and "", and an empty
// string gives one empty part. The caller can therefore tell a trailing colon from a missing
// field.
std::vector<std::string> SplitColons(const std::string& s) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t colon = s.find(':', start);
        parts.push_back(s.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos) return parts;
        start = colon + 1;
    }
}

// The finite test keeps an infinity or a NaN out of the range, since no steps can be spaced
// towards one.
bool ParseEnd(const std::string& text, double& out) {
    return ParseNumberToken(text, true, out) && std::isfinite(out);
}

std::string Fail(const std::string& value, const std::string& why) {
    std::string text = "--step ";
    text += value;
    text += ": ";
    text += why;
    return text;
}

}  // namespace

bool ParseStepOption(const std::string& value, StepRequest& out, std::string& error) {
    const std::size_t eq = value.find('=');
    if (eq == std::string::npos) {
        error = "--step expects NAME=FROM:TO:N or NAME=FROM:TO:N:log, got '" + value + "'";
        return false;
    }
    // Filled locally and copied to `out` at the end, so a usage error leaves the caller's request
    // as it was.
    StepRequest r;
    const std::string name = value.substr(0, eq);
    if (!FindStepTarget(name, r.target)) {
        error = Fail(value, "unknown name '" + name + "' (a field as --set names it, or one of " + LimitNameList() + ")");
        return false;
    }
    const std::vector<std::string> parts = SplitColons(value.substr(eq + 1));
    // A fourth part must be exactly "log". "20:80:4" has three parts and is linear, "20:80:4:log"
    // has four, and "20:80:4:" is refused because its fourth part is empty.
    if (parts.size() < 3 || parts.size() > 4 || (parts.size() == 4 && parts[3] != "log")) {
        error = Fail(value, "expected FROM:TO:N or FROM:TO:N:log");
        return false;
    }
    if (!ParseEnd(parts[0], r.from) || !ParseEnd(parts[1], r.to)) {
        error = Fail(value, "FROM and TO must be numbers");
        return false;
    }
    const char* first = parts[2].data();
    const char* last = first + parts[2].size();
    // from_chars stops at the first character it cannot use, so "5x" leaves res.ptr short of
    // `last` and does not count as 5. A failed count becomes 0, outside the 2 to 50 steps of the
    // help text, and goes on to StepRequestProblem instead of getting a message here.
    const auto res = std::from_chars(first, last, r.count);
    if (res.ec != std::errc() || res.ptr != last || parts[2].empty()) r.count = 0;
    r.log = parts.size() == 4;
    // Relies on FindStepTarget having filled r.target above. An end of exactly 0 passes this test,
    // and fields may be negative.
    if (r.target.is_limit && (r.from < 0 || r.to < 0)) {
        error = Fail(value, "a limit is not below 0 (0: not set)");
        return false;
    }
    // Comes last because it judges the ends, the count and the spacing together, so all of them
    // must be set by now.
    if (const std::string problem = StepRequestProblem(r); !problem.empty()) {
        error = Fail(value, problem);
        return false;
    }
    out = r;
    return true;
}

bool CheckStepOptions(const Options& opt, std::string& error) {
    if (!opt.step_active) return true;
    // --csv, --headroom and --write-param keep to the design itself: a step
    // with none of its own outputs would be dropped in silence.
    if (opt.exports.empty() && opt.png_path.empty() && opt.svg_path.empty()) {
        error = "--step gives nothing without an output: add --export CURVE=FILE.csv, --png or --svg";
        return false;
    }
    // One export of another format is enough to refuse the run, even when the others are .csv
    // files.
    for (const CurveExportRequest& e : opt.exports) {
        if (e.format == ExportFormat::Csv) continue;
        error = "--export " + e.path + ": with --step the curves are written one column per step, to a .csv file only";
        return false;
    }
    return true;
}

std::string StepUsageText() {
    return "  --step NAME=FROM:TO:N[:log]\n"
           "                    step one value from FROM to TO in N steps (2 to 50), evenly\n"
           "                    or, with :log, evenly in log(value) (both ends above 0): a\n"
           "                    field as --set names it (InputLevel too) or a limit as\n"
           "                    --limit names it, in the same unit. --export CURVE=FILE.csv\n"
           "                    then writes f_Hz and one amplitude column per step, headed\n"
           "                    NAME=VALUE_UNIT (CURVE:NAME=VALUE_UNIT with several curves);\n"
           "                    --png and --svg draw every step of the shown curves under\n"
           "                    the design's, from dim (FROM) to full (TO). --csv, --headroom\n"
           "                    and --write-param keep to the design itself. Needs one of\n"
           "                    --export, --png or --svg\n";
}

}  // namespace korvanel::cli

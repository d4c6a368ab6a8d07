/*
 * Reads the tolerance options from the command line into ToleranceOptions and checks them against
 * the rest. The caller asks IsToleranceOption first, then TakeToleranceOption for each match, and
 * CheckToleranceOptions once after the last argument, because a combination can be judged only
 * when every option is known. Two flags carry the state between these steps: `active` says a
 * --tolerance was seen, `tuned` that an option was seen which makes no sense without one.
 */
#include "tolerance_option.h"

#include <charconv>
#include <cmath>

#include "band_text.h"
#include "option_value.h"
#include "cli_options.h"
#include "core/text/number_text.h"

namespace korvanel::cli {

namespace {

bool StartsOption(const std::string& arg, const std::string& opt) {
    // The '=' is compared along with the name, so \"--samples=5\" matches --samples but
    // \"--samplesize\" does not.
    return arg == opt || (arg.size() > opt.size() && arg.compare(0, opt.size() + 1, opt + "=") == 0);
}

bool WholeNumber(const std::string& text, std::uint64_t& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    const auto res = std::from_chars(first, last, out);
    // from_chars skips no spaces and takes no sign here, and it reports a number beyond 64 bits as
    // an error. The end must be reached as well: \"12x\" stops at the x and \"1e3\" at the e, so
    // both are refused.
    return !text.empty() && res.ec == std::errc() && res.ptr == last;
}

// "CLASS=PCT,NAME=PCT,..."
bool ParseTable(const std::string& value, ToleranceTable& table, std::string& error) {
    // For \"R=2,Cms=15\" the first comma is at 3, giving the part \"R=2\", and start moves to 4.
    // No comma follows, so \"Cms=15\" is the last part and the loop returns. Parts before a bad
    // one have already been entered in the table.
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = value.find(',', start);
        const std::string part = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const std::size_t eq = part.find('=');
        double pct = 0;
        const std::string name = part.substr(0, eq);
        const std::string number = eq == std::string::npos ? "" : part.substr(eq + 1);
        // An empty part, as after a trailing comma, has no '=' and is refused here. The range test
        // is written as a negation so that a NaN, which fails both comparisons, is refused too.
        if (eq == std::string::npos || !ParseNumberToken(number, true, pct) || !(pct >= 0 && pct <= 100)) {
            error = "--tolerance expects CLASS=PERCENT or NAME=PERCENT (0 to 100) separated by commas, got '";
            error += part;
            error += "'";
            return false;
        }
        ToleranceClass c{};
        InputField f{};
        // Class names are tried before value names. The number given to driver-spreads has to pass
        // the check above but is not used, and InputLevel is refused like an unknown name although
        // it is an input field.
        if (FindToleranceClass(name, c)) {
            table.SetClass(c, pct);
        } else if (name == "driver-spreads") {
            table.UseDriverSpreads();
        } else if (FindInputField(name, f) && f != InputField::InputLevel) {
            table.SetValue(f, pct);
        } else {
            error = "--tolerance: unknown class or value '";
            error += name;
            error += "' (classes R, C, driver, box, or a value's name such as Cms)";
            return false;
        }
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

bool ParseYield(const std::string& value, ToleranceOptions& out, std::string& error) {
    // \"3@50-200\" splits into a window of 3 dB and the band text \"50-200\". Without an '@' the
    // whole value is the window.
    const std::size_t at = value.find('@');
    const std::string db = value.substr(0, at);
    // Infinity would pass the test for above 0, so finiteness is asked for separately.
    bool ok = ParseNumberToken(db, true, out.yield_db) && std::isfinite(out.yield_db) && out.yield_db > 0;
    if (ok && at != std::string::npos) {
        // A reversed band reads here and is refused, with the other bands, once the range is known.
        ok = ParseBandText(value.substr(at + 1), out.yield_low, out.yield_high) && out.yield_low > 0;
        out.yield_band_given = true;
    }
    if (!ok) {
        error = "--yield expects DB[@LOW-HIGH], a positive window in dB and a band in Hz, got '";
        error += value;
        error += "'";
    }
    out.yield = ok;
    out.yield_text = value;
    return ok;
}

}  // namespace

bool IsToleranceOption(const std::string& arg) {
    for (const char* o : {"--tolerance", "--distribution", "--samples", "--seed", "--yield", "--sensitivity",
                          "--threads"}) {
        if (StartsOption(arg, o)) return true;
    }
    return false;
}

bool TakeToleranceOption(const std::vector<std::string>& args, std::size_t& i, ToleranceOptions& out,
                         std::string& error) {
    const std::string& a = args[i];
    std::string value;
    std::uint64_t n = 0;
    // The one option here without a value, so it is handled before TakeValue could take the next
    // argument for it.
    if (a == "--sensitivity") {
        out.sensitivity = true;
        out.tuned = true;
        return true;
    }
    if (StartsOption(a, "--sensitivity")) {
        error = "--sensitivity takes no value";
        return false;
    }
    // Cuts \"--seed=7\" to \"--seed\"; with no '=' find gives npos and the whole argument is the
    // name.
    const std::string opt = a.substr(0, a.find('='));
    if (!TakeValue(args, i, opt, value, error)) return false;
    if (opt == "--tolerance") {
        out.active = true;
        return ParseTable(value, out.table, error);
    }
    // --threads also serves the steps of --step, so it does not demand a --tolerance. --tolerance
    // itself has returned above.
    out.tuned = out.tuned || opt != "--threads";
    if (opt == "--distribution") {
        if (value == "uniform") {
            out.distribution = ToleranceDistribution::Uniform;
        } else if (value == "gauss") {
            out.distribution = ToleranceDistribution::Gauss;
        } else {
            error = "--distribution expects uniform or gauss, got '" + value + "'";
            return false;
        }
        return true;
    }
    if (opt == "--samples") {
        // The upper limit is spelled out again in the message and in the usage text, so a change
        // of kMaxToleranceSamples needs both changed.
        if (!WholeNumber(value, n) || n < 1 || n > kMaxToleranceSamples) {
            error = "--samples expects a whole number from 1 to 100000, got '" + value + "'";
            return false;
        }
        out.samples = static_cast<std::size_t>(n);
        return true;
    }
    if (opt == "--seed") {
        // Every 64-bit value is a valid seed, 0 included, so WholeNumber's own overflow check is
        // the only range check.
        if (!WholeNumber(value, n)) {
            error = "--seed expects a whole number from 0 to 18446744073709551615, got '" + value + "'";
            return false;
        }
        out.seed = n;
        return true;
    }
    if (opt == "--threads") {
        // A typed 0 is refused; in the options, 0 is the default that stands for every core.
        if (!WholeNumber(value, n) || n < 1 || n > 256) {
            error = "--threads expects a whole number from 1 to 256, got '" + value + "'";
            return false;
        }
        out.threads = static_cast<std::size_t>(n);
        return true;
    }
    // What is left is --yield. This holds because the caller passes only arguments that
    // IsToleranceOption accepts, so a new option needs its own branch above.
    return ParseYield(value, out, error);
}

bool CheckToleranceOptions(const Options& opt, std::string& error) {
    const ToleranceOptions& t = opt.tolerance;
    if (!t.active) {
        // Without --tolerance the run is fine unless one of the dependent options was typed, and
        // `error` is written only in that case.
        if (t.tuned) error = "--distribution, --samples, --seed, --yield and --sensitivity need --tolerance";
        return !t.tuned;
    }
    // A run that shows nothing would pass for one that found nothing.
    if (!t.yield && !t.sensitivity && opt.exports.empty() && opt.png_path.empty() && opt.svg_path.empty()) {
        error = "--tolerance gives nothing without an output: add --export CURVE=FILE.csv, --yield, "
                "--sensitivity, --png or --svg";
        return false;
    }
    // A tolerance run that only exports or draws prints no result lines, so it may still send
    // --csv to standard output.
    if ((t.yield || t.sensitivity) && opt.csv_path == "-") {
        error = "--yield and --sensitivity report on standard output, so --csv - cannot be used with them";
        return false;
    }
    for (const CurveExportRequest& e : opt.exports) {
        if (e.format != ExportFormat::Csv) {
            error = "--export " + e.path + ": with --tolerance, an export is a table of the spread, a .csv file";
            return false;
        }
    }
    return true;
}

std::string ToleranceUsageText() {
    // The defaults named here repeat the initial values in ToleranceOptions, such as 1000 samples
    // and the uniform distribution, and must change with them.
    return "  --tolerance CLASS=PCT,...\n"
           "                    tolerances in per cent (0 to 100) by class: R (default 1),\n"
           "                    C (capacitors and Lzo1, default 5), driver (0), box (0), or\n"
           "                    by a value's name (Cms=15); driver-spreads=0 sets Cms and\n"
           "                    Rms 15, Re, Bl and Mms 5. With it, --export CURVE=FILE.csv\n"
           "                    writes the spread over the samples per point (the extra\n"
           "                    curves too), and --png and --svg shade each shown curve's\n"
           "                    5-95 % band with its min and max. Needs one of --export,\n"
           "                    --yield, --sensitivity, --png or --svg\n"
           "  --distribution uniform|gauss\n"
           "                    within +-tolerance (default), or sigma = tolerance / 3\n"
           "  --samples N       sampled designs, 1 to 100000 (default 1000)\n"
           "  --seed S          the random streams' seed (default fixed: a run repeats)\n"
           "  --yield DB[@LOW-HIGH]\n"
           "                    print the share of samples whose Spl stays within +-DB of\n"
           "                    the nominal over the band (default: --band, or the sweep);\n"
           "                    a band reversed or without a sweep point is a usage error\n"
           "  --sensitivity     print each toleranced value's largest Spl change for +1 %\n"
           "                    over the yield's band (default: --band, or the sweep)\n"
           "  --threads N       worker threads, for the samples and for the steps of --step\n"
           "                    (default: every CPU the process may run on, as taskset or a\n"
           "                    container allows); results do not vary\n";
}

}  // namespace korvanel::cli

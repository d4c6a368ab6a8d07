/*
 * Reads the options of the time response into a TimeOptions and checks that they make sense
 * together. The caller asks IsTimeOption about a bare name, then lets TakeTimeOption consume the
 * argument and, if it is separate, its value. Each option is judged on its own at that point,
 * because the options may come in any order. TimeOptionsProblem judges the combination, so it has
 * to wait until the last one has been taken. The marks for options given let it tell a typed value
 * from a default.
 */
#include "time_option.h"

#include "option_value.h"
#include "core/text/number_text.h"

namespace korvanel::cli {

namespace {

// An option added here also needs a branch in TakeTimeOption, or it is taken for one with a file
// name. One without a value belongs in IsFlag too.
const char* const kNames[] = {"--time", "--rate", "--duration", "--level", "--export-time", "--time-headroom",
                              "--png-time", "--svg-time", "--show-time", "--poles"};

bool IsFlag(const std::string& name) { return name == "--time-headroom" || name == "--poles"; }

// Tests only that the text is a number. The request as a whole is put to TimeRequestProblem later.
bool Number(const std::string& opt, const std::string& value, double& out, std::string& error) {
    if (!ParseNumberToken(value, true, out)) {
        error = opt + " needs a number, got '" + value + "'";
        return false;
    }
    return true;
}

// Builds the list apart and assigns it at the end, so an unknown name leaves the earlier choice in
// place and a second --show-time replaces the first instead of adding to it. Order and repeated
// names are kept as typed.
bool ParseShowTime(const std::string& value, std::vector<ChainSignal>& out, std::string& error) {
    std::vector<ChainSignal> chosen;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = value.find(',', start);
        // Empty names are not skipped: "Vin,AmpV" gives two names, while "Vin," gives "Vin" and an
        // empty one, which is looked up like the rest.
        const std::string name = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        ChainSignal s{};
        if (!FindChainSignal(name, s)) {
            // The names are written out by hand here and in the help text, so a new signal has to
            // be added to both.
            error = "unknown signal name '" + name +
                    "' in --show-time (Vin, Vcomp, Vlowup, AmpV, AmpI, ConeVelocity, SpeakerX, Pressure)";
            return false;
        }
        chosen.push_back(s);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    out = chosen;
    return true;
}

}  // namespace

// Compares whole names, so the caller must cut off a "=value" first: "--rate" matches and
// "--rate=96000" does not.
bool IsTimeOption(const std::string& name) {
    for (const char* n : kNames) {
        if (name == n) return true;
    }
    return false;
}

bool TakeTimeOption(const std::vector<std::string>& args, std::size_t& i, TimeOptions& out, std::string& error) {
    const std::string& a = args[i];
    // "--rate=96000" gives "--rate". Without an equals sign find returns npos and substr keeps the
    // whole argument.
    const std::string opt = a.substr(0, a.find('='));
    if (IsFlag(opt)) {
        // The argument differs from its name only when an equals sign follows, so "--poles=1" and
        // "--poles=" are both refused.
        if (a != opt) {
            error = opt + " takes no value";
            return false;
        }
        (opt == "--poles" ? out.poles : out.headroom) = true;
        return true;
    }
    std::string value;
    // Moves `i` onto a separate value, so the caller's loop must go on from the changed index.
    // Only the first equals sign divides, so a path may contain more of them.
    if (!TakeValue(args, i, opt, value, error)) return false;
    if (opt == "--time") {
        out.active = true;
        return ParseTimeSignal(value, out.request, error);
    }
    if (opt == "--rate") {
        // The number alone cannot show whether it was typed, as a user may give the default
        // itself. The mark lets a rate be refused with a sound file or without --time.
        out.rate_given = true;
        return Number(opt, value, out.request.rate, error);
    }
    if (opt == "--duration") {
        out.duration_given = true;
        return Number(opt, value, out.request.duration, error);
    }
    if (opt == "--level") return Number(opt, value, out.request.level_db, error);
    if (opt == "--show-time") {
        out.show_given = true;
        return ParseShowTime(value, out.show, error);
    }
    // "--png-time=" gets this far with an empty value. An empty path means "not given" elsewhere,
    // so the picture would be dropped without a word.
    if (value.empty()) {
        error = opt + " needs a file name";
        return false;
    }
    (opt == "--export-time" ? out.export_path : opt == "--png-time" ? out.png_path : out.svg_path) = value;
    return true;
}

// Returns the first problem found, or an empty string when there is none. The order matters:
// without --time the request is not examined, so --poles alone passes at once.
std::string TimeOptionsProblem(const TimeOptions& t, bool csv_to_stdout) {
    if (!t.active) {
        if (t.NeedsRows() || t.show_given || t.rate_given || t.duration_given) {
            return "--export-time, --time-headroom, --png-time, --svg-time, --show-time, --rate and --duration "
                   "need --time";
        }
        return "";
    }
    // The signal itself is judged before its outputs, so a bad request is reported ahead of a
    // missing file option.
    if (const std::string p = TimeRequestProblem(t.request); !p.empty()) return p;
    // Tests the mark and not the list, because the list has a default and says nothing about what
    // was typed.
    if (t.show_given && t.png_path.empty() && t.svg_path.empty()) {
        return "--show-time chooses the signals of --png-time and --svg-time: give one of them";
    }
    if (t.request.kind == TimeInput::Kind::Samples && (t.rate_given || t.duration_given)) {
        return "--rate and --duration go with step and burst: a sound file has its own rate and length";
    }
    // --poles counts as an output here although it needs no rows, so --time with --poles alone is
    // accepted.
    if (!t.NeedsRows() && !t.poles) {
        return "--time needs an output: --export-time, --time-headroom, --png-time, --svg-time or --poles";
    }
    // Both reports are printed as tab-separated lines, which would end up in the middle of the
    // table that --csv - sends to the same stream.
    if ((t.headroom || t.poles) && csv_to_stdout) {
        return "--time-headroom and --poles report on standard output, so --csv - cannot be used with them";
    }
    return "";
}

// The defaults, the longest duration and the column names are plain text here, so a change to any
// of them in the code must be repeated by hand.
std::string TimeUsageText() {
    return "  --time SIGNAL     the design's exact response over time to SIGNAL: step (0 to\n"
           "                    InputLevel at t = 0), burst:FREQ:CYCLES (InputLevel sin(2 pi\n"
           "                    FREQ t) for CYCLES whole cycles, then 0) or file:PATH (a sound\n"
           "                    file libsndfile reads, WAV, FLAC and more, channels mixed to\n"
           "                    mono, full scale = InputLevel peak, held linearly between its\n"
           "                    samples). Computed from the chain's transfer functions, exact\n"
           "                    at every sample time, from rest\n"
           "  --rate HZ         sample rate of step and burst (default 48000)\n"
           "  --duration S      length of step and burst (default 1, at most 600); rows at\n"
           "                    t = k / rate, k = 0 ... duration rate. A file: its samples\n"
           "  --level DB        the input's full scale against InputLevel (default 0)\n"
           "  --export-time FILE.csv\n"
           "                    write t_s, Vin_V, Vcomp_V (compensator in), Vlowup_V (Low-Up\n"
           "                    in), AmpV_V, AmpI_A, ConeVelocity_m_s, SpeakerX_m and\n"
           "                    Pressure_Pa (at 1 m), one row per sample, in full precision\n"
           "  --time-headroom   print, tab-separated (name, value, unit), over the signal:\n"
           "                    peak_SpeakerX (m), peak_AmpV (V), peak_AmpI (A), peak_Vline (V,\n"
           "                    a network in), mean_Pvc (W, Re i^2 of the driver's current),\n"
           "                    peak_spl (dB); with a limit set, max_gain (dB): how far the\n"
           "                    signal can be raised before it first reaches a limit,\n"
           "                    max_gain_limit and max_gain_t (s, the time of that peak)\n"
           "  --png-time FILE, --svg-time FILE\n"
           "                    draw the signals of --show-time over time, each against a full\n"
           "                    scale of its own (read in per cent; the legend gives each full\n"
           "                    scale in its unit), in the colours of the matching curves, with\n"
           "                    the limits set dashed: Xmax on SpeakerX, Vamp on AmpV, Iamp on\n"
           "                    AmpI, Vline on Vcomp and Vlowup. --white as for --png\n"
           "  --show-time LIST  the signals drawn, comma-separated, of Vin, Vcomp, Vlowup,\n"
           "                    AmpV, AmpI, ConeVelocity, SpeakerX, Pressure (default\n"
           "                    Pressure,SpeakerX); a stage switched out is left out\n"
           "  --poles           print the poles and zeros of the acoustic output by block\n"
           "                    (box, compensator, lowup), tab-separated: block, pole or\n"
           "                    zero, frequency (Hz), Q (a complex pair, once; real for a\n"
           "                    real one)\n";
}

}  // namespace korvanel::cli

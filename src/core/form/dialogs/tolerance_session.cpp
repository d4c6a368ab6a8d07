/*
 * Checks typed tolerances, runs a sampled spread of the shown curves in the background, ranks the
 * values by their effect, and delivers curves and text when both are done. Start builds a complete
 * request from the live design and moves it into request_, which the job then reads without
 * touching the design. The job stores result_ and ranking_ at its very end, and Finish joins it,
 * formats the text and passes the result to show_. Start joins any ended run first, because the
 * job shares these members.
 */
#include "core/form/dialogs/tolerance_session.h"

#include <charconv>
#include <cmath>

#include "core/form/common/result_table.h"
#include "core/form/common/typed_number.h"
#include "core/form/dialogs/typed_band.h"
#include "core/text/number_text.h"
#include "core/text/significant_text.h"

namespace korvanel {

namespace {

// Shared by headings and rows, so that the columns of both tables line up.
constexpr std::size_t kNameWidth = 9;

// The whole text has to be digits: "1e3" stops at the e and fails, "-1" fails because the target
// is unsigned, and a number beyond 64 bits fails through res.ec.
bool ReadWhole(std::string_view typed, std::uint64_t& out) {
    const std::string_view t = TrimBlanks(typed);
    const auto res = std::from_chars(t.data(), t.data() + t.size(), out);
    return !t.empty() && res.ec == std::errc() && res.ptr == t.data() + t.size();
}

// out is written before the range test, so it may hold 150 when this returns false.
bool ReadPercent(std::string_view typed, double& out) { return ReadFinite(typed, out) && out >= 0 && out <= 100; }

// Each decade multiplies by ten: 10 Hz and 3 decades give 10000 Hz.
double RangeHigh(const SweepSettings& s) { return s.freq_low * std::pow(10.0, s.decade_count); }

}  // namespace

ToleranceChoices DefaultToleranceChoices(const DesignEditor& design) {
    ToleranceChoices c;
    // Indexed by ToleranceClass, so the order must follow that enum.
    c.class_percent = {"1", "5", "0", "0"};
    c.samples = "1000";
    c.seed = FormatInt(static_cast<std::int64_t>(kDefaultToleranceSeed), 0);
    c.yield_db = std::string("1");
    // The band starts as the design's whole sweep range.
    c.band_low = FormatFieldValue(design.Settings().freq_low);
    c.band_high = FormatFieldValue(RangeHigh(design.Settings()));
    return c;
}

std::string ToleranceResultText(const YieldResult* yield, const std::vector<Sensitivity>& ranking) {
    std::string text;
    if (yield != nullptr) {
        text += ResultRow("", kNameWidth, {"share", "95 % low", "95 % high"}, "");
        text += ResultRow("yield", kNameWidth,
                          {FormatSignificant(yield->yield, 4), FormatSignificant(yield->low, 4),
                           FormatSignificant(yield->high, 4)},
                          "");
    }
    if (ranking.empty()) {
        text += "No value in use has a tolerance.\n";
    } else {
        text += ResultRow("", kNameWidth, {"dB per %", "at Hz"}, "");
        for (const Sensitivity& s : ranking) {
            text += ResultRow(Info(s.value).name, kNameWidth,
                              {FormatSignificant(s.db_per_percent, 4), FormatSignificant(s.freq, 4)}, "");
        }
    }
    // Both branches above add text, so there is always a last character to drop; after the
    // sentence for an empty ranking it is the line break.
    text.pop_back();
    return text;
}

ToleranceSession::ToleranceSession(BackgroundWork& work, const DesignEditor& design, std::vector<Curve> curves,
                                   std::function<void(ToleranceResult)> show)
    : design_(design), curves_(std::move(curves)), show_(std::move(show)), run_(work) {}

ToleranceSession::~ToleranceSession() { Stop(); }

bool ToleranceSession::Start(const ToleranceChoices& c, std::string& error) {
    if (Running()) {
        error = "The run started last is still going.";
        return false;
    }
    run_.Join();  // an ended run not finished is dropped
    // Filled locally, so a failed check leaves request_ unchanged.
    ToleranceRequest r;
    r.design = design_.Design();
    r.settings = design_.Settings();
    r.curves = curves_;
    // Max SPL and Max Input are computed against the design's limits.
    r.extras = extras_;
    r.limits = design_.DesignLimits();
    for (std::size_t k = 0; k < kToleranceClassCount; ++k) {
        double percent = 0;
        if (!ReadPercent(c.class_percent[k], percent)) {
            error = "The tolerance of ";
            error += ClassName(static_cast<ToleranceClass>(k));
            error += " takes a percentage from 0 to 100.";
            return false;
        }
        r.table.SetClass(static_cast<ToleranceClass>(k), percent);
    }
    // Goes in after the class percentages and before the typed values, which are thus set last.
    // Keep this order, as each step writes to the same table.
    if (c.driver_spreads) r.table.UseDriverSpreads();
    for (const InputFieldInfo& info : InputFields()) {
        const std::string& typed = c.value_percent[static_cast<std::size_t>(info.id)];
        // Blank and "0" differ: blank sets nothing for this value, while 0 is entered as a
        // tolerance of its own.
        if (TrimBlanks(typed).empty()) continue;
        double percent = 0;
        if (!ReadPercent(typed, percent)) {
            error = "The tolerance of ";
            error += info.name;
            error += " takes a percentage from 0 to 100, or nothing for its class's.";
            return false;
        }
        r.table.SetValue(info.id, percent);
    }
    // Asked of the finished table, because a tolerance can come from a class, the driver spreads
    // or a typed value. One on a value these settings do not use does not count, since no curve
    // would move.
    bool spread = false;
    for (const InputFieldInfo& info : InputFields()) spread |= InUse(info.id, r.settings) && r.table.Percent(info.id) > 0;
    if (!spread) {
        error = "No value in use has a tolerance: there is nothing to spread.";
        return false;
    }
    std::uint64_t samples = 0;
    // Range-checked in 64 bits before the cast to size_t, so a huge number is refused rather than
    // cut short.
    if (!ReadWhole(c.samples, samples) || samples < 1 || samples > kMaxToleranceSamples) {
        error = "Samples takes a whole number from 1 to 100000.";
        return false;
    }
    r.samples = static_cast<std::size_t>(samples);
    if (!ReadWhole(c.seed, r.seed)) {
        error = "The seed takes a whole number from 0 up.";
        return false;
    }
    r.distribution = c.gauss ? ToleranceDistribution::Gauss : ToleranceDistribution::Uniform;
    // A blank field skips the parsing and leaves the request's initial yield_db in place. Finish
    // lists the yield only when it is above 0.
    if (!TrimBlanks(c.yield_db).empty() && (!ReadFinite(c.yield_db, r.yield_db) || r.yield_db < 0)) {
        error = "The yield's window takes a number of dB above 0, or nothing (or 0) for no yield.";
        return false;
    }
    // Needs r.settings filled in, and writes the error text itself.
    if (!ReadTypedBand(c.band_low, c.band_high, r.settings, r.band_low, r.band_high, error)) return false;
    if (r.curves.empty() && r.extras.empty()) {
        error = "No curve is shown: tick one in the main window to see its spread.";
        return false;
    }
    request_ = std::move(r);
    const bool started = run_.Start([this](JobControl& control) {
        ToleranceResult result;
        // The samples are nearly all of the work; the ranking, one sweep per
        // value, comes after them.
        const bool complete = RunTolerance(
            request_, run_.Runner(), result,
            [&control](std::size_t done, std::size_t count) {
                // Sampling fills the bar to 0.98, so 500 of 1000 samples shows 0.49; the rest is
                // left for the ranking.
                control.SetProgress(0.98 * static_cast<double>(done) / static_cast<double>(count));
            },
            [&control] { return control.CancelRequested(); });
        if (!complete || control.CancelRequested()) return false;
        // Takes no cancel callback, so a cancel during the ranking is noticed when it returns, by
        // the test below.
        std::vector<Sensitivity> ranking = RankSensitivities(request_, run_.Runner());
        if (control.CancelRequested()) return false;
        // Stored together after the last cancel test, so a dropped run leaves neither half behind.
        result_ = std::move(result);
        ranking_ = std::move(ranking);
        control.SetProgress(1.0);
        return true;
    });
    if (!started) error = "Another computation is still running.";
    return started;
}

bool ToleranceSession::Finish(std::string& text) {
    const RunEnd end = run_.Join();
    if (end == RunEnd::NotStarted) return false;
    if (end != RunEnd::Complete) {
        text = "Cancelled: the graph is as it was.";
        return false;
    }
    // The pointer refers into result_, so the text must be made before result_ is moved to show_.
    text = ToleranceResultText(request_.yield_db > 0 ? &result_.yield : nullptr, ranking_);
    show_(std::move(result_));
    result_ = {};
    return true;
}

}  // namespace korvanel

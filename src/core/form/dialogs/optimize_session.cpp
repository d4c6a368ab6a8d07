/*
 * Runs a network optimisation in the background and previews its result in the design until it is
 * kept or undone. Start gathers the design, settings and choices into request_, from which the job
 * fills result_, error_ and ok_. Finish joins the run before reading those, saves the present
 * texts and switches, and types the rounded values in. Apply merely ends the preview, while
 * Restore puts the saved state back; Start restores first, so a new run never builds on an
 * unapplied preview.
 */
#include "core/form/dialogs/optimize_session.h"

#include <cmath>
#include <tuple>

#include "core/form/common/result_table.h"
#include "core/form/common/typed_number.h"
#include "core/form/dialogs/typed_band.h"
#include "core/measure/measurement_file.h"
#include "core/optimize/band_deviation.h"
#include "core/text/number_text.h"
#include "core/text/significant_text.h"

namespace korvanel {

namespace {

// Dialogs show their numbers at four digits.
constexpr int kTableDigits = 4;

// What field f holds once the preview has typed `stored` into it.
double AsTyped(InputField f, double stored) {
    const UnitConversion& c = Info(f).conversion;
    return c.ToStored(ParseEditValue(FormatFieldValue(c.ToShown(stored))));
}

// The preview types each value as its field shows it (six digits), which is
// not the exact value where the series is exact: the result and its
// deviations are made those of the design as typed, so the table's "after"
// is what the graph then shows.
void TakeTypedValues(const OptimizeRequest& request, OptimizeResult& result) {
    bool changed = false, gyrator = false;
    for (auto& [field, value] : result.rounded) {
        const double typed = AsTyped(field, value);
        // A value that survives the typing unchanged is left alone; if all do, the function
        // returns early and the optimiser's own deviations stand.
        if (typed == value) continue;
        value = typed;
        result.design.Input(field) = typed;
        changed = true;
        gyrator = gyrator || field == InputField::Rgy1 || field == InputField::Rgy2 || field == InputField::Cgy;
    }
    if (!changed) return;
    // Lgy follows from the three gyrator parts, so it must be renewed when one of them moves, or
    // the deviation would be computed with an outdated inductance. For example, 1000 Ohm * 1 uF *
    // 100 Ohm gives 0.1 H.
    if (gyrator) result.design.Lgy = result.design.Rgy1 * result.design.Cgy * result.design.Rgy2;
    // Changed on a copy, so the request keeps the target as it was asked for.
    OptimizeTarget target = request.target;
    if (target.level_held) {
        // The level the start design plays at, as the run held it.
        target.level_held = false;
        target.level_fixed = true;
        target.level = result.start.level;
    }
    result.result = DeviationOf(result.design, request.settings, target, request.band_low, request.band_high,
                                request.limits);
}

}  // namespace

const std::vector<InputField>& CompensatorComponents() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const std::vector<InputField> c{InputField::Rco1, InputField::Rco2, InputField::Cco1,
                                           InputField::Rgy1, InputField::Rgy2, InputField::Cgy};
    return c;
}

const std::vector<InputField>& LowUpComponents() {
    static const std::vector<InputField> c{InputField::Rlu1, InputField::Rlu2, InputField::Rlu3, InputField::Clu1};
    return c;
}

OptimizeChoices DefaultOptimizeChoices(const DesignEditor& design) {
    OptimizeChoices c;
    c.fc = FormatSignificant(0.7 * BoxCutoff(design.Design()), 4);
    c.q = "0.707";
    const SweepSettings& s = design.Settings();
    c.band_low = FormatFieldValue(s.freq_low);
    // The sweep's upper end is ten times the lower for each decade: 20 Hz and 3 decades give 20000
    // Hz.
    c.band_high = FormatFieldValue(s.freq_low * std::pow(10.0, s.decade_count));
    // With neither network on, this turns the compensator on so that there is something to
    // optimise; with low-up alone on, it stays off.
    c.use_compensator = s.use_compensator || !s.use_low_up;
    c.use_low_up = s.use_low_up;
    if (c.use_compensator) c.free = CompensatorComponents();
    if (c.use_low_up) c.free.insert(c.free.end(), LowUpComponents().begin(), LowUpComponents().end());
    const PartBounds bounds;
    c.r_low = FormatSignificant(bounds.r_low, 9);
    c.r_high = FormatSignificant(bounds.r_high, 9);
    c.c_low = FormatSignificant(bounds.c_low, 9);
    c.c_high = FormatSignificant(bounds.c_high, 9);
    return c;
}

OptimizeSession::OptimizeSession(BackgroundWork& work, DesignEditor& design, std::function<void()> hold_reference,
                                 std::function<void()> restore_reference)
    : design_(design),
      hold_reference_(std::move(hold_reference)),
      restore_reference_(std::move(restore_reference)),
      run_(work) {}

// The job writes to members through this, so it has to end before they go. Only the run is
// stopped: a preview still showing stays in the design unless Restore is called first.
OptimizeSession::~OptimizeSession() { Stop(); }

bool OptimizeSession::Start(const OptimizeChoices& c, std::string& error) {
    // A run still going is refused without a message; error is left as it was.
    if (Running()) return false;
    run_.Join();  // an ended run not finished is dropped
    // Must come before the design is copied below, or the run would start from previewed values.
    // The preview stays undone even if the choices are then refused.
    Restore();
    OptimizeRequest r;
    r.design = design_.Design();
    r.settings = design_.Settings();
    // The dialog's switches go into the request's copy only; the design keeps its own until Finish
    // previews the result.
    r.settings.use_compensator = c.use_compensator;
    r.settings.use_low_up = c.use_low_up;
    r.free = c.free;
    r.series = c.series;
    r.limits = design_.DesignLimits();
    if (!ReadTypedBand(c.band_low, c.band_high, r.settings, r.band_low, r.band_high, error)) return false;
    if (c.target_file.empty()) {
        if (!ReadPositive(c.fc, r.target.fc) || !ReadPositive(c.q, r.target.q)) {
            error = "The target takes a cut-off frequency in Hz and a Q, both above 0.";
            return false;
        }
        // The level text counts only when the level is not held and the text is not blank. With
        // hold_level set, even an unreadable text is ignored, as it is never parsed.
        r.target.level_fixed = !c.hold_level && !TrimBlanks(c.level).empty();
        if (r.target.level_fixed && !ReadFinite(c.level, r.target.level)) {
            error = "The target's level takes a number in dB, or nothing to leave it free.";
            return false;
        }
    } else {
        Measurement m;
        FileError file_error;
        if (!ReadMeasurementFile(c.target_file, m, file_error)) {
            error = file_error.UserText();
            return false;
        }
        r.target.from_file = true;
        r.target.freq = std::move(m.freq);
        r.target.level_db = std::move(m.value);
    }
    r.target.level_held = c.hold_level;
    // Each tuple ties a pair of typed texts to the bounds they fill, so resistors and capacitors
    // share one check. The loop ends at the first range that gives a message.
    for (const auto& [kind, low, high, low_text, high_text] :
         {std::tuple{'R', &r.bounds.r_low, &r.bounds.r_high, &c.r_low, &c.r_high},
          std::tuple{'C', &r.bounds.c_low, &r.bounds.c_high, &c.c_low, &c.c_high}}) {
        error = ReadBoundRange(kind, *low_text, *high_text, *low, *high);
        if (!error.empty()) return false;
    }
    error = OptimizeProblem(r);
    if (!error.empty()) return false;
    // The job reads request_ while it runs, so it is filled only once every check has passed and
    // before run_.Start. Clearing ok_ and error_ keeps an earlier outcome from being taken for
    // this one.
    request_ = std::move(r);
    ok_ = false;
    error_.clear();
    const bool started = run_.Start([this](JobControl& control) {
        // The callback both reports progress and carries the cancel: returning false tells the
        // optimiser to stop.
        ok_ = OptimizeNetworks(request_, result_, error_, [&control](double p) {
            control.SetProgress(p);
            return !control.CancelRequested();
        });
        // Done inside the job, so result_ is already in its final, typed form when the run ends.
        if (ok_) TakeTypedValues(request_, result_);
        return ok_;
    });
    if (!started) error = "Another computation is still running.";
    return started;
}

std::string ResultTable(const OptimizeResult& r) {
    constexpr std::size_t kNameWidth = 9;
    std::string table = ResultRow("", kNameWidth, {"exact", "rounded"}, "");
    // Stops at the shorter of the two lists. at_bound may be shorter still; a component without an
    // entry there counts as Inside.
    for (std::size_t k = 0; k < r.rounded.size() && k < r.exact.size(); ++k) {
        const InputFieldInfo& info = Info(r.rounded[k].first);
        std::string unit(info.unit);
        const BoundSide side = k < r.at_bound.size() ? r.at_bound[k] : BoundSide::Inside;
        if (side != BoundSide::Inside) unit += side == BoundSide::Low ? "  at its low bound" : "  at its high bound";
        table += ResultRow(info.name, kNameWidth,
                           {FormatSignificant(info.conversion.ToShown(r.exact[k].second), kTableDigits),
                            FormatSignificant(info.conversion.ToShown(r.rounded[k].second), kTableDigits)},
                           unit);
    }
    table += ResultRow("", kNameWidth, {"before", "after"}, "");
    const auto row = [&table](std::string_view name, double before, double after) {
        table += ResultRow(name, kNameWidth,
                           {FormatSignificant(before, kTableDigits), FormatSignificant(after, kTableDigits)}, "dB");
    };
    row("max_dev", r.start.max_dev, r.result.max_dev);
    row("rms_dev", r.start.rms_dev, r.result.rms_dev);
    row("level", r.start.level, r.result.level);
    if (r.limited) row("max_level", r.start.max_level, r.result.max_level);
    // Drops the last line end; the header rows guarantee that the table is not empty.
    table.pop_back();
    return table;
}

bool OptimizeSession::Finish(std::string& table, std::string& error) {
    // The job writes ok_, error_ and result_, so they may be read only after the join.
    run_.Join();
    if (!ok_) {
        error = error_;
        return false;
    }
    table = ResultTable(result_);
    // The preview: the design as it stands held for comparison, then the
    // result typed in, as Apply will leave it.
    saved_texts_.clear();
    std::vector<std::pair<InputField, std::string>> typed;
    for (const auto& [field, value] : result_.rounded) {
        // Saved as text, so Restore types back what the field showed. Only the fields the result
        // changes are saved.
        saved_texts_.emplace_back(field, design_.FieldText(field));
        typed.emplace_back(field, FormatFieldValue(Info(field).conversion.ToShown(value)));
    }
    const SweepSettings& now = design_.Settings();
    saved_compensator_ = now.use_compensator;
    saved_low_up_ = now.use_low_up;
    // Has to run before the switches and fields change, or the reference would show the result
    // instead of the design it is compared with.
    hold_reference_();
    previewing_ = true;
    if (now.use_compensator != request_.settings.use_compensator || now.use_low_up != request_.settings.use_low_up) {
        design_.SetNetworks(request_.settings.use_compensator, request_.settings.use_low_up);
    }
    design_.TypeValuesAndRecalculate(typed);
    return true;
}

// The values are already in the design, so clearing the flag is enough: a later Restore then
// returns at once.
void OptimizeSession::Apply() { previewing_ = false; }

void OptimizeSession::Restore() {
    if (!previewing_) return;
    previewing_ = false;
    const SweepSettings& now = design_.Settings();
    if (now.use_compensator != saved_compensator_ || now.use_low_up != saved_low_up_) {
        design_.SetNetworks(saved_compensator_, saved_low_up_);
    }
    // The saved texts go back after the switches, and the reference last, once the design is as it
    // was before the preview.
    design_.TypeValuesAndRecalculate(saved_texts_);
    restore_reference_();
}

}  // namespace korvanel

/*
 * Turns typed choices for stepping one value into a family of results computed in the background
 * and passes a complete one to a callback. ChoicesFor fills the fields from the live design, and
 * Start checks them, copies the request, design, limits and settings into members and launches the
 * job. The job reads those copies and writes family_, ok_ and error_, which Finish reads after
 * joining the run. Start must therefore join an ended run before it overwrites anything the job
 * uses.
 */
#include "core/form/dialogs/step_session.h"

#include <charconv>

#include "core/form/common/typed_number.h"
#include "core/text/number_text.h"
#include "core/text/significant_text.h"

namespace korvanel {

namespace {

// The value of `target` in its unit as the design stands.
double CurrentValue(const StepTarget& target, const DesignEditor& design) {
    // A limit is returned as stored, while an input field goes through its conversion, so both
    // come out in the unit the user types.
    if (target.is_limit) return design.DesignLimits()[target.limit];
    return Info(target.field).conversion.ToShown(design.Design().Input(target.field));
}

// Accepts the text only when the number uses it up: "5" passes, "5.0" and "5x" stop early and
// fail. An overflowing number fails through res.ec. out may already hold the 5 of "5x" when this
// returns false, so test the result first.
bool ReadCount(std::string_view typed, int& out) {
    const std::string_view t = TrimBlanks(typed);
    const auto res = std::from_chars(t.data(), t.data() + t.size(), out);
    return !t.empty() && res.ec == std::errc() && res.ptr == t.data() + t.size();
}

}  // namespace

std::vector<std::string> StepValueNames() {
    std::vector<std::string> names;
    for (const InputFieldInfo& info : InputFields()) names.emplace_back(info.name);
    for (const LimitInfo& info : LimitInfos()) names.emplace_back(info.name);
    return names;
}

StepSession::StepSession(BackgroundWork& work, const DesignEditor& design, std::function<void(StepFamily)> show)
    : design_(design), show_(std::move(show)), run_(work) {}

StepSession::~StepSession() { Stop(); }

StepChoices StepSession::Defaults() const { return ChoicesFor("Vbx"); }

// A current value of 30 gives 15 to 60 with log steps, -6 gives -12 to -3 in linear steps, and 0
// gives 0 to 1. An unknown name returns with both ends blank, which Start then refuses.
StepChoices StepSession::ChoicesFor(const std::string& value) const {
    StepChoices c;
    c.value = value;
    c.count = std::string("5");
    StepTarget target;
    if (!FindStepTarget(value, target)) return c;
    const double now = CurrentValue(target, design_);
    c.log = now > 0;
    if (now > 0) {
        c.from = FormatFieldValue(now * 0.5);
        c.to = FormatFieldValue(now * 2.0);
    } else if (now < 0) {
        c.from = FormatFieldValue(now * 2.0);
        c.to = FormatFieldValue(now * 0.5);
    } else {
        c.from = std::string("0");
        c.to = std::string("1");
    }
    return c;
}

std::string StepSession::UnitOf(const std::string& value) const {
    StepTarget target;
    return FindStepTarget(value, target) ? std::string(StepTargetUnit(target)) : std::string();
}

bool StepSession::Start(const StepChoices& c, std::string& error) {
    if (Running()) {
        error = "The run started last is still going.";
        return false;
    }
    run_.Join();  // an ended run not finished is dropped
    // Checks fill a local request, so a refused choice leaves request_ as it was.
    StepRequest r;
    if (!FindStepTarget(TrimBlanks(c.value), r.target)) {
        error = "Choose the value to step from the list.";
        return false;
    }
    if (!ReadFinite(c.from, r.from) || !ReadFinite(c.to, r.to)) {
        error = "From and To take a number each, in the value's unit.";
        return false;
    }
    if (!ReadCount(c.count, r.count) || r.count < kMinStepCount || r.count > kMaxStepCount) {
        error = "Steps takes a whole number from 2 to 50.";
        return false;
    }
    // Compares the parsed numbers, not the texts, so "1" and "1.0" count as equal ends.
    if (r.from == r.to) {
        error = "From and To must differ.";
        return false;
    }
    r.log = c.log;
    if (std::string problem = StepRequestProblem(r); !problem.empty()) {
        // The core's reasons run on in a sentence; the dialog shows one alone.
        if (problem[0] >= 'a' && problem[0] <= 'z') problem[0] = static_cast<char>(problem[0] - 'a' + 'A');
        problem += '.';
        error = std::move(problem);
        return false;
    }
    // The job works from these copies instead of design_, so edits made while it runs cannot mix
    // two designs in one family. They must be in place before run_.Start.
    request_ = r;
    design_now_ = design_.Design();
    limits_now_ = design_.DesignLimits();
    settings_now_ = design_.Settings();
    error_.clear();
    const bool started = run_.Start([this](JobControl& control) {
        StepFamily family;
        ok_ = ComputeStepFamily(
                  request_, design_now_, limits_now_, settings_now_, run_.Runner(), family, error_,
                  [&control](std::size_t done, std::size_t count) {
                      // Both counts are cast first, since integer division would report 0 until
                      // the end; 3 of 5 gives 0.6.
                      control.SetProgress(static_cast<double>(done) / static_cast<double>(count));
                  },
                  [&control] { return control.CancelRequested(); }) &&
              !control.CancelRequested();
        // family_ changes only on success; the second cancel test above also discards a family
        // finished just as the user cancelled.
        if (ok_) family_ = std::move(family);
        control.SetProgress(1.0);
        return ok_;
    });
    if (!started) error = "Another computation is still running.";
    return started;
}

bool StepSession::Finish(std::string& message) {
    const RunEnd end = run_.Join();
    if (end == RunEnd::NotStarted) return false;
    if (end != RunEnd::Complete) {
        // A failure that left no text in error_ is reported as a cancel, so the message is not
        // blank.
        message = end == RunEnd::Cancelled || error_.empty() ? "Cancelled: the graph is as it was." : error_;
        return false;
    }
    // The message reads family_, so it has to be built before the move into show_ below.
    message = "The graph shows ";
    message += FormatInt(static_cast<std::int64_t>(family_.values.size()), 0);
    message += " steps, from ";
    message += StepLabel(family_.target, family_.values.front());
    message += " to ";
    message += StepLabel(family_.target, family_.values.back());
    message += ".";
    show_(std::move(family_));
    // Puts the moved-from family back to a known empty state.
    family_ = {};
    return true;
}

}  // namespace korvanel

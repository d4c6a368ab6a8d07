#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/form/common/design_editor.h"
#include "core/variation/background_run.h"
#include "core/variation/step_family.h"

// One visit to the "Step Value" dialog: which value, from where to where in
// how many steps; the family computed beside the toolkit's loop and handed
// to the graph when complete.
namespace korvanel {

// The dialog's fields, as typed.
struct StepChoices {
    std::string value;            // one of StepValueNames()
    std::string from, to, count;  // the ends in the value's unit; 2 .. 50 steps
    bool log = false;
};

// Every value a step can move, in the order the dialog lists them: the input
// fields, the input level, then the limits.
std::vector<std::string> StepValueNames();

class StepSession {
public:
    // `show` takes a complete family (the graph's ShowStepFamily).
    StepSession(BackgroundWork& work, const DesignEditor& design, std::function<void(StepFamily)> show);
    ~StepSession();  // stops a run still going, showing nothing
    StepSession(const StepSession&) = delete;
    StepSession& operator=(const StepSession&) = delete;

    // What the dialog starts with: the box volume, see ChoicesFor.
    StepChoices Defaults() const;
    // The choices for stepping `value` from where it stands now: from half to
    // twice its value in 5 logarithmic steps; a value at or below 0 linearly
    // from twice to half of it, or from 0 to 1.
    StepChoices ChoicesFor(const std::string& value) const;
    // The value's unit as its field shows it ("dm3"); "" for an unknown name.
    std::string UnitOf(const std::string& value) const;

    // Checks the choices and starts the family on the background work;
    // false with a one-line message (nothing started) when they cannot run.
    bool Start(const StepChoices& choices, std::string& error);
    bool Running() const { return run_.Running(); }
    double Progress() const { return run_.Progress(); }
    // Asks a running computation to stop. Its result is dropped even when
    // it completes before it hears: what the user cancelled never shows.
    void Cancel() { run_.Cancel(); }
    // Stops a run still going and waits for it; it shows nothing.
    void Stop() { run_.Stop(); }
    // After the run has ended: a complete family goes to the graph and
    // `message` says what it shows (true); a cancelled or failed run shows
    // nothing and `message` says why (false).
    bool Finish(std::string& message);

private:
    const DesignEditor& design_;
    std::function<void(StepFamily)> show_;
    StepRequest request_;
    ParameterSet design_now_;
    Limits limits_now_;
    SweepSettings settings_now_;
    StepFamily family_;
    std::string error_;
    bool ok_ = false;  // the job's word: a complete family, read through the run's end
    BackgroundRun run_;  // last: its end stops the run before what the run writes goes
};

}  // namespace korvanel

#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/form/common/design_editor.h"
#include "core/variation/background_run.h"
#include "core/variation/tolerance_analysis.h"

// One visit to the "Tolerances" dialog: the parts' tolerances by class and
// value, the sampling, the yield's window and band; the spread of the shown
// curves and the sensitivities computed beside the toolkit's loop, the
// spread handed to the graph and the figures to the dialog when complete.
namespace korvanel {

// The dialog's fields, as typed; percentages from 0 to 100.
struct ToleranceChoices {
    std::array<std::string, kToleranceClassCount> class_percent;  // R, C, driver, box
    std::array<std::string, kInputFieldCount> value_percent;      // empty: the class's
    bool driver_spreads = false;  // ToleranceTable::UseDriverSpreads, under the values' own
    bool gauss = false;           // else uniform
    std::string samples, seed;
    std::string yield_db;  // empty or 0: no yield
    std::string band_low, band_high;
};

// Resistors 1 %, capacitors 5 %, driver and box 0, no value of its own,
// uniform, 1000 samples, the fixed seed, a yield within 1 dB over the
// current range.
ToleranceChoices DefaultToleranceChoices(const DesignEditor& design);

// The figures for the dialog, aligned as the optimiser's: the yield with its
// 95 % interval (when a window was given), then each value's Spl change for
// +1 % and where it happens, largest first.
std::string ToleranceResultText(const YieldResult* yield, const std::vector<Sensitivity>& ranking);

class ToleranceSession {
public:
    // `curves`: the ones whose spread is taken (those shown); `show` takes a
    // complete result (the graph's ShowTolerance).
    ToleranceSession(BackgroundWork& work, const DesignEditor& design, std::vector<Curve> curves,
                     std::function<void(ToleranceResult)> show);
    ~ToleranceSession();  // stops a run still going, showing nothing
    ToleranceSession(const ToleranceSession&) = delete;
    ToleranceSession& operator=(const ToleranceSession&) = delete;

    ToleranceChoices Defaults() const { return DefaultToleranceChoices(design_); }
    // The extra curves (Max SPL, Max Input, group delay) whose spread is
    // taken beside the twelve: those shown that hold values.
    void SpreadExtraCurves(std::vector<ExtraCurve> extras) { extras_ = std::move(extras); }

    // Checks the choices and starts the run on the background work; false
    // with a one-line message (nothing started) when they cannot run.
    bool Start(const ToleranceChoices& choices, std::string& error);
    bool Running() const { return run_.Running(); }
    double Progress() const { return run_.Progress(); }
    // Asks a running computation to stop. Its result is dropped even when
    // it completes before it hears: what the user cancelled never shows.
    void Cancel() { run_.Cancel(); }
    // Stops a run still going and waits for it; it shows nothing.
    void Stop() { run_.Stop(); }
    // After the run has ended: a complete spread goes to the graph and
    // `text` is ToleranceResultText (true); a cancelled run shows nothing and
    // `text` says so (false).
    bool Finish(std::string& text);

private:
    const DesignEditor& design_;
    std::vector<Curve> curves_;
    std::vector<ExtraCurve> extras_;
    std::function<void(ToleranceResult)> show_;
    ToleranceRequest request_;
    ToleranceResult result_;
    std::vector<Sensitivity> ranking_;
    BackgroundRun run_;  // last: its end stops the run before what the run writes goes
};

}  // namespace korvanel

#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/form/common/design_editor.h"
#include "core/optimize/network_optimizer.h"
#include "core/optimize/optimize_report.h"
#include "core/variation/background_run.h"

// One visit to the "Optimize Networks" dialog: the request as the dialog
// shows it, the optimisation running beside the toolkit's loop, the result
// previewed in the windows, and Apply or a full restore.
namespace korvanel {

// The dialog's fields. Texts are as typed; an empty file name means the
// closed-box high-pass target.
struct OptimizeChoices {
    std::string fc, q;        // Hz, -
    std::string level;        // dB; empty: the level is free (the closed-box target only)
    bool hold_level = false;  // the design's present level, either target; the level text is then unread
    std::string target_file;  // an FRD file instead of fc and Q
    std::string band_low, band_high;
    bool use_compensator = false, use_low_up = false;
    std::vector<InputField> free;
    ESeries series = ESeries::E24;
    std::string r_low, r_high, c_low, c_high;  // Ohm, F: the bounds of every changed value
};

// The components each network brings.
const std::vector<InputField>& CompensatorComponents();
const std::vector<InputField>& LowUpComponents();

// What the dialog starts with: target fc = 0.7 × the box's own cut-off and
// Q 0.707, the current range as band, the networks as the main window has
// them (the compensator alone when neither is on), all their components
// free, E24, the level free, the default bounds.
OptimizeChoices DefaultOptimizeChoices(const DesignEditor& design);

// The result for the dialog, one line per row, columns aligned, numbers at
// four digits: each free component's exact and rounded value in its field's unit (and "at its low
// bound" or "at its high bound" after the unit where one holds it), then max_dev,
// rms_dev, level and (with a limit set) max_level before and after, in dB.
std::string ResultTable(const OptimizeResult& result);

class OptimizeSession {
public:
    // `hold_reference` keeps the current curves as the graph's reference
    // while the preview shows; `restore_reference` puts back what was held
    // before. The optimisation runs on `work`.
    OptimizeSession(BackgroundWork& work, DesignEditor& design, std::function<void()> hold_reference,
                    std::function<void()> restore_reference);
    ~OptimizeSession();  // cancels and waits for a run still going
    OptimizeSession(const OptimizeSession&) = delete;
    OptimizeSession& operator=(const OptimizeSession&) = delete;

    // Checks the choices and starts the optimisation in the background, with
    // the design's limits; false with a one-line message when they cannot
    // run. Any preview is undone first.
    bool Start(const OptimizeChoices& choices, std::string& error);
    bool Running() const { return run_.Running(); }
    double Progress() const { return run_.Progress(); }
    // Asks a running optimisation to stop; Finish then reports "cancelled".
    void Cancel() { run_.Cancel(); }
    // Stops a run still going and waits for it, previewing nothing.
    void Stop() { run_.Stop(); }
    // After the run has ended (Running false): joins it and returns the
    // result as a table (ResultTable), or false with the message. A result
    // is previewed: the current design held as reference, the result typed
    // into the fields as they show it whole (FormatFieldValue); Result()'s
    // rounded values, design and "after" deviations are those of the design
    // as typed.
    bool Finish(std::string& table, std::string& error);
    const OptimizeResult& Result() const { return result_; }
    // Keeps the previewed result.
    void Apply();
    // Puts every field, switch and the reference back as they were.
    void Restore();

private:
    DesignEditor& design_;
    std::function<void()> hold_reference_, restore_reference_;
    OptimizeRequest request_;
    OptimizeResult result_;
    std::string error_;
    // The optimiser's own word on its run: it says when it heard a cancel,
    // and a result it completed before hearing is still previewed.
    bool ok_ = false;
    // What a preview changed, to restore it.
    bool previewing_ = false;
    std::vector<std::pair<InputField, std::string>> saved_texts_;
    bool saved_compensator_ = false, saved_low_up_ = false;
    BackgroundRun run_;  // last: its end stops the run before what the run writes goes
};

}  // namespace korvanel

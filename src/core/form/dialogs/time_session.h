#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/files/picture_name.h"
#include "core/form/common/design_editor.h"
#include "core/timeplot/time_plot.h"
#include "core/transient/chain_functions.h"
#include "core/transient/sound_source.h"
#include "core/transient/time_headroom.h"
#include "core/transient/time_signal.h"
#include "core/variation/background_run.h"

// One visit to the "Time Response" window: the signal as typed, its run
// beside the toolkit's loop (a minute of sound takes a while), the plot of
// the signals ticked, the cursor's readout, the headroom over the signal,
// the poles and zeros, and the exports.
namespace korvanel {

enum class TimeSignalKind { Step, Burst, File };

// The window's fields, as typed.
struct TimeChoices {
    TimeSignalKind kind = TimeSignalKind::Step;
    std::string duration;      // s, step and burst
    std::string freq, cycles;  // burst
    std::string path;          // file
    std::string level;         // dB, the file's full scale against InputLevel
};

// What the window asks of the toolkit: file names, the picture files and a
// message. The file dialogs confirm replacing a file themselves.
class TimeView {
public:
    virtual ~TimeView() = default;
    virtual bool ChooseCsvFile(std::string& path) = 0;
    virtual bool ChoosePictureFile(std::string& path) = 0;
    virtual bool FileExists(const std::string& path) = 0;
    virtual bool ConfirmReplace(const std::string& path) = 0;
    virtual bool WritePicture(const std::string& path, PictureFormat format, int width, int height,
                              const std::function<void(Canvas&)>& draw, std::string& error) = 0;
    virtual void ShowError(const std::string& message) = 0;
};

// A line of the headroom table or of the poles' list.
struct TimeTableRow {
    std::string caption, value;
    bool operator==(const TimeTableRow&) const = default;
};

class TimeSession {
public:
    // The design as it stands when the window opens; `white_bkgd` as the graph's.
    TimeSession(BackgroundWork& work, const DesignEditor& design, SoundReader& reader, bool white_bkgd);
    ~TimeSession();  // stops a run still going
    TimeSession(const TimeSession&) = delete;
    TimeSession& operator=(const TimeSession&) = delete;
    // The window, once it exists; the exports do nothing without one.
    void SetView(TimeView* view) { view_ = view; }

    // A step of 0.1 s, time for the box to ring out; a burst of 4 cycles at
    // 40 Hz; a file at 0 dB.
    TimeChoices Defaults() const;
    // "Time Response: <signal>" once run, "Time Response" before.
    std::string Caption() const;

    // Checks the choices and starts the run (reading a sound file is part of
    // it); false with a one-line message, nothing started, when they cannot run.
    bool Start(const TimeChoices& choices, std::string& error);
    bool Running() const { return run_.Running(); }
    double Progress() const { return run_.Progress(); }
    // What the user cancelled never shows; the last complete run stays.
    void Cancel() { run_.Cancel(); }
    void Stop() { run_.Stop(); }
    // After a run or an export has ended: what it did (true) or why it did
    // nothing (false), in `message`. False and no message when nothing ended.
    bool Finish(std::string& message);

    bool HasResult() const { return traces_ != nullptr; }
    // The signals the design has with its switches, in column order.
    std::vector<ChainSignal> Signals() const;
    bool Shown(ChainSignal s) const;
    // Ticks or clears a signal's box; the plot follows.
    void SetShown(ChainSignal s, bool shown);
    Color SignalColor(ChainSignal s) const { return TimeSignalColor(s, colors_); }

    // The plot's surface, as the window sizes it.
    void SetSurfaceSize(int width, int height) { geometry_ = GraphGeometry(width, height); }
    const GraphGeometry& Geometry() const { return geometry_; }
    void Draw(Canvas& canvas) const;
    // The pointer is at column x: the readout's lines, empty off the plot or
    // before a run.
    std::vector<ReadoutLine> ReadoutAt(int x) const;
    // The cursor's column and readout box over a drawn plot, when at x.
    void DrawCursor(Canvas& canvas, int x) const;

    // Peaks, the voice coil's mean power, the peak SPL and, with limits set,
    // how far the signal can be raised and what stops it.
    std::vector<TimeTableRow> HeadroomRows() const;
    // The acoustic output's poles and zeros by block, known before any run.
    std::vector<TimeTableRow> PoleRows() const;

    // "Export CSV...": the rows of the last run, computed again beside the
    // loop and saved safely; Finish reports it. "Export Picture...": the plot
    // as shown, at its size, PNG or SVG by the name.
    bool ExportCsv(std::string& error);
    void ExportPicture();

private:
    enum class Job { None, Run, Export };
    TimePlot Plot() const;

    SoundReader& reader_;
    TimeView* view_ = nullptr;
    bool white_;
    TraceColors colors_;
    GraphGeometry geometry_;
    std::vector<bool> shown_;
    ChainFunctions chain_;
    bool chain_ok_ = false;
    std::string chain_error_;
    Limits limits_;
    double re_ = 0.0;

    // What the running job reads and writes; taken over once it completed.
    Job job_ = Job::None;
    TimeRequest request_;
    TimeInput job_input_;
    std::unique_ptr<TimeTraces> job_traces_;
    TimeHeadroom job_headroom_;
    std::string job_path_, job_error_;

    // The last complete run.
    TimeRequest shown_request_;
    TimeInput input_;
    std::unique_ptr<TimeTraces> traces_;
    TimeHeadroom headroom_;

    BackgroundRun run_;  // last: its end stops the run before what the run writes goes
};

}  // namespace korvanel

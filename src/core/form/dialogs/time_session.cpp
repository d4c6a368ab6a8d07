/*
 * Runs a step, a burst or a sound file through the design's signal chain in the background and
 * presents the outcome as a plot, tables, CSV and pictures. The constructor copies what it needs
 * of the design, so later edits do not reach an open session. Start's job fills the job_ members,
 * and Finish moves them into the members the plot and tables read, which keeps the previous result
 * visible until a new one is complete. ExportCsv uses the same background run, and job_ tells
 * Finish which of the two has ended.
 */
#include "core/form/dialogs/time_session.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "core/files/safe_save.h"
#include "core/form/common/typed_number.h"
#include "core/graph/log_grid.h"
#include "core/text/significant_text.h"
#include "core/transient/pole_zero.h"
#include "core/transient/time_csv.h"

namespace korvanel {

namespace {

constexpr double kRate = 48000.0;  // a step's and a burst's, as the command line's default

// Hands every block on, reports the share of rows done and turns the
// runner's cancel into the chain's.
class ProgressSink final : public TimeRowSink {
public:
    // At least one row is assumed so that the progress division below cannot divide by zero on an
    // empty input. The sinks are borrowed and must outlive this object.
    ProgressSink(std::vector<TimeRowSink*> sinks, std::size_t rows, JobControl& control, std::atomic<bool>& cancel)
        : sinks_(std::move(sinks)), rows_(std::max<std::size_t>(rows, 1)), control_(control), cancel_(cancel) {}
    void Rows(const TimeBlock& b) override {
        for (TimeRowSink* s : sinks_) s->Rows(b);
        // Counts up to the end of this block: with 4800 rows, a block of 1200 starting at row 2400
        // reports 0.75.
        control_.SetProgress(static_cast<double>(b.first + b.count) / static_cast<double>(rows_));
        // A cancel is noticed once per block, after the block has been handed on, so the sinks may
        // hold a partial result; the callers test for cancel again and drop it.
        if (control_.CancelRequested()) cancel_.store(true);
    }

private:
    std::vector<TimeRowSink*> sinks_;
    std::size_t rows_;
    JobControl& control_;
    std::atomic<bool>& cancel_;
};

std::string Number(double v, std::string_view unit) {
    std::string text = FormatSignificant(v, 4);
    text += ' ';
    text += unit;
    return text;
}

std::string Milliseconds(double t) { return Number(t * 1000.0, "ms"); }

}  // namespace

TimeSession::TimeSession(BackgroundWork& work, const DesignEditor& design, SoundReader& reader, bool white_bkgd)
    : reader_(reader),
      white_(white_bkgd),
      colors_(DefaultTraceColors()),
      shown_(kChainSignalCount, false),
      limits_(design.DesignLimits()),
      re_(design.Design().Re),
      run_(work) {
    shown_[static_cast<std::size_t>(ChainSignal::Pressure)] = true;
    shown_[static_cast<std::size_t>(ChainSignal::SpeakerX)] = true;
    // Built once and used by runs, exports and the pole list alike. On failure the session still
    // opens: Start refuses with chain_error_ and PoleRows returns nothing.
    chain_ok_ = BuildChainFunctions(design.Design(), design.Settings(), chain_, chain_error_);
}

TimeSession::~TimeSession() { Stop(); }

TimeChoices TimeSession::Defaults() const {
    TimeChoices c;
    c.duration = std::string("0.1");
    c.freq = std::string("40");
    c.cycles = std::string("4");
    c.level = std::string("0");
    return c;
}

std::string TimeSession::Caption() const {
    std::string caption = "Time Response";
    if (HasResult()) {
        caption += ": ";
        // Uses the request of the result on show, not request_, which a newer run may already have
        // replaced.
        caption += TimeSignalCaption(shown_request_);
    }
    return caption;
}

bool TimeSession::Start(const TimeChoices& c, std::string& error) {
    if (Running()) {
        error = "The run started last is still going.";
        return false;
    }
    // Has to come before request_ and the job_ members are touched, as an ended job's results are
    // still waiting in them.
    run_.Join();  // an ended run not finished is dropped
    if (!chain_ok_) {
        error = "This design has no time response: " + chain_error_ + ".";
        return false;
    }
    TimeRequest r;
    r.rate = kRate;
    if (c.kind == TimeSignalKind::File) {
        r.kind = TimeInput::Kind::Samples;
        // Blanks around the path are cut off first, so a path of blanks alone counts as no file
        // chosen.
        r.path = std::string(TrimBlanks(c.path));
        if (r.path.empty()) {
            error = "Choose a sound file.";
            return false;
        }
        if (!ReadFinite(c.level, r.level_db) || std::abs(r.level_db) > 200.0) {
            error = "Level takes a number of dB, from -200 to 200.";
            return false;
        }
    } else {
        if (!ReadPositive(c.duration, r.duration) || r.duration > kMaxTimeDuration) {
            error = "Duration takes a number of seconds above 0, at most 600.";
            return false;
        }
        r.kind = c.kind == TimeSignalKind::Step ? TimeInput::Kind::Step : TimeInput::Kind::Burst;
        if (c.kind == TimeSignalKind::Burst) {
            if (!ReadPositive(c.freq, r.freq)) {
                error = "Frequency takes a number of Hz above 0.";
                return false;
            }
            // The comparison with floor turns down fractions: 2.5 fails because its floor is 2,
            // and 0.5 because its floor is 0. With ReadPositive this leaves whole numbers from 1
            // up.
            if (!ReadPositive(c.cycles, r.cycles) || r.cycles != std::floor(r.cycles) || r.cycles > 1e9) {
                error = "Cycles takes a whole number, at least 1.";
                return false;
            }
        }
    }
    // Set before run_.Start because the job may read them at once.
    request_ = r;
    job_ = Job::Run;
    job_error_.clear();
    const bool started = run_.Start([this](JobControl& control) {
        if (request_.kind == TimeInput::Kind::Samples) {
            SoundSamples sound;
            // A read failure leaves its reason in job_error_, which Finish shows in place of the
            // cancel text.
            if (!reader_.Read(request_.path, sound, job_error_)) return false;
            job_input_ = SoundInput(request_, std::move(sound));
        } else {
            job_input_ = SynthesizedInput(request_);
        }
        const ChainModel model = BuildChainModel(chain_);
        // Sized by the input's row count, so the input has to be read or synthesized first.
        job_traces_ = std::make_unique<TimeTraces>(job_input_.rows, job_input_.rate);
        TimeHeadroomSink headroom(re_, chain_.switches);
        std::atomic<bool> cancel{false};
        // One pass over the signal feeds both the traces and the headroom, so the table and the
        // plot describe the same rows.
        ProgressSink sink({job_traces_.get(), &headroom}, job_input_.rows, control, cancel);
        // The second test catches a cancel that arrived after the last block, when the chain had
        // already run to its end.
        const bool complete = RunTimeResponse(model, job_input_, sink, &cancel) && !control.CancelRequested();
        if (complete) job_headroom_ = headroom.Result(limits_);
        control.SetProgress(1.0);
        return complete;
    });
    if (!started) {
        job_ = Job::None;
        error = "Another computation is still running.";
    }
    return started;
}

bool TimeSession::ExportCsv(std::string& error) {
    // Returns false with error untouched when there is nothing to export; dismissing the file
    // dialog below does the same. A caller should show error only if it has text.
    if (!HasResult() || view_ == nullptr) return false;
    if (Running()) {
        error = "The run started last is still going.";
        return false;
    }
    std::string path;
    if (!view_->ChooseCsvFile(path)) return false;
    run_.Join();
    job_ = Job::Export;
    job_path_ = path;
    job_error_.clear();
    const bool started = run_.Start([this](JobControl& control) {
        const ChainModel model = BuildChainModel(chain_);
        TimeCsvSink csv;
        std::atomic<bool> cancel{false};
        // Works from input_, the input of the result on show, so the saved rows belong to the plot
        // even if request_ has changed since.
        ProgressSink sink({&csv}, input_.rows, control, cancel);
        // The CSV text is gathered in memory and written after this test, so a run cancelled by
        // then leaves the file untouched.
        if (!RunTimeResponse(model, input_, sink, &cancel) || control.CancelRequested()) return false;
        FileError err;
        if (!SaveFileSafely(job_path_, csv.Text(), err)) {
            job_error_ = err.UserText();
            return false;
        }
        return true;
    });
    if (!started) {
        job_ = Job::None;
        error = "Another computation is still running.";
    }
    return started;
}

bool TimeSession::Finish(std::string& message) {
    const RunEnd end = run_.Join();
    // Taken and cleared at once, so each path below leaves job_ at None and a second call reports
    // nothing.
    const Job job = job_;
    job_ = Job::None;
    if (end == RunEnd::NotStarted || job == Job::None) return false;
    if (end != RunEnd::Complete) {
        // A cancel takes precedence over any error text, and a failure without text is worded as a
        // cancel too.
        if (end == RunEnd::Cancelled || job_error_.empty()) {
            message = job == Job::Run ? "Cancelled: the plot is as it was." : "Cancelled: nothing was saved.";
        } else {
            message = job_error_;
        }
        // Frees the unfinished traces; traces_ is separate, so the earlier plot stays.
        job_traces_.reset();
        return false;
    }
    // Must return before the moves below: an export fills no job_traces_, and moving that null
    // pointer would wipe the plot on show.
    if (job == Job::Export) {
        message = "Saved " + job_path_ + ".";
        return true;
    }
    // Traces, input, headroom and request are replaced together, so caption, plot, tables and CSV
    // export keep describing one run.
    traces_ = std::move(job_traces_);
    input_ = std::move(job_input_);
    job_input_ = {};
    headroom_ = job_headroom_;
    shown_request_ = request_;
    message = "Computed ";
    // Nine digits keep long counts exact: 600 s at 48000 rows a second is 28800000, which has
    // eight.
    message += FormatSignificant(static_cast<double>(input_.rows), 9);
    message += " samples at ";
    message += Number(input_.rate, "Hz.");
    return true;
}

std::vector<ChainSignal> TimeSession::Signals() const {
    std::vector<ChainSignal> out;
    for (const ChainSignalInfo& info : ChainSignalInfos()) {
        // DriverI is left out even when the design has it. Plot goes through this list, so ticking
        // a signal missing here draws nothing.
        if (info.id != ChainSignal::DriverI && HasSignal(chain_.switches, info.id)) out.push_back(info.id);
    }
    return out;
}

bool TimeSession::Shown(ChainSignal s) const { return shown_[static_cast<std::size_t>(s)]; }

void TimeSession::SetShown(ChainSignal s, bool shown) { shown_[static_cast<std::size_t>(s)] = shown; }

TimePlot TimeSession::Plot() const {
    TimePlot p;
    // A borrowed pointer, null before the first result. The plot must not be kept past a Finish
    // that replaces traces_.
    p.traces = traces_.get();
    for (ChainSignal s : Signals()) {
        if (Shown(s)) p.shown.push_back(s);
    }
    p.colors = colors_;
    p.limits = limits_;
    p.white_bkgd = white_;
    return p;
}

void TimeSession::Draw(Canvas& canvas) const { DrawTimePlot(canvas, Plot(), geometry_); }

std::vector<ReadoutLine> TimeSession::ReadoutAt(int x) const { return TimeReadout(Plot(), x, geometry_); }

void TimeSession::DrawCursor(Canvas& canvas, int x) const {
    const std::vector<ReadoutLine> lines = ReadoutAt(x);
    if (lines.empty()) return;
    const GridColors grid = GridColorsFor(white_);
    canvas.SetPenWidth(1);
    canvas.SetPenStyle(PenStyle::Solid);
    canvas.SetPenColor(grid.pen);
    canvas.MoveTo(x, geometry_.PlotTop());
    canvas.LineTo(x, geometry_.PlotBottom());
    int width = 0;
    // The widest line sets the box width, so the texts are measured before the box is drawn.
    for (const ReadoutLine& l : lines) width = std::max(width, canvas.TextWidth(l.text));
    const int line = canvas.TextHeight(), pad = 4;
    const int bw = width + 2 * pad, bh = static_cast<int>(lines.size()) * line + 2 * pad;
    // Beside the cursor, on the side with room for the box.
    const int bx = x + 8 + bw <= geometry_.PlotRight() ? x + 8 : x - 8 - bw;
    // Keeps the box's lower edge 30 pixels above the plot's bottom, however many lines it holds.
    const int by = geometry_.PlotBottom() - bh - 30;
    canvas.SetBrushColor(grid.brush);
    canvas.Rectangle(bx, by, bx + bw, by + bh);
    int y = by + pad;
    for (const ReadoutLine& l : lines) {
        canvas.SetFontColor(l.color);
        canvas.TextOut(bx + pad, y, l.text);
        y += line;
    }
}

std::vector<TimeTableRow> TimeSession::HeadroomRows() const {
    std::vector<TimeTableRow> rows;
    if (!HasResult()) return rows;
    const TimeHeadroom& h = headroom_;
    // Peak times are held in seconds and shown in ms.
    const auto peak = [&rows](const char* caption, const TimePeak& p, std::string_view unit) {
        rows.push_back({caption, Number(p.value, unit) + " at " + Milliseconds(p.t)});
    };
    // Excursion reads in mm, as Xmax is typed.
    rows.push_back({"Peak excursion", Number(h.speaker_x.value * 1000.0, "mm") + " at " + Milliseconds(h.speaker_x.t)});
    peak("Peak amplifier voltage", h.amp_v, "V");
    peak("Peak amplifier current", h.amp_i, "A");
    if (h.has_line) peak("Peak line stage voltage", h.line, "V");
    rows.push_back({"Mean voice coil power", Number(h.mean_pvc, "W")});
    rows.push_back({"Peak SPL at 1 m", Number(h.peak_spl, "dB")});
    // Having no limits and having limits that never bind are told apart, since both would
    // otherwise leave the gain without a meaning.
    if (!limits_.AnySet()) {
        rows.push_back({"Headroom", "no limit set"});
    } else if (!h.limited) {
        rows.push_back({"Headroom", "no limit reached"});
    } else {
        // A gain of 3.217 reached at 0.01234 s reads "3.217 dB to", the limit's name, then "at
        // 12.34 ms". For Pe the time is left off.
        std::string value = Number(h.max_gain, "dB") + " to " + std::string(Info(h.max_gain_limit).name);
        if (h.max_gain_limit != Limit::Pe) value += " at " + Milliseconds(h.max_gain_t);
        rows.push_back({"Headroom", value});
    }
    return rows;
}

std::vector<TimeTableRow> TimeSession::PoleRows() const {
    std::vector<TimeTableRow> rows;
    if (!chain_ok_) return rows;
    for (const PoleZero& z : AcousticPolesAndZeros(chain_)) {
        std::string caption(z.block);
        caption += z.pole ? " pole" : " zero";
        std::string value = Number(z.freq, "Hz");
        // A pair shows its Q, as in "35.21 Hz, Q 0.7071"; a single one reads "35.21 Hz, real".
        value += z.pair ? ", Q " + FormatSignificant(z.q, 4) : std::string(", real");
        rows.push_back({caption, value});
    }
    return rows;
}

void TimeSession::ExportPicture() {
    if (!HasResult() || view_ == nullptr) return;
    std::string path;
    if (!view_->ChoosePictureFile(path)) return;
    PictureFormat format;
    const std::string target = PictureFileName(path, format);
    // The dialog confirmed replacing the name the user picked. When PictureFileName changes that
    // name, the new one may belong to another existing file, so it is asked about here.
    if (target != path && view_->FileExists(target) && !view_->ConfirmReplace(target)) return;
    const TimePlot plot = Plot();
    const GraphGeometry g = geometry_;
    std::string error;
    if (!view_->WritePicture(target, format, g.SurfaceWidth(), g.SurfaceHeight(),
                            [&](Canvas& canvas) { DrawTimePlot(canvas, plot, g); }, error)) {
        view_->ShowError(error);
    }
}

}  // namespace korvanel

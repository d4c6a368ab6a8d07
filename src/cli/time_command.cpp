/*
 * Computes the design's response over time and reports it as text, a table and pictures.
 * PrepareTime builds the chain and the input signal into a TimeRun, and RunTime must follow with
 * the same options once that has returned 0. RunTime sends the rows through the chain once, with a
 * FanOut passing each block to the sinks that the options call for. The sinks' results are read
 * after that pass. Files are staged in the output batch, while poles and headroom go straight to
 * the output stream.
 */
#include "time_command.h"

#include "complaint.h"
#include "core/files/safe_save.h"
#include "core/text/significant_text.h"
#include "core/transient/pole_zero.h"
#include "core/transient/time_csv.h"
#include "core/timeplot/time_plot.h"
#include "core/transient/time_headroom.h"
#include "render/picture_files.h"

namespace korvanel::cli {

namespace {

// Hands every block to each sink in turn.
class FanOut : public TimeRowSink {
public:
    // The pointer is not owned: a sink must outlive the FanOut's last call of Rows. Sinks receive
    // each block in the order they were added.
    void Add(TimeRowSink* s) { sinks_.push_back(s); }
    void Rows(const TimeBlock& b) override {
        for (TimeRowSink* s : sinks_) s->Rows(b);
    }

private:
    std::vector<TimeRowSink*> sinks_;
};

void PrintTimeHeadroom(const TimeHeadroom& h, std::ostream& out) {
    const auto line = [&out](const char* name, const std::string& value, const char* unit) {
        out << name << '\t' << value << '\t' << unit << '\n';
    };
    const auto number = [](double v) { return FormatSignificant(v, 9); };
    line("peak_SpeakerX", number(h.speaker_x.value), "m");
    line("peak_AmpV", number(h.amp_v.value), "V");
    line("peak_AmpI", number(h.amp_i.value), "A");
    // The line voltage has a row only when has_line is set, so a reader of the report should look
    // rows up by name and not by position.
    if (h.has_line) line("peak_Vline", number(h.line.value), "V");
    line("mean_Pvc", number(h.mean_pvc), "W");
    line("peak_spl", number(h.peak_spl), "dB");
}

// Both branches print the same three names, so a script finds them whether or not a limit applies.
// The limit's row ends in a tab because its unit column is empty.
void PrintGain(const TimeHeadroom& h, std::ostream& out) {
    if (!h.limited) {
        // Only Vline is set and no network is in: nothing limits this signal.
        out << "max_gain\t+Inf\tdB\nmax_gain_limit\tnone\t\nmax_gain_t\tNan\ts\n";
        return;
    }
    out << "max_gain\t" << FormatSignificant(h.max_gain, 9) << "\tdB\n"
        << "max_gain_limit\t" << Info(h.max_gain_limit).name << "\t\n"
        << "max_gain_t\t" << FormatSignificant(h.max_gain_t, 9) << "\ts\n";
}

// The plot of the signals asked for, as PNG and SVG, staged with the others.
bool StageTimePictures(const TimeOptions& t, const TimeRun& run, const TimeTraces& traces, const Limits& limits,
                       bool white, OutputBatch& outputs, std::ostream& err) {
    TimePlot plot;
    // The plot keeps a pointer to the traces, so they must stay alive until both pictures are
    // encoded.
    plot.traces = &traces;
    plot.shown = t.show;
    plot.colors = DefaultTraceColors();
    plot.limits = limits;
    plot.white_bkgd = white;
    plot.header = run.picture_header;
    const GraphGeometry geometry;
    // Captures by reference, which holds because the function is used only inside this call. Both
    // formats share it and so show the same drawing.
    const render::DrawFunction draw = [&](Canvas& canvas) { DrawTimePlot(canvas, plot, geometry); };
    for (const bool png : {true, false}) {
        const std::string& path = png ? t.png_path : t.svg_path;
        if (path.empty()) continue;
        std::string bytes, error;
        const int w = geometry.SurfaceWidth(), h = geometry.SurfaceHeight();
        const bool encoded = png ? render::EncodePng(path, w, h, draw, bytes, error)
                                 : render::EncodeSvg(path, w, h, draw, bytes, error);
        FileError e;
        // Staged only after a successful encoding. A refusal by the batch puts its text into
        // `error`, so the test below catches both kinds of failure and prints whichever message
        // applies.
        if (encoded && !outputs.Add(path, bytes, e)) error = e.UserText();
        if (!encoded || !error.empty()) {
            Complain(err, error);
            return false;
        }
    }
    return true;
}

}  // namespace

int PrepareTime(const TimeOptions& t, const ParameterSet& p, const SweepSettings& s, SoundReader& reader,
                TimeRun& out, std::ostream& err) {
    if (!t.active && !t.poles) return 0;
    std::string error;
    // Built for --poles alone too, since the poles and zeros are read from the chain and need no
    // input signal.
    if (!BuildChainFunctions(p, s, out.chain, error)) {
        Complain(err, "no time response: " + error);
        return 2;
    }
    if (!t.active) return 0;
    // Step and burst are synthesized from the request and need no file; only the Samples kind goes
    // on to the reader.
    if (t.request.kind != TimeInput::Kind::Samples) {
        out.input = SynthesizedInput(t.request);
        return 0;
    }
    SoundSamples sound;
    if (!reader.Read(t.request.path, sound, error)) {
        Complain(err, error);
        return 1;
    }
    out.input = SoundInput(t.request, std::move(sound));
    return 0;
}

int RunTime(const TimeOptions& t, const TimeRun& run, const ParameterSet& p, const Limits& limits, bool white,
            OutputBatch& outputs, std::ostream& out, std::ostream& err) {
    if (t.poles) {
        for (const PoleZero& z : AcousticPolesAndZeros(run.chain)) {
            out << z.block << '\t' << (z.pole ? "pole" : "zero") << '\t' << FormatSignificant(z.freq, 9) << '\t'
                << (z.pair ? FormatSignificant(z.q, 9) : std::string("real")) << '\n';
        }
    }
    // With --time and --poles but no output made of rows, the work ends here and the response is
    // never computed.
    if (!t.active || !t.NeedsRows()) return 0;
    const ChainModel model = BuildChainModel(run.chain);
    FanOut sinks;
    // The sinks are locals declared before the run, and only those asked for are added to the
    // FanOut.
    TimeHeadroomSink headroom(p.Re, run.chain.switches);
    if (t.headroom) sinks.Add(&headroom);
    TimeCsvSink csv;
    if (!t.export_path.empty()) sinks.Add(&csv);
    const bool pictures = !t.png_path.empty() || !t.svg_path.empty();
    // Sized for the whole input when a picture is wanted, and for 0 rows otherwise.
    TimeTraces traces(pictures ? run.input.rows : 0, run.input.rate);
    if (pictures) sinks.Add(&traces);
    RunTimeResponse(model, run.input, sinks);
    // Staging comes before the headroom is printed, so a failure here or in the table below
    // returns 1 without a headroom report. The poles have been printed by then.
    if (pictures && !StageTimePictures(t, run, traces, limits, white, outputs, err)) return 1;
    if (!t.export_path.empty()) {
        FileError e;
        if (!outputs.Add(t.export_path, csv.Text(), e)) {
            Complain(err, e.UserText());
            return 1;
        }
    }
    if (t.headroom) {
        const TimeHeadroom h = headroom.Result(limits);
        PrintTimeHeadroom(h, out);
        // Without any limit set there is nothing to measure a gain against, so the three rows are
        // left out.
        if (limits.AnySet()) PrintGain(h, out);
    }
    return 0;
}

}  // namespace korvanel::cli

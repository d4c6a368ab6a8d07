// The "Time Response" window's logic with a fake view and sound reader: the
// choices it refuses, a run on the background work and what it shows, the
// runs that show nothing, and the exports.
#include "core/form/dialogs/time_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/graph/recording_canvas.h"
#include "core/text/significant_text.h"
#include "support/temp_dir.h"
#include "../form_design.h"
#include "../graph_fixture.h"

namespace korvanel {
namespace {

// Stands in for the sound decoder: it hands out a copy of the preset samples for any path, or
// fails with a message that starts with the path, which lets a test recognise the text when Finish
// passes it on.
struct FakeReader : SoundReader {
    SoundSamples sound;
    bool fail = false;
    bool Read(const std::string& path, SoundSamples& out, std::string& error) override {
        if (fail) {
            error = path + ": not a sound file";
            return false;
        }
        out = sound;
        return true;
    }
};

// Answers the file dialogs from preset strings and records what the session asks for, so exports
// run without a window. No picture file is written: the drawing goes to a recording canvas.
struct FakeView : TimeView {
    std::string csv_path, picture_path;  // "" cancels the dialog
    std::vector<std::string> written, errors;
    PictureFormat format = PictureFormat::Png;
    int width = 0, height = 0;
    RecordingCanvas canvas;
    // The assignment sits inside the test, so path is overwritten even when the dialog counts as
    // cancelled; only the returned value tells the two apart.
    bool ChooseCsvFile(std::string& path) override { return !(path = csv_path).empty(); }
    bool ChoosePictureFile(std::string& path) override { return !(path = picture_path).empty(); }
    bool FileExists(const std::string&) override { return false; }
    bool ConfirmReplace(const std::string&) override { return true; }
    bool WritePicture(const std::string& path, PictureFormat f, int w, int h, const std::function<void(Canvas&)>& draw,
                      std::string&) override {
        written.push_back(path);
        format = f;
        width = w;
        height = h;
        draw(canvas);
        return true;
    }
    void ShowError(const std::string& message) override { errors.push_back(message); }
};

// The session is held by pointer because the design's switches and limits are set before it is
// built. It is declared last and so is destroyed before the work, design, reader and view it was
// given.
struct TimeSessionFixture : ::testing::Test {
    testing::FormDesign design;
    BackgroundWork work{1};
    FakeReader reader;
    FakeView view;
    std::unique_ptr<TimeSession> session;
    void Open(bool low_up = false) {
        design.settings.use_low_up = low_up;
        session = std::make_unique<TimeSession>(work, design, reader, true);
        session->SetView(&view);
    }
    void Wait() {
        // Allows at least a minute, 60000 polls of 1 ms, before the run counts as stuck.
        for (int i = 0; i < 60000 && session->Running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_FALSE(session->Running());
    }
    // Starts, waits and finishes as the window's poll would; Finish's answer.
    bool RunToEnd(const TimeChoices& c, std::string& message) {
        std::string error;
        // A refused start is recorded as a failure here, so a false return from this helper is
        // meant to come from a run that started and then failed.
        EXPECT_TRUE(session->Start(c, error)) << error;
        Wait();
        return session->Finish(message);
    }
    // Takes the session's defaults and changes only the duration, so Open must have been called
    // first.
    TimeChoices Step(const char* duration = "0.2") {
        TimeChoices c = session->Defaults();
        c.duration = duration;
        return c;
    }
};

TEST_F(TimeSessionFixture, BadChoicesAreRefusedWithNothingStarted) {
    Open();
    struct Case {
        TimeSignalKind kind;
        std::string duration, freq, cycles, path, level, message;
    };
    // Each message is a fragment that must appear in the error. The durations sit around the limit
    // of 600 seconds, and a cycle count must be whole and above zero, so both 2.5 and 0 fail
    // alike. A file of blanks counts as no file.
    const Case cases[] = {
        {TimeSignalKind::Step, "0", "40", "4", "", "0", "Duration"},
        {TimeSignalKind::Step, "600.5", "40", "4", "", "0", "at most 600"},
        {TimeSignalKind::Burst, "1", "-3", "4", "", "0", "Frequency"},
        {TimeSignalKind::Burst, "1", "40", "2.5", "", "0", "whole number"},
        {TimeSignalKind::Burst, "1", "40", "0", "", "0", "whole number"},
        {TimeSignalKind::File, "", "", "", "  ", "0", "Choose a sound file"},
        {TimeSignalKind::File, "", "", "", "a.wav", "loud", "Level"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(session->Start({c.kind, c.duration, c.freq, c.cycles, c.path, c.level}, error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_FALSE(session->Running());
    }
    std::string message;
    // Finish is also callable when nothing was started: it returns false, and the session still
    // shows its empty state.
    EXPECT_FALSE(session->Finish(message));
    EXPECT_FALSE(session->HasResult());
    EXPECT_TRUE(session->HeadroomRows().empty());
    EXPECT_EQ(session->Caption(), "Time Response");
}

TEST_F(TimeSessionFixture, AStepShowsItsPlotReadoutAndHeadroomAgainstTheLimits) {
    design.limits[Limit::Xmax] = 0.5;  // mm
    Open(true);
    // The poles are known before any run: the box's pair, the Low-Up's.
    const std::vector<TimeTableRow> poles = session->PoleRows();
    ASSERT_FALSE(poles.empty());
    EXPECT_EQ(poles.front().caption, "box pole");
    EXPECT_NE(poles.front().value.find(", Q "), std::string::npos);
    EXPECT_TRUE(std::any_of(poles.begin(), poles.end(), [](const TimeTableRow& r) { return r.caption.starts_with("lowup"); }));

    const std::vector<ChainSignal> signals = session->Signals();
    // The signals follow the switches: the Low-Up is on and appears exactly once, while the
    // compensator is off and has no entry.
    EXPECT_EQ(std::count(signals.begin(), signals.end(), ChainSignal::Vlowup), 1);
    EXPECT_EQ(std::count(signals.begin(), signals.end(), ChainSignal::Vcomp), 0);
    std::string message;
    ASSERT_TRUE(RunToEnd(Step(), message)) << message;
    // 0.2 s at 48000 Hz is 9600 steps, and the sample at t = 0 makes 9601.
    EXPECT_EQ(message, "Computed 9601 samples at 48000 Hz.");
    EXPECT_EQ(session->Caption(), "Time Response: step");

    // The headroom as the chain computes it, in the table's words.
    const ChainModel model = [&] {
        ChainFunctions f;
        std::string e;
        EXPECT_TRUE(BuildChainFunctions(design.Design(), design.settings, f, e));
        return BuildChainModel(f);
    }();
    TimeRequest r;
    // Only the duration is set, so the comparison relies on the request's other defaults matching
    // the session's step choices.
    r.duration = 0.2;
    TimeHeadroomSink sink(design.Design().Re, design.settings);
    RunTimeResponse(model, SynthesizedInput(r), sink);
    const TimeHeadroom h = sink.Result(design.limits);
    const std::vector<TimeTableRow> rows = session->HeadroomRows();
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0].caption, "Peak excursion");
    // The cell holds a number and more text after a space, so only the part before the space is
    // compared. The sink works in metres, and the factor 1000 turns that into the millimetres
    // shown.
    EXPECT_EQ(rows[0].value.substr(0, rows[0].value.find(' ')), FormatSignificant(h.speaker_x.value * 1000.0, 4));
    EXPECT_EQ(rows[3].caption, "Peak line stage voltage");
    // The gain and its time are read only when a limit applies, so this must hold before the last
    // row is checked.
    ASSERT_TRUE(h.limited);
    EXPECT_EQ(rows[6].value, FormatSignificant(h.max_gain, 4) + " dB to Xmax at " +
                                 FormatSignificant(h.max_gain_t * 1000.0, 4) + " ms");

    // The plot: the ticked signals only; Xmax's dashes on SpeakerX.
    session->SetSurfaceSize(800, 500);
    EXPECT_EQ(session->ReadoutAt(40).size(), 3u);  // t, Pressure, SpeakerX
    // One signal is hidden and another shown, so the readout keeps three lines while its second
    // line changes; a count alone would not reveal the swap.
    session->SetShown(ChainSignal::Pressure, false);
    session->SetShown(ChainSignal::Vlowup, true);
    const std::vector<ReadoutLine> readout = session->ReadoutAt(40);
    ASSERT_EQ(readout.size(), 3u);
    EXPECT_TRUE(readout[1].text.starts_with("Vlowup: "));
    EXPECT_EQ(readout[1].color, session->SignalColor(ChainSignal::Vlowup));
    RecordingCanvas c;
    session->Draw(c);
    const auto colored = [&c](Color color) {
        return std::count_if(c.Lines().begin(), c.Lines().end(), [&](const DrawnLine& l) { return l.color == color; });
    };
    // Lines are told apart by colour alone, so the check depends on no other drawn element sharing
    // the hidden signal's colour.
    EXPECT_EQ(colored(session->SignalColor(ChainSignal::Pressure)), 0);
    EXPECT_GT(colored(session->SignalColor(ChainSignal::Vlowup)), 100);
    EXPECT_TRUE(session->ReadoutAt(2).empty());  // left of the plot
}

TEST_F(TimeSessionFixture, AFailedOrCancelledRunKeepsTheLastResult) {
    Open();
    std::string message;
    ASSERT_TRUE(RunToEnd(Step(), message)) << message;
    const std::vector<TimeTableRow> before = session->HeadroomRows();

    reader.fail = true;
    TimeChoices file = session->Defaults();
    file.kind = TimeSignalKind::File;
    file.path = "/music/kick.flac";
    // An unreadable file does not stop Start: the sound is read during the run and the reader's
    // error comes out of Finish, with the earlier rows untouched.
    EXPECT_FALSE(RunToEnd(file, message));
    EXPECT_EQ(message, "/music/kick.flac: not a sound file");
    EXPECT_EQ(session->HeadroomRows(), before);

    std::string error;
    // 600 seconds is the longest duration accepted, 28.8 million steps at 48000 Hz, which leaves
    // time for the second Start and the Cancel to arrive while the run is going.
    ASSERT_TRUE(session->Start(Step("600"), error)) << error;
    EXPECT_FALSE(session->Start(Step(), error));  // one run at a time
    session->Cancel();
    // Cancel is a request, so the run has to end before Finish can report it.
    Wait();
    EXPECT_FALSE(session->Finish(message));
    EXPECT_EQ(message, "Cancelled: the plot is as it was.");
    EXPECT_EQ(session->HeadroomRows(), before);
    EXPECT_EQ(session->Caption(), "Time Response: step");

    // A sound file at its own rate and level.
    reader.fail = false;
    reader.sound.rate = 8000.0;
    reader.sound.mono.assign(800, 0.5);
    file.level = "-6";
    ASSERT_TRUE(RunToEnd(file, message)) << message;
    // A file gives exactly its own 800 samples at its own rate, without the additional sample a
    // step of fixed duration gets.
    EXPECT_EQ(message, "Computed 800 samples at 8000 Hz.");
    // The caption keeps only the file's name, without its folder, and adds the level.
    EXPECT_EQ(session->Caption(), "Time Response: kick.flac -6 dB");
}

TEST_F(TimeSessionFixture, ExportsTheRowsAndThePictureOfTheLastRun) {
    Open();
    testing::TempDir dir;
    std::string error, message;
    // The path is set before the first export, so the refusal below comes from the missing result
    // and not from a cancelled dialog.
    view.csv_path = dir / "t.csv";
    EXPECT_FALSE(session->ExportCsv(error));  // nothing run yet
    ASSERT_TRUE(RunToEnd(Step("0.01"), message)) << message;
    // The export runs on the background work like a computation: a true return means only that it
    // started, and the file may be read after Wait and Finish.
    ASSERT_TRUE(session->ExportCsv(error)) << error;
    Wait();
    ASSERT_TRUE(session->Finish(message)) << message;
    EXPECT_EQ(message, "Saved " + dir / "t.csv" + ".");
    const std::string csv = testing::ReadBytes(dir / "t.csv");
    EXPECT_EQ(csv.substr(0, csv.find('\n')), "t_s,Vin_V,AmpV_V,AmpI_A,ConeVelocity_m_s,SpeakerX_m,Pressure_Pa");
    // 0.01 s at 48000 Hz gives 480 steps and so 481 rows; with the header that is 482 line ends,
    // the last row's included.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 482);  // the header and 481 rows

    view.csv_path.clear();  // the dialog cancelled: nothing runs
    EXPECT_FALSE(session->ExportCsv(error));
    EXPECT_FALSE(session->Running());

    session->SetSurfaceSize(900, 600);
    view.picture_path = dir / "plot.svg";
    session->ExportPicture();
    ASSERT_EQ(view.written, std::vector<std::string>{dir / "plot.svg"});
    // The format follows the file's extension. The view starts with Png, so Svg here shows that
    // the session passed it on.
    EXPECT_EQ(view.format, PictureFormat::Svg);
    // The picture takes the size of the plot's surface as last set, not a fixed one.
    EXPECT_EQ(view.width, 900);
    EXPECT_EQ(view.height, 600);
    EXPECT_GT(view.canvas.Lines().size(), 100u);
    EXPECT_TRUE(view.errors.empty());
}

// The plot's menu opens the window once curves are drawn, with the graph's
// background, the design's limits and the reader and work the program set.
struct OpenFromGraph : testing::GraphFixture {
    testing::FormDesign design;
    BackgroundWork work{1};
    FakeReader reader;
};

TEST_F(OpenFromGraph, OpensOnceCurvesAreDrawnWithTheGraphsWork) {
    Create();
    FillCurves();
    form->SetDesignEditor(&design);
    form->SetBackgroundWork(&work);
    int opened = 0;
    // The callback stands in for the dialog and receives a session that is ready to use: the poles
    // can be read although nothing has been run.
    view.time_dialog = [&](TimeSession& s) {
        ++opened;
        EXPECT_EQ(s.Caption(), "Time Response");
        EXPECT_FALSE(s.PoleRows().empty());
    };
    form->SetSoundReader(&reader);
    form->OpenTimeResponse();
    EXPECT_EQ(opened, 0);  // nothing drawn yet
    Plot(false);
    // With curves drawn, only the reader is taken away, which shows that its absence alone keeps
    // the window closed.
    form->SetSoundReader(nullptr);
    form->OpenTimeResponse();
    EXPECT_EQ(opened, 0);
    form->SetSoundReader(&reader);
    form->OpenTimeResponse();
    // The count rises only now, when drawn curves, the design, the work and a reader are all
    // present.
    EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace korvanel

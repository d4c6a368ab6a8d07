/*
 * Runs a GraphForm against a recording view and follows it from creation through plotting, cursor
 * movement, held references, saving, export, loaded measurements and driver fitting. The fixture's
 * Create makes the form, and Plot gives it the curves plus a callback through which the form asks
 * for redraws. Dialog answers are placed in the view before the call that needs them, and the
 * effects are read from the view or from files on disk. For fitting, a recording design editor
 * takes the values the form types. Tests tell curves apart by line colour and by their order on
 * the canvas.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <numbers>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/form/graph_form.h"
#include "core/graph/graph_geometry.h"
#include "core/graph/log_grid.h"
#include "core/graph/recording_canvas.h"
#include "core/text/number_text.h"
#include "core/text/significant_text.h"
#include "support/temp_dir.h"

namespace korvanel {
namespace {

// Setters store the latest value, while descriptions, errors and pictures collect everything until
// a test clears them. Nothing is shown on screen, and a dialog returns at once with the prepared
// answer.
class FakeGraphView : public GraphView {
public:
    std::string caption = "FrmLogGraph (design)";
    // Starts at a value other than the 1000 expected after a plot, which makes the form's SetWidth
    // call visible.
    int width = 1121;
    std::map<ScaleControl, std::string> texts;
    std::map<ScaleControl, std::int16_t> positions;
    RecordingCanvas canvas;
    int drawings = 0;
    void SetCaption(const std::string& c) override { caption = c; }
    void SetWidth(int w) override { width = w; }
    void SetScaleText(ScaleControl c, const std::string& t) override { texts[c] = t; }
    void SetScalePosition(ScaleControl c, std::int16_t p) override { positions[c] = p; }
    Canvas& BeginDrawing() override {
        // Each drawing starts from an empty canvas. Without this, lines of a removed reference or
        // measurement would still be found after the redraw.
        canvas.Clear();
        return canvas;
    }
    // Rises once per completed drawing, whether a test or the form's callback started it.
    void EndDrawing() override { ++drawings; }

    std::vector<std::string> descriptions;  // one per cursor change
    GraphCommands commands;
    std::vector<std::string> errors;
    std::string file_answer;  // "" cancels
    // Index into curves_offered that the export dialog reports as the user's choice.
    std::size_t curve_answer = 0;
    std::vector<std::string> curves_offered;
    bool file_exists = false, replace_answer = false;
    int replace_questions = 0;
    struct Written {
        std::string path;
        PictureFormat format;
        RecordingCanvas picture;
    };
    std::vector<Written> pictures;
    std::string write_error;

    void CursorChanged(const std::string& d) override { descriptions.push_back(d); }
    void SetCommandsEnabled(const GraphCommands& c) override { commands = c; }
    void ShowError(const std::string& m) override { errors.push_back(m); }
    bool ChoosePictureFile(std::string& path) override {
        path = file_answer;
        // The form learns of a cancel from the return value; the path is then empty as well.
        return !path.empty();
    }
    bool ChooseExportFile(const std::vector<std::string>& curves, std::string& path, std::size_t& choice) override {
        curves_offered = curves;
        path = file_answer;
        choice = curve_answer;
        return !path.empty();
    }
    bool ConfirmReplace(const std::string&) override {
        // Counted apart from the answer, so a test can tell a question answered with no from one
        // never asked.
        ++replace_questions;
        return replace_answer;
    }
    bool WritePicture(const std::string& path, PictureFormat format, const std::function<void(Canvas&)>& draw,
                      std::string& error) override {
        // A non-empty write_error makes every write fail with that text, before a picture is
        // recorded.
        if (!write_error.empty()) {
            error = write_error;
            return false;
        }
        pictures.push_back({path, format, {}});
        // Draws into the stored entry, so the recorded lines are those of the saved picture and
        // stay separate from the view's own canvas.
        draw(pictures.back().picture);
        return true;
    }
    bool FileExists(const std::string&) override { return file_exists; }
    bool ChooseMeasurementFile(std::string& path) override {
        // Counted even when the answer is a cancel, so an unchanged count proves that no dialog
        // was opened.
        ++measurement_dialogs;
        path = file_answer;
        return !path.empty();
    }
    int measurement_dialogs = 0;
    std::function<void(FitSession&)> fit_dialog;
    void RunFitDialog(FitSession& session) override {
        // The session can be used only during this call. With no function set, the dialog does
        // nothing, as an empty std::function would throw if called.
        if (fit_dialog) fit_dialog(session);
    }
    std::function<void(OptimizeSession&, const OptimizeChoices&)> optimize_dialog;
    void RunOptimizeDialog(OptimizeSession& session, const OptimizeChoices& defaults) override {
        if (optimize_dialog) optimize_dialog(session, defaults);
    }
};

// The leading :: picks GoogleTest's namespace, because within korvanel the plain name testing
// finds korvanel::testing, where TempDir comes from.
struct GraphFixture : ::testing::Test {
    // Comes before form so that it outlives it: members are destroyed in reverse order, and the
    // form keeps calling the view it was built with.
    FakeGraphView view;
    std::unique_ptr<GraphForm> form;
    CurveStore curves;
    // Counts the redraws the form asked for. A Plot call made directly by a test does not add to
    // it.
    int redraws = 0;
    // Has to run before anything uses form, which is null until then.
    void Create(const ScalePositions& p = kDefaultScalePositions) {
        form = std::make_unique<GraphForm>(view, p);
        form->FormCreate();
    }
    ShownCurves shown{};
    void Plot(bool show_first) {
        PlotRequest r{1, 3, &curves, {}, DefaultTraceColors(), "Korvanel V 1.0 .... Defaults", {}, "Defaults"};
        // Taken from the member at each call, so a redraw sees what shown holds at that time;
        // show_first then decides the first entry alone.
        r.show = shown;
        r.show[0] = show_first;
        // The form keeps this for later. When run, it plots with the same show_first and so
        // supplies the next callback too.
        form->Plot(r, [this, show_first] {
            ++redraws;
            Plot(show_first);
        });
    }
    // Zspkr and Spl with values that tell the points apart.
    void FillCurves() {
        for (std::size_t i = 0; i < kSweepPoints; ++i) {
            // The value encodes the point: (value - 5) * 100 is the index, so 6.5 belongs to point
            // 150 and 10 to point 500.
            curves.Amp(Curve::Zspkr)[i] = 5.0 + static_cast<double>(i) / 100.0;
            curves.Phase(Curve::Zspkr)[i] = -10.0;
            curves.Amp(Curve::Spl)[i] = 80.0;
            curves.Phase(Curve::Spl)[i] = 45.0;
        }
        // Only Spl is switched on here. Zspkr is controlled by the argument of Plot, which lets a
        // test show one curve or both.
        shown[static_cast<std::size_t>(Curve::Spl)] = true;
    }
};

// Creation fills every scale field from the positions but must not begin a drawing, as no curves
// have been handed over yet.
TEST_F(GraphFixture, CreationFillsTheFieldsAndDrawsNothing) {
    Create();
    EXPECT_EQ(view.texts[ScaleControl::AmplitudePerDiv], "10");
    EXPECT_EQ(view.texts[ScaleControl::AmplitudeOffset], " 0");
    EXPECT_EQ(view.texts[ScaleControl::NDivs], "10");
    EXPECT_EQ(view.texts[ScaleControl::PhasePerDiv], "45");
    EXPECT_EQ(view.texts[ScaleControl::PhaseOffset], " 4");
    EXPECT_EQ(view.drawings, 0);
    EXPECT_EQ(view.caption, "FrmLogGraph (design)");
    EXPECT_TRUE(form->GraphReady());
}

// A change of scale is stored at any time, but it can lead to a redraw only after a plot has
// supplied the callback.
TEST_F(GraphFixture, ScaleChangesRedrawOnlyOnceADrawingExists) {
    Create();
    form->UpDownClick(ScaleControl::NDivs, 12);  // before the first plot: field only
    EXPECT_EQ(view.texts[ScaleControl::NDivs], "12");
    EXPECT_EQ(redraws, 0);
    Plot(true);
    EXPECT_EQ(view.caption, "Korvanel V 1.0 .... Defaults");
    EXPECT_EQ(view.width, 1000);
    EXPECT_EQ(view.drawings, 1);
    // Position 0 is the lowest step, not zero degrees, so the field reads " 5". The form redraws
    // by itself, which takes the count from 0 to 1.
    form->UpDownClick(ScaleControl::PhasePerDiv, 0);
    EXPECT_EQ(view.texts[ScaleControl::PhasePerDiv], " 5");
    EXPECT_EQ(redraws, 1);
    form->CbxWhiteBkgdClick(true);
    EXPECT_EQ(redraws, 2);
    EXPECT_TRUE(form->Scales().WhiteBkgd());
}

// Zero divisions could not be drawn, so the form swaps in 10 and reports it back to the view.
// Without that the field would show one number and the plot use another.
TEST_F(GraphFixture, UndrawablePositionsFallBackToTheDefault) {
    Create({2, 0, 0, 3, 4});  // a settings file with no divisions
    EXPECT_EQ(view.positions[ScaleControl::NDivs], 10);
    EXPECT_EQ(view.texts[ScaleControl::NDivs], "10");
    EXPECT_EQ(form->Scales().Positions()[2], 10);
    // Passing false with shown still empty plots no curve, so the lines must come from the rest of
    // the picture.
    Plot(false);
    EXPECT_FALSE(view.canvas.Lines().empty());
}

// The 500 is half the divisor and makes the integer division round to nearest: with a width of
// 850, point 1 gives 1350 / 1000 = 1 and not 0. Point 0 gives kPlotLeft exactly.
int PlotX(int index) { return graph::kPlotLeft + (graph::kPlotWidth * index + 500) / 1000; }

// Each change of the cursor adds one description, so the size of that list shows whether the form
// reported anything.
TEST_F(GraphFixture, PointerAndKeysMoveTheCursorAndItsReadout) {
    Create();
    form->PointerMoved(PlotX(500), 300);  // nothing drawn yet: nothing to read
    EXPECT_TRUE(view.descriptions.empty());
    FillCurves();
    Plot(true);
    form->PointerMoved(PlotX(500), 300);
    ASSERT_EQ(view.descriptions.size(), 1u);
    EXPECT_EQ(form->Cursor().Index(), 500);
    // "f = ..." first, then the shown curves in drawing order.
    ASSERT_EQ(form->Readout().size(), 3u);
    // The text sent to the view must be the one built from the form's own readout, so the two
    // cannot drift apart.
    EXPECT_EQ(view.descriptions.back(), ReadoutText(form->Readout()));
    EXPECT_EQ(view.descriptions.back().rfind("f = 31.6", 0), 0u) << view.descriptions.back();
    EXPECT_NE(view.descriptions.back().find("Z Spkr in Air: 10 Ohm"), std::string::npos);
    // Only the height differs. The cursor follows the sweep point under the pointer, so no second
    // description may arrive.
    form->PointerMoved(PlotX(500), 301);  // the same point: no change to show
    EXPECT_EQ(view.descriptions.size(), 1u);

    const struct {
        CursorKey key;
        int index;
    } moves[] = {
        {CursorKey::Right, 501}, {CursorKey::Left, 500},   {CursorKey::PageUp, 510}, {CursorKey::PageDown, 500},
        {CursorKey::End, 1000},  {CursorKey::Right, 1000}, {CursorKey::Home, 0},     {CursorKey::Left, 0},
    };
    // Every move starts where the last one ended: 500 to 501 and back, up ten and down ten, then
    // to both ends. Stepping past an end keeps the index and still returns true.
    for (const auto& m : moves) {
        EXPECT_TRUE(form->KeyPressed(m.key));
        EXPECT_EQ(form->Cursor().Index(), m.index);
    }
    EXPECT_TRUE(form->KeyPressed(CursorKey::Escape));
    EXPECT_FALSE(form->Cursor().Shown());
    // Hiding is reported with an empty description, which tells the view to clear its text.
    EXPECT_EQ(view.descriptions.back(), "");
    EXPECT_FALSE(form->KeyPressed(CursorKey::Escape));  // nothing to hide: the key is not ours
    EXPECT_TRUE(form->KeyPressed(CursorKey::Right));    // a move key shows it mid-sweep
    // Index 0 from the last move is forgotten once the cursor is hidden, so it reappears in the
    // middle of the 0 to 1000 range.
    EXPECT_EQ(form->Cursor().Index(), 500);
    // Leaving the plot hides it; so does a pointer outside the plot area.
    form->PointerLeft();
    EXPECT_FALSE(form->Cursor().Shown());
    // Shows the cursor again first; otherwise the next call would have nothing to hide and the
    // check would prove nothing.
    form->PointerMoved(PlotX(10), 300);
    form->PointerMoved(graph::kPlotLeft - 1, 300);
    EXPECT_FALSE(form->Cursor().Shown());
    RecordingCanvas overlay;
    const CursorArea nothing = form->DrawCursorOverlay(overlay);
    // Checks all recorded calls and not just lines, so a stray text or box from a hidden cursor
    // would be caught too.
    EXPECT_TRUE(overlay.Calls().empty());
    EXPECT_EQ(nothing.box.width, 0);
}

TEST_F(GraphFixture, ARedrawRefreshesTheReadoutAndTheOverlayDrawsOverThePicture) {
    Create();
    FillCurves();
    Plot(true);
    form->PointerMoved(PlotX(150), 300);
    const std::string before = view.descriptions.back();
    // Changes the store behind the form's back, from 6.5 to 7.25. The form reads it at the next
    // plot, and the cursor stays on point 150 without another pointer event.
    curves.Amp(Curve::Zspkr)[150] = 7.25;
    Plot(true);
    EXPECT_NE(view.descriptions.back(), before);
    EXPECT_NE(view.descriptions.back().find("Z Spkr in Air: 7.25 Ohm"), std::string::npos);
    // The cursor is drawn only by the overlay, never into the picture.
    RecordingCanvas overlay;
    const CursorArea area = form->DrawCursorOverlay(overlay);
    EXPECT_EQ(area.line.x, PlotX(150));
    EXPECT_GT(area.box.width, 0);
    const Color pen = GridColorsFor(false).pen;
    // Looks for a vertical line in the cursor's column and the grid pen's colour. The test on y1
    // and y2 leaves out single points.
    for (const DrawnLine& l : view.canvas.Lines()) {
        EXPECT_FALSE(l.x1 == PlotX(150) && l.x2 == PlotX(150) && l.y1 != l.y2 && l.color == pen);
    }
}

TEST_F(GraphFixture, HeldReferenceIsDrawnUnderTheLiveCurvesUntilCleared) {
    Create();
    FillCurves();
    Plot(true);
    EXPECT_TRUE(view.commands.have_curves);
    EXPECT_FALSE(view.commands.have_reference);
    form->ClearReference();  // nothing held: no redraw
    // The Plot above came from the test, so the count is still 0 and any redraw by ClearReference
    // would show.
    EXPECT_EQ(redraws, 0);
    form->HoldAsReference();
    EXPECT_EQ(redraws, 1);
    ASSERT_NE(form->Reference(), nullptr);
    EXPECT_EQ(form->Reference()->name, "Defaults");
    EXPECT_TRUE(view.commands.have_reference);
    // A changed design: the held one stays as it was.
    curves.Amp(Curve::Zspkr).fill(20.0);
    Plot(true);
    // Point 0 was 5.0 when held and is 20 in the store now, which proves the reference owns its
    // own values.
    EXPECT_EQ(form->Reference()->curves.Amp(Curve::Zspkr)[0], 5.0);
    const Color live = DefaultTraceColors().Of(Curve::Zspkr);
    const Color held = BlendTowardBackground(live, false);
    const auto& lines = view.canvas.Lines();
    // The first line of each colour is enough here, because a curve drawn underneath must begin
    // before the one above it.
    const auto first_held =
        std::find_if(lines.begin(), lines.end(), [&](const DrawnLine& l) { return l.color == held; });
    const auto first_live =
        std::find_if(lines.begin(), lines.end(), [&](const DrawnLine& l) { return l.color == live; });
    ASSERT_NE(first_held, lines.end());
    ASSERT_NE(first_live, lines.end());
    EXPECT_LT(first_held - lines.begin(), first_live - lines.begin());
    // The readout names the reference after each shown curve.
    form->PointerMoved(PlotX(0), 300);
    // At point 0 the live curve reads 20 and the reference 5, so the "(ref)" label has to stand
    // with the older value.
    EXPECT_NE(view.descriptions.back().find("Z Spkr in Air (ref): 5 Ohm"), std::string::npos)
        << view.descriptions.back();
    form->ClearReference();
    EXPECT_EQ(form->Reference(), nullptr);
    EXPECT_FALSE(view.commands.have_reference);
    // ClearReference redraws by itself, so the canvas already holds the new picture without a Plot
    // call here.
    EXPECT_TRUE(std::none_of(view.canvas.Lines().begin(), view.canvas.Lines().end(),
                             [&](const DrawnLine& l) { return l.color == held; }));
}

TEST_F(GraphFixture, SavePictureNamesTheFileAndDrawsWithoutTheCursor) {
    Create();
    FillCurves();
    Plot(true);
    // Puts the cursor on screen, so that the line comparison below would fail if saving drew it as
    // well.
    form->PointerMoved(PlotX(300), 300);
    const struct {
        const char* answer;
        bool exists, replace;
        const char* written;  // "" when nothing is written
        PictureFormat format;
        int questions;
    } cases[] = {
        {"/d/graph", false, false, "/d/graph.png", PictureFormat::Png, 0},
        {"/d/graph.SVG", false, false, "/d/graph.SVG", PictureFormat::Svg, 0},
        {"/d/graph.png", true, false, "/d/graph.png", PictureFormat::Png, 0},  // the dialog asked already
        {"/d/graph", true, false, "", PictureFormat::Png, 1},                 // graph.png exists: asked, kept
        {"/d/graph", true, true, "/d/graph.png", PictureFormat::Png, 1},
        {"", false, false, "", PictureFormat::Png, 0},                        // cancelled
    };
    // Rows run one after another on the same form, so the list of pictures and the question count
    // are reset while the plot stays as it is.
    for (const auto& c : cases) {
        view.pictures.clear();
        view.replace_questions = 0;
        view.file_answer = c.answer;
        view.file_exists = c.exists;
        view.replace_answer = c.replace;
        form->SavePictureAs();
        // One question is expected only where .png was added to the answer and that file exists. A
        // path that came with an ending is not asked about a second time.
        EXPECT_EQ(view.replace_questions, c.questions) << c.answer;
        if (*c.written == '\0') {
            EXPECT_TRUE(view.pictures.empty()) << c.answer;
            continue;
        }
        ASSERT_EQ(view.pictures.size(), 1u) << c.answer;
        // The typed ending keeps its letter case: /d/graph.SVG is written under that name, yet it
        // is recognised as SVG.
        EXPECT_EQ(view.pictures[0].path, c.written);
        EXPECT_EQ(view.pictures[0].format, c.format);
        // The picture is the plot as drawn: same lines, no cursor.
        EXPECT_EQ(view.pictures[0].picture.Lines(), view.canvas.Lines()) << c.answer;
    }
    view.file_answer = "/d/x.png";
    view.write_error = "Access denied (/d/x.png)";
    form->SavePictureAs();
    // The view's own message must come through unchanged and exactly once.
    EXPECT_EQ(view.errors, std::vector<std::string>{"Access denied (/d/x.png)"});
}

TEST_F(GraphFixture, ExportWritesTheShownCurvesAndRefusesWhatCannotBeWritten) {
    testing::TempDir dir;
    Create();
    FillCurves();
    Plot(false);
    // Only Spl shown.
    view.file_answer = dir / "spl.frd";
    // With one curve shown there is one name to offer, and the choice stays at its starting 0.
    form->ExportCurvesAs();
    EXPECT_TRUE(view.errors.empty());
    EXPECT_EQ(view.curves_offered, std::vector<std::string>{"Spl Spkr+box"});
    EXPECT_NE(testing::ReadBytes(dir / "spl.frd").find("Spl Spkr+box"), std::string::npos);
    // Both shown: the chosen one goes to .zma, all to .csv.
    Plot(true);
    view.curve_answer = 0;
    // Z Spkr in Air is at index 0 because the list follows drawing order, so this is an impedance
    // going to an impedance file.
    view.file_answer = dir / "z.zma";
    form->ExportCurvesAs();
    EXPECT_EQ(view.curves_offered, (std::vector<std::string>{"Z Spkr in Air", "Spl Spkr+box"}));
    EXPECT_NE(testing::ReadBytes(dir / "z.zma").find("Z Spkr in Air"), std::string::npos);
    view.file_answer = dir / "both.csv";
    form->ExportCurvesAs();
    // Starts-with check: rfind limited to position 0. Each curve brings a value column and a phase
    // column after the frequency.
    EXPECT_EQ(testing::ReadBytes(dir / "both.csv").rfind("f_Hz,Zspkr_Ohm,Zspkr_deg,Spl_dB,Spl_deg\n", 0), 0u);
    EXPECT_TRUE(view.errors.empty());
    // Refused with a message, nothing written.
    view.curve_answer = 1;
    view.file_answer = dir / "spl.zma";
    form->ExportCurvesAs();
    view.file_answer = dir / "curves.txt";
    form->ExportCurvesAs();
    // One message per refused export: a level curve sent to .zma, and an ending that names no
    // export format. The exists checks below make sure no partial file is left.
    EXPECT_EQ(view.errors.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(dir / "spl.zma"));
    EXPECT_FALSE(std::filesystem::exists(dir / "curves.txt"));
    // Removing every shown curve takes effect only with the next Plot, since the form works from
    // the request it was given.
    shown = {};
    Plot(false);
    form->ExportCurvesAs();
    EXPECT_EQ(view.errors.size(), 3u);
}

// A driver's impedance in free air, as the sweep's model gives it, written as
// a .zma file.
std::string ImpedanceFileText(double Re, double Le, double Lcms, double Cmms, double Rrms) {
    std::string text = "* a test driver\n";
    // Gives 201 points at 100 per decade: 5 Hz at 0, 50 at 100 and 500 at 200. The frequency is
    // never zero, so the division by jw * Lcms is defined, and it keeps rising.
    for (int i = 0; i <= 200; ++i) {
        const double f = 5.0 * std::pow(10.0, i / 100.0);
        const std::complex<double> jw(0.0, 2.0 * std::numbers::pi * f);
        const std::complex<double> z = Re + jw * Le + 1.0 / (1.0 / (jw * Lcms) + jw * Cmms + 1.0 / Rrms);
        // Seventeen significant digits are enough to bring a double back exactly, so the text adds
        // no error of its own to a fit. The phase is turned from radians into degrees.
        text += FormatSignificant(f, 17) + " " + FormatSignificant(std::abs(z), 17) + " " +
                FormatSignificant(std::arg(z) * 180.0 / std::numbers::pi, 17) + "\n";
    }
    return text;
}

TEST_F(GraphFixture, MeasurementsAreLoadedDrawnReadAndRemoved) {
    testing::TempDir dir;
    testing::WriteBytes(dir / "woofer.zma", ImpedanceFileText(6.0, 0.5e-3, 0.03, 0.4e-3, 40.0));
    // The frequency drops from 20 to 10, so the second line is the one the error message has to
    // name.
    testing::WriteBytes(dir / "bad.frd", "20 80\n10 81\n");
    Create();
    FillCurves();
    Plot(true);
    EXPECT_FALSE(view.commands.have_measurements);
    view.file_answer = dir / "woofer.zma";
    form->LoadMeasurement();
    ASSERT_EQ(form->Measurements().size(), 1u);
    EXPECT_TRUE(view.commands.have_measurements && view.commands.have_impedance);
    // Drawn over the live curves, in its own colour.
    const auto& lines = view.canvas.Lines();
    // Searching from the back finds the last live line. Together with the first measured one this
    // shows that the whole measurement is drawn after the whole live curve.
    const auto last_live = std::find_if(lines.rbegin(), lines.rend(), [&](const DrawnLine& l) {
        return l.color == DefaultTraceColors().Of(Curve::Zspkr);
    });
    const auto first_measured = std::find_if(lines.begin(), lines.end(),
                                             [&](const DrawnLine& l) { return l.color == MeasurementColor(0); });
    ASSERT_NE(first_measured, lines.end());
    // Turns the reverse iterator into a forward index: with 10 lines and a match 3 steps from the
    // back, 10 - 3 - 1 = 6.
    EXPECT_GT(first_measured - lines.begin(), lines.rend() - last_live - 1);
    // Read under its file's name.
    form->PointerMoved(PlotX(500), 300);
    EXPECT_NE(view.descriptions.back().find("woofer.zma: "), std::string::npos) << view.descriptions.back();

    // A file that cannot be read is reported and changes nothing.
    view.file_answer = dir / "bad.frd";
    form->LoadMeasurement();
    ASSERT_EQ(view.errors.size(), 1u);
    EXPECT_NE(view.errors[0].find("bad.frd, line 2"), std::string::npos) << view.errors[0];
    // The failed load keeps the measurement that was already there.
    EXPECT_EQ(form->Measurements().size(), 1u);
    // Four at most: the fifth is refused before a dialog opens.
    view.file_answer = dir / "woofer.zma";
    // Three more make four. Loading the same file again counts as a separate measurement, so one
    // file is enough to reach the limit.
    for (int i = 0; i < 3; ++i) form->LoadMeasurement();
    const int dialogs = view.measurement_dialogs;
    form->LoadMeasurement();
    // Only the dialog count can show that the limit is checked first; the number of measurements
    // would be 4 either way.
    EXPECT_EQ(view.measurement_dialogs, dialogs);
    EXPECT_EQ(form->Measurements().size(), 4u);
    EXPECT_EQ(view.errors.size(), 2u);
    form->RemoveMeasurements();
    EXPECT_TRUE(form->Measurements().empty());
    // Both flags have to fall, as no measurement is left and so no impedance to fit.
    EXPECT_FALSE(view.commands.have_measurements || view.commands.have_impedance);
    EXPECT_TRUE(std::none_of(view.canvas.Lines().begin(), view.canvas.Lines().end(),
                             [&](const DrawnLine& l) { return l.color == MeasurementColor(0); }));
}

// Holds a design for the form to read and keeps what it types. Typed values are not written into
// design, so a later fit starts from the same parameters.
class RecordingDesign : public DesignEditor {
public:
    ParameterSet design;
    std::vector<std::pair<InputField, std::string>> typed;
    SweepSettings settings;
    const ParameterSet& Design() const override { return design; }
    const SweepSettings& Settings() const override { return settings; }
    std::string FieldText(InputField) const override { return ""; }
    void SetNetworks(bool compensator, bool low_up) override {
        settings.use_compensator = compensator;
        settings.use_low_up = low_up;
    }
    void TypeValuesAndRecalculate(const std::vector<std::pair<InputField, std::string>>& values) override {
        // Replaces the earlier list, so typed reflects the latest call only.
        typed = values;
    }
};

TEST_F(GraphFixture, FitPreviewsWhileTheDialogIsOpenAndApplyTypesTheValues) {
    testing::TempDir dir;
    testing::WriteBytes(dir / "woofer.zma", ImpedanceFileText(6.0, 0.5e-3, 0.03, 0.4e-3, 40.0));
    RecordingDesign design;
    // Bl and Sd are given by hand because the measured curve is built from electrical values alone
    // and contains neither of them.
    design.design.Bl = 10.0;
    design.design.Sd = 0.05;
    Create();
    // The form receives a pointer, so design has to stay alive for as long as fits are run.
    form->SetDesignEditor(&design);
    FillCurves();
    Plot(true);
    view.file_answer = dir / "woofer.zma";
    form->LoadMeasurement();
    const Color preview_color = GridColorsFor(false).font;
    bool previewed = false;
    // Runs while FitDriverToMeasurement is still waiting for the dialog, the only time at which
    // the preview exists. A failed ASSERT leaves just this function, without applying, and the
    // checks after the call then fail as well.
    view.fit_dialog = [&](FitSession& session) {
        const FitOutcome outcome = session.Fit(FitRequest{});
        ASSERT_TRUE(outcome.ok) << outcome.error;
        ASSERT_NE(form->FitPreview(), nullptr);
        // Fit must already have redrawn the plot at this point, since the lines are examined
        // before Apply.
        previewed = std::any_of(view.canvas.Lines().begin(), view.canvas.Lines().end(),
                                [&](const DrawnLine& l) { return l.color == preview_color; });
        session.Apply();
    };
    // Runs the function above to its end before returning, so both previewed and typed are settled
    // on the next line.
    form->FitDriverToMeasurement();
    EXPECT_TRUE(previewed);
    EXPECT_EQ(form->FitPreview(), nullptr);
    ASSERT_FALSE(design.typed.empty());
    // Re comes back as typed text that reads as the driver's 6 ohms.
    const auto re = std::find_if(design.typed.begin(), design.typed.end(),
                                 [](const auto& t) { return t.first == InputField::Re; });
    ASSERT_NE(re, design.typed.end());
    // The tolerance is one millionth of 6 ohms, which leaves room for the fit and for the digits
    // typed.
    EXPECT_NEAR(ParseEditValue(re->second), 6.0, 6e-6);
    // Cancel types nothing.
    design.typed.clear();
    view.fit_dialog = [&](FitSession& session) {
        session.Fit(FitRequest{});
        session.Cancel();
    };
    form->FitDriverToMeasurement();
    EXPECT_TRUE(design.typed.empty());
    // Cancel has to drop the preview just as Apply does.
    EXPECT_EQ(form->FitPreview(), nullptr);
}

}  // namespace
}  // namespace korvanel

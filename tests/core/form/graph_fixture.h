/*
 * Stands in for the graph form's window in tests and supplies the form with data. The view keeps
 * the latest texts, positions and drawing, lists the cursor descriptions, errors and pictures, and
 * answers each dialog from a member the test sets beforehand. The fixture owns that view, the form
 * and a curve store. Create must run before Plot, since it makes the form; Plot passes a callback
 * that counts a redraw and plots again.
 */
#pragma once
// The graph form's test fixture: a view that records what the form asks of
// it, and a curve store with values that tell the sweep points apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "core/form/graph/graph_form.h"
#include "core/graph/graph_geometry.h"
#include "core/graph/log_grid.h"
#include "core/graph/recording_canvas.h"
#include "core/text/number_text.h"
#include "core/text/significant_text.h"
#include "support/temp_dir.h"

namespace korvanel::testing {

// File dialogs return false on an empty path, which the form sees as a cancel. The session dialogs
// run a function supplied by the test, so the whole dialog happens inside the form's call.
class FakeGraphView : public GraphView {
public:
    std::string caption = "FrmLogGraph (design)";
    // Differs from the 1000 the form sets when plotting, so a missing SetWidth call is noticed.
    int width = 1121;
    // Reading a control that was never set gives an empty string, so such a check fails instead of
    // crashing.
    std::map<ScaleControl, std::string> texts;
    std::map<ScaleControl, std::int16_t> positions;
    RecordingCanvas canvas;
    int drawings = 0;
    int picture_width = 0, picture_height = 0;  // the size of the last drawing
    void SetCaption(const std::string& c) override { caption = c; }
    void SetWidth(int w) override { width = w; }
    void SetScaleText(ScaleControl c, const std::string& t) override { texts[c] = t; }
    void SetScalePosition(ScaleControl c, std::int16_t p) override { positions[c] = p; }
    Canvas& BeginDrawing(int w, int h) override {
        picture_width = w;
        picture_height = h;
        // Clearing first means the canvas holds one drawing at a time, so a test can prove that
        // something is gone after a redraw.
        canvas.Clear();
        return canvas;
    }
    // Counted at the end, so only a drawing that was finished adds to the number.
    void EndDrawing() override { ++drawings; }

    std::vector<std::string> descriptions;  // one per cursor change
    GraphCommands commands;
    std::vector<std::string> errors;
    std::string file_answer;  // "" cancels
    std::size_t curve_answer = 0;
    std::vector<std::string> curves_offered;
    bool file_exists = false, replace_answer = false;
    int replace_questions = 0;
    struct Written {
        std::string path;
        PictureFormat format;
        int width, height;
        RecordingCanvas picture;
    };
    std::vector<Written> pictures;
    std::string write_error;

    void CursorChanged(const std::string& d) override { descriptions.push_back(d); }
    void SetCommandsEnabled(const GraphCommands& c) override { commands = c; }
    void ShowError(const std::string& m) override { errors.push_back(m); }
    bool ChoosePictureFile(std::string& path) override {
        path = file_answer;
        return !path.empty();
    }
    bool ChooseExportFile(const std::vector<std::string>& curves, std::string& path, std::size_t& choice) override {
        curves_offered = curves;
        path = file_answer;
        choice = curve_answer;
        return !path.empty();
    }
    int netlist_dialogs = 0;
    bool ChooseNetlistFile(std::string& path) override {
        ++netlist_dialogs;
        path = file_answer;
        return !path.empty();
    }
    bool ConfirmReplace(const std::string&) override {
        ++replace_questions;
        return replace_answer;
    }
    bool WritePicture(const std::string& path, PictureFormat format, int w, int h,
                      const std::function<void(Canvas&)>& draw, std::string& error) override {
        // The failure comes before anything is stored or drawn, so a refused write leaves pictures
        // as it was.
        if (!write_error.empty()) {
            error = write_error;
            return false;
        }
        // The entry is stored before drawing, so the lines land in the kept canvas and no copy is
        // needed afterwards.
        pictures.push_back({path, format, w, h, {}});
        draw(pictures.back().picture);
        return true;
    }
    bool FileExists(const std::string&) override { return file_exists; }
    bool ChooseMeasurementFile(std::string& path) override {
        ++measurement_dialogs;
        path = file_answer;
        return !path.empty();
    }
    int measurement_dialogs = 0;
    std::function<void(FitSession&)> fit_dialog;
    void RunFitDialog(FitSession& session) override {
        // Calling an empty std::function throws, so without a supplied function the dialog simply
        // closes at once. The other session dialogs follow the same rule.
        if (fit_dialog) fit_dialog(session);
    }
    std::function<void(OptimizeSession&, const OptimizeChoices&)> optimize_dialog;
    void RunOptimizeDialog(OptimizeSession& session, const OptimizeChoices& defaults) override {
        if (optimize_dialog) optimize_dialog(session, defaults);
    }
    std::function<void(LimitsForm&)> limits_dialog;
    void RunLimitsDialog(LimitsForm& form) override {
        if (limits_dialog) limits_dialog(form);
    }
    std::function<void(DriversSession&)> drivers_dialog;
    void RunDriversDialog(DriversSession& session) override {
        if (drivers_dialog) drivers_dialog(session);
    }
    std::function<void(StepSession&)> step_dialog;
    void RunStepDialog(StepSession& session) override {
        if (step_dialog) step_dialog(session);
    }
    std::function<void(ToleranceSession&)> tolerance_dialog;
    void RunToleranceDialog(ToleranceSession& session) override {
        if (tolerance_dialog) tolerance_dialog(session);
    }
    std::function<void(TimeSession&)> time_dialog;
    void RunTimeDialog(TimeSession& session) override {
        if (time_dialog) time_dialog(session);
    }
};

// The leading :: is needed: inside this namespace a plain testing would mean korvanel::testing and
// not GoogleTest's.
struct GraphFixture : ::testing::Test {
    // Declared before form, so it is destroyed after it; the form keeps using the view it was
    // built with.
    FakeGraphView view;
    std::unique_ptr<GraphForm> form;
    CurveStore curves;
    int redraws = 0;
    // A second call replaces the form but keeps the view's records and the redraw count.
    void Create(const ScalePositions& p = kDefaultScalePositions) {
        form = std::make_unique<GraphForm>(view, p);
        form->FormCreate();
    }
    ShownCurves shown{};
    SweepSettings settings{};  // the range and switches the plot says its curves have
    void Plot(bool show_first) {
        PlotRequest r{&curves, {}, DefaultTraceColors(), "Korvanel V 1.0 .... Defaults", settings, "Defaults"};
        // Copied at each call, so a redraw picks up later changes to shown. The first entry is
        // then overwritten by show_first, whatever shown holds there.
        r.show = shown;
        r.show[0] = show_first;
        // The callback repeats the show_first of the Plot that supplied it, and by plotting again
        // it gives the form a fresh callback for the next redraw.
        form->Plot(r, [this, show_first] {
            ++redraws;
            Plot(show_first);
        });
    }
    // Zspkr and Spl with values that tell the points apart.
    void FillCurves() {
        for (std::size_t i = 0; i < kSweepPoints; ++i) {
            // Rises by 0.01 per point, from 5 at point 0 to 10 at point 500, so a readout reveals
            // which point was read. The other three rows are constant.
            curves.Amp(Curve::Zspkr)[i] = 5.0 + static_cast<double>(i) / 100.0;
            curves.Phase(Curve::Zspkr)[i] = -10.0;
            curves.Amp(Curve::Spl)[i] = 80.0;
            curves.Phase(Curve::Spl)[i] = 45.0;
        }
        shown[static_cast<std::size_t>(Curve::Spl)] = true;
    }
};

// The pixel column of sweep point `index` on the default surface.
inline int PlotX(int index) { return graph::kPlotLeft + (GraphGeometry().PlotWidth() * index + 500) / 1000; }

}  // namespace korvanel::testing

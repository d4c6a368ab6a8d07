#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/files/picture_name.h"
#include "core/form/dialogs/drivers_session.h"
#include "core/form/dialogs/fit_session.h"
#include "core/form/graph/graph_cursor.h"
#include "core/form/dialogs/limits_form.h"
#include "core/form/dialogs/optimize_session.h"
#include "core/form/dialogs/step_session.h"
#include "core/form/dialogs/time_session.h"
#include "core/form/dialogs/tolerance_session.h"
#include "core/form/graph/variation_overlay.h"
#include "core/form/main/main_form.h"
#include "core/graph/canvas.h"
#include "core/graph/cursor_readout.h"
#include "core/graph/graph_geometry.h"
#include "core/graph/graph_scales.h"
#include "core/graph/legend.h"
#include "core/graph/log_grid.h"
#include "core/graph/measurement_traces.h"
#include "core/graph/reference_curves.h"
#include "core/measure/measurement_file.h"
#include "core/settings/settings_store.h"

// What each handler of the graph window does: the scale controls, the
// background box, the drawing that the main window asks for, the cursor and
// the commands of the plot's menu.
namespace korvanel {

// Which of the plot's commands can run now.
struct GraphCommands {
    bool have_curves = false;        // pictures, export, hold
    bool have_reference = false;     // clear reference
    bool have_measurements = false;  // remove measurements
    bool have_impedance = false;     // fit the driver
    bool have_headroom = false;      // Max SPL and Max Input: a limit is set
    bool have_variation = false;     // clear a step family or a tolerance spread
    bool operator==(const GraphCommands&) const = default;
};

class GraphView {
public:
    virtual ~GraphView() = default;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetWidth(int width) = 0;
    virtual void SetScaleText(ScaleControl c, const std::string& text) = 0;
    virtual void SetScalePosition(ScaleControl c, std::int16_t position) = 0;
    // The offscreen picture to draw on, `width` x `height` pixels: the
    // surface's size as the form holds it, which a picture of another size
    // takes from now on. EndDrawing shows it. What was drawn before is drawn
    // over completely, so a new picture need not keep it.
    virtual Canvas& BeginDrawing(int width, int height) = 0;
    virtual void EndDrawing() = 0;

    // The cursor moved, appeared or hid, or the notes changed: repaint its
    // old and new area (drawn by DrawCursorOverlay over the picture) and make
    // `description` the plot's accessible description (the notes alone, or
    // "", while the cursor is hidden).
    virtual void CursorChanged(const std::string& description) = 0;
    virtual void SetCommandsEnabled(const GraphCommands& commands) = 0;
    virtual void ShowError(const std::string& message) = 0;
    // Modal dialogs; false when cancelled. The file dialogs confirm replacing
    // an existing file themselves.
    virtual bool ChoosePictureFile(std::string& path) = 0;
    // `curves` are the captions of the shown curves; `choice` starts at 0 and
    // returns the one picked (for files that hold one curve).
    virtual bool ChooseExportFile(const std::vector<std::string>& curves, std::string& path, std::size_t& choice) = 0;
    // A name for the netlist: ".cir" for an ngspice deck, ".lib" for the subcircuits alone.
    virtual bool ChooseNetlistFile(std::string& path) = 0;
    virtual bool ConfirmReplace(const std::string& path) = 0;
    // Renders `draw` into a picture file of `width` x `height` pixels (the
    // surface's size), whole or not at all; false with a one-line reason.
    virtual bool WritePicture(const std::string& path, PictureFormat format, int width, int height,
                              const std::function<void(Canvas&)>& draw, std::string& error) = 0;
    virtual bool FileExists(const std::string& path) = 0;
    virtual bool ChooseMeasurementFile(std::string& path) = 0;
    // The modal fit dialog over `session`; returns when it closes.
    virtual void RunFitDialog(FitSession& session) = 0;
    // The modal "Optimize Networks" dialog; returns when it closes.
    virtual void RunOptimizeDialog(OptimizeSession& session, const OptimizeChoices& defaults) = 0;
    // The modal "Limits" dialog; returns when it closes.
    virtual void RunLimitsDialog(LimitsForm& form) = 0;
    // The modal "Drivers" dialog; returns when it closes.
    virtual void RunDriversDialog(DriversSession& session) = 0;
    // The modal "Step Value" and "Tolerances" dialogs; each returns when it closes.
    virtual void RunStepDialog(StepSession& session) = 0;
    virtual void RunToleranceDialog(ToleranceSession& session) = 0;
    // The modal "Time Response" window; returns when it closes.
    virtual void RunTimeDialog(TimeSession& session) = 0;
};

class GraphForm final : public GraphHost {
public:
    GraphForm(GraphView& view, const ScalePositions& positions);

    // Runs the five scale handlers so every value and field follows the
    // positions; from then on a scale change redraws once a drawing exists.
    void FormCreate();
    // An up-down was clicked and now stands at `position`.
    void UpDownClick(ScaleControl c, std::int16_t position);
    void CbxWhiteBkgdClick(bool checked);

    // The main window's redraw: registers `redraw`, draws grid, reference and
    // traces.
    void Plot(const PlotRequest& request, std::function<void()> redraw) override;
    // The main window's notes, drawn in a lower corner of the plot (see
    // core/graph/graph_notes.h) and in pictures saved from it; a change
    // redraws once something is drawn.
    void SetNotes(const std::vector<std::string>& notes) override;
    // The plot's accessible description: the cursor's lines, then the notes.
    std::string Description() const;
    const std::vector<std::string>& Notes() const { return notes_; }

    // The window's drawing surface is now `width` x `height` logical pixels
    // (brought into GraphGeometry's limits). A new size redraws the whole
    // picture at that size once something is drawn, and the cursor, its
    // overlay and the pictures written to files follow it; the size the
    // surface has already does nothing. Before the first report the surface
    // is 1000 x 700.
    void SetSurfaceSize(int width, int height);
    // The window's picture was made anew at the same size (the screen's
    // scale changed): everything drawn is drawn again.
    void Repaint();
    const GraphGeometry& Geometry() const { return geometry_; }

    // The cursor: pointer moves over the surface, leaving it, keys while the
    // plot has the focus (true when the key was the cursor's).
    void PointerMoved(int x, int y);
    void PointerLeft();
    bool KeyPressed(CursorKey key);
    // Draws the cursor and its readout over the picture, when shown; returns
    // the area covered.
    CursorArea DrawCursorOverlay(Canvas& canvas) const;
    // Where DrawCursorOverlay would draw, measured on `canvas` without drawing.
    CursorArea CursorOverlayArea(Canvas& canvas) const;

    // The plot's menu.
    void SavePictureAs();
    void ExportCurvesAs();
    // The design as it stands as an ngspice deck or a subcircuit library, by the name's extension.
    void ExportNetlist();
    void HoldAsReference();
    void ClearReference();
    void LoadMeasurement();
    void RemoveMeasurements();
    // Fits the driver, or its box, to the impedance loaded last; "Apply"
    // changes the design through `design`.
    void FitDriverToMeasurement();
    // Chooses the networks' component values for a target response; the
    // result is previewed against the design as it was, held as reference.
    void OpenOptimizer();
    void SetDesignEditor(DesignEditor* design) { design_ = design; }
    // The design's limits, in their dialog; "OK" recalculates and redraws.
    void OpenLimits();
    // The driver library, in its dialog; "Use" changes the design.
    void OpenDrivers();
    void SetDriverLibrary(DriverLibrary* library) { library_ = library; }
    // "Extra Curves": Max SPL, Max Input and group delay over the twelve.
    void ShowExtraCurve(ExtraCurve c, bool shown);
    const ShownExtras& ExtraCurvesShown() const { return extras_; }
    // "Step Value..." and "Tolerances..." show their result here: the family
    // under the live curves, or the spread around them, each with its lines
    // in the cursor's readout; "Clear Variation" removes it.
    void ShowStepFamily(StepFamily family);
    void ShowTolerance(ToleranceResult result);
    void ClearVariation();
    const VariationOverlay& Variation() const { return variation_; }
    // Their dialogs, computing on `work` (the program's one background work,
    // which the optimiser shares); a complete result is shown as above.
    void OpenStepValue();
    void OpenTolerances();
    void SetBackgroundWork(BackgroundWork* work) { work_ = work; }
    // "Time Response...": the design's exact response to a step, a burst or
    // a sound file read by `reader`, on the same background work.
    void OpenTimeResponse();
    void SetSoundReader(SoundReader* reader) { sound_ = reader; }

    // The legend over the plot and the pictures saved: the design's name and
    // range, then each shown trace in its colour; on at the start.
    // The settings kept between runs: the legend is shown as they say, and
    // showing or hiding it is kept there. Before the first redraw.
    void SetSettings(SettingsStore* settings);
    void SetLegendShown(bool shown);
    bool LegendShown() const { return legend_shown_; }
    // The amplitude scale's Per Div and Offset set to show every shown
    // curve whole (core/graph/scale_fit.h); nothing changes while nothing is
    // shown.
    void FitScaleToCurves();

    const GraphScales& Scales() const { return scales_; }
    bool GraphReady() const { return graph_ready_; }
    const GraphCursor& Cursor() const { return cursor_; }
    const std::vector<ReadoutLine>& Readout() const { return readout_; }
    const ReferenceCurves* Reference() const { return reference_.get(); }
    const std::vector<Measurement>& Measurements() const { return measurements_; }
    const Measurement* FitPreview() const { return preview_; }

private:
    void RunHandler(ScaleControl c);
    void Redraw();
    void DrawGraph();
    GraphWindowFrame DrawPicture(Canvas& canvas, GraphScales& scales) const;
    ShownTraces Shown() const;
    void DrawLegendOver(Canvas& canvas, const GraphScales& scales, const PixelArea& notes) const;
    void UpdateReadout();
    std::vector<Curve> ShownCurveList() const;
    std::vector<ExtraCurve> ShownExtraList() const;
    void DrawOverlays(Canvas& canvas, const GraphScales& scales) const;
    void ShowCommands();

    GraphView& view_;
    GraphScales scales_;
    GraphGeometry geometry_;
    bool graph_ready_ = false;
    std::function<void()> redraw_proc_;
    bool have_request_ = false;
    PlotRequest request_{};
    std::unique_ptr<ReferenceCurves> reference_;
    GraphCursor cursor_;
    std::vector<ReadoutLine> readout_;
    std::vector<Measurement> measurements_;
    const Measurement* preview_ = nullptr;  // the fit dialog's model curve, while it is open
    DesignEditor* design_ = nullptr;
    DriverLibrary* library_ = nullptr;
    ShownExtras extras_{};
    VariationOverlay variation_;
    BackgroundWork* work_ = nullptr;
    SoundReader* sound_ = nullptr;
    std::vector<std::string> notes_;
    bool legend_shown_ = true;
    SettingsStore* settings_store_ = nullptr;
};

}  // namespace korvanel

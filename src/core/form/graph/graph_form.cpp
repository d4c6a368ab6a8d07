/*
 * Draws the graph window and runs its commands, from the last request the main window gave to
 * Plot. A change of scale, reference, measurement or variation updates the state here and then
 * calls Redraw, which goes through the callback registered by Plot; a new size or new notes draw
 * directly from the kept request. Window and saved pictures share DrawPicture, while the cursor is
 * a separate overlay whose readout is rebuilt when the cursor or the data under it changes. Until
 * the first Plot there are no curves to read, so commands that need them return at once.
 */
#include "core/form/graph/graph_form.h"

#include "core/files/curve_export.h"
#include "core/graph/graph_notes.h"
#include "core/graph/log_grid.h"
#include "core/graph/plot_curves.h"
#include "core/model/curve_quantity.h"
#include "core/text/display_text.h"

namespace korvanel {

GraphForm::GraphForm(GraphView& view, const ScalePositions& positions) : view_(view), scales_(positions) {}

// The flag is set after the handlers, so Redraw does nothing until the scales have their values.
void GraphForm::FormCreate() {
    for (ScaleControl c : {ScaleControl::NDivs, ScaleControl::AmplitudePerDiv, ScaleControl::AmplitudeOffset,
                           ScaleControl::PhasePerDiv, ScaleControl::PhaseOffset}) {
        RunHandler(c);
    }
    graph_ready_ = true;
    ShowCommands();
}

// Call this after any change to the measurements or the variation, or the menu keeps its old
// state. The request flag is tested before `request_.curves` is followed.
void GraphForm::ShowCommands() {
    GraphCommands c;
    c.have_curves = have_request_;
    c.have_reference = reference_ != nullptr;
    c.have_measurements = !measurements_.empty();
    for (const Measurement& m : measurements_) c.have_impedance |= m.kind == MeasurementKind::Impedance;
    c.have_headroom = have_request_ && request_.curves->extra.headroom;
    c.have_variation = !variation_.Empty();
    view_.SetCommandsEnabled(c);
}

void GraphForm::RunHandler(ScaleControl c) {
    view_.SetScaleText(c, scales_.Click(c));
    // A position that no scale can be drawn with falls back to its default.
    view_.SetScalePosition(c, scales_.Position(c));
}

// The position must be stored first, since RunHandler derives the scale and its text from the
// stored one.
void GraphForm::UpDownClick(ScaleControl c, std::int16_t position) {
    scales_.SetPosition(c, position);
    RunHandler(c);
    Redraw();
}

void GraphForm::CbxWhiteBkgdClick(bool checked) {
    scales_.CbxWhiteBkgdClick(checked);
    Redraw();
}

void GraphForm::Redraw() {
    if (graph_ready_ && redraw_proc_) redraw_proc_();
}

// Everything the plot shows but the cursor, at the surface's size.
GraphWindowFrame GraphForm::DrawPicture(Canvas& canvas, GraphScales& scales) const {
    // Later layers cover earlier ones: curves, fit preview, notes, legend. Callers must make sure
    // a request exists, because the curves pointer is followed without a test.
    const PlotRequest& r = request_;
    const GraphWindowFrame frame =
        PlotCurves(canvas, scales, *r.curves, r.settings.freq_low, r.settings.decade_count, r.show, r.colors, r.title,
                   reference_.get(), measurements_, extras_, variation_.FamilySteps(), variation_.Bands(), geometry_);
    DrawOverlays(canvas, scales);
    // The legend keeps clear of the notes' box.
    const PixelArea notes = DrawGraphNotes(canvas, notes_, scales, *r.curves, r.show, scales.WhiteBkgd(), geometry_);
    DrawLegendOver(canvas, scales, notes);
    return frame;
}

// The view's size, caption and width are settled between BeginDrawing and EndDrawing, so the
// finished picture is shown in one go.
void GraphForm::DrawGraph() {
    const GraphWindowFrame frame =
        DrawPicture(view_.BeginDrawing(geometry_.SurfaceWidth(), geometry_.SurfaceHeight()), scales_);
    view_.SetCaption(frame.caption);
    view_.SetWidth(frame.width);
    view_.EndDrawing();
}

void GraphForm::Plot(const PlotRequest& r, std::function<void()> redraw) {
    redraw_proc_ = std::move(redraw);
    request_ = r;
    // Set before drawing, and never cleared here: from now on resizing, repainting and exporting
    // can use the kept request.
    have_request_ = true;
    // A variation swept over another range, or with other networks, no longer matches the curves.
    variation_.DropIfStale(r.settings);
    DrawGraph();
    ShowCommands();
    // The values under a shown cursor follow the new curves.
    if (cursor_.Shown()) UpdateReadout();
}

void GraphForm::SetNotes(const std::vector<std::string>& notes) {
    if (notes == notes_) return;
    notes_ = notes;
    // Notes that arrive before the first Plot are only stored; that Plot then draws them.
    if (!have_request_) return;
    DrawGraph();
    view_.CursorChanged(Description());
}

// A screen reader hears the notes too, after the cursor's lines.
std::string GraphForm::Description() const {
    // Line breaks go between parts only: with no readout, notes "a" and "b" give "a", a break,
    // "b", without an empty first line.
    std::string text = ReadoutText(readout_);
    for (const std::string& note : notes_) {
        if (!text.empty()) text += '\n';
        text += note;
    }
    return text;
}

// Also called after the cursor hides: the readout is then emptied, and the view is told so that it
// can repaint the area the cursor left.
void GraphForm::UpdateReadout() {
    if (cursor_.Shown() && have_request_) {
        readout_ = CursorReadout(*request_.curves, request_.settings.freq_low, request_.settings.decade_count, cursor_.Index(),
                                 request_.show, request_.colors, reference_.get(), scales_.WhiteBkgd(),
                                 measurements_, extras_, variation_.Notes(cursor_.Index(), request_.show, extras_));
    } else {
        readout_.clear();
    }
    view_.CursorChanged(Description());
}

void GraphForm::SetSurfaceSize(int width, int height) {
    const GraphGeometry geometry(width, height);
    // The geometry is compared, not the raw size, so two sizes that its limits bring to the same
    // surface cause one drawing.
    if (geometry == geometry_) return;
    geometry_ = geometry;
    if (!have_request_) return;
    DrawGraph();
    // The cursor stays on its sweep point, which now lies elsewhere: the
    // window repaints its area anew.
    if (cursor_.Shown()) UpdateReadout();
}

void GraphForm::Repaint() {
    if (have_request_) DrawGraph();
}

void GraphForm::PointerMoved(int x, int y) {
    // Nothing to read before the first drawing.
    if (have_request_ && cursor_.PointerAt(x, y, geometry_)) UpdateReadout();
}

// Hide is false when the cursor was hidden already, which spares the view a needless repaint.
void GraphForm::PointerLeft() {
    if (cursor_.Hide()) UpdateReadout();
}

bool GraphForm::KeyPressed(CursorKey key) {
    if (!have_request_) return false;
    const int before = cursor_.Index();
    const bool handled = cursor_.Key(key);
    // Compares positions because `handled` is true even when Left is pressed at the first point
    // and nothing moves.
    if (cursor_.Index() != before) UpdateReadout();
    return handled;
}

CursorArea GraphForm::DrawCursorOverlay(Canvas& canvas) const {
    if (!cursor_.Shown() || readout_.empty()) return {};
    return DrawCursor(canvas, cursor_.Index(), readout_, scales_.WhiteBkgd(), geometry_);
}

// Must keep the same conditions and inputs as DrawCursorOverlay, or the area measured would not be
// the area drawn.
CursorArea GraphForm::CursorOverlayArea(Canvas& canvas) const {
    if (!cursor_.Shown() || readout_.empty()) return {};
    return CursorAreaFor(canvas, cursor_.Index(), readout_, geometry_);
}

// Slot numbers double as Curve values, so the list comes out in the order of the enum.
std::vector<Curve> GraphForm::ShownCurveList() const {
    std::vector<Curve> shown;
    for (std::size_t slot = 0; slot < kCurveCount; ++slot) {
        if (request_.show[slot]) shown.push_back(static_cast<Curve>(slot));
    }
    return shown;
}

void GraphForm::SavePictureAs() {
    if (!have_request_) return;
    std::string path;
    if (!view_.ChoosePictureFile(path)) return;
    PictureFormat format;
    // PictureFileName also sets `format`, which WritePicture needs below.
    const std::string target = PictureFileName(path, format);
    // The dialog asked about the name it was given; an added extension makes
    // another name, which may exist too.
    if (target != path && view_.FileExists(target) && !view_.ConfirmReplace(target)) return;
    // What the plot shows, without the cursor, at the size it has: drawn
    // again on the file's own canvas, so an SVG gets lines and text rather
    // than pixels.
    GraphScales scales = scales_;
    // DrawPicture takes the scales by a reference it may change; the copy keeps a saved picture
    // from altering those of the window.
    const auto draw = [&](Canvas& canvas) { DrawPicture(canvas, scales); };
    std::string error;
    if (!view_.WritePicture(target, format, geometry_.SurfaceWidth(), geometry_.SurfaceHeight(), draw, error)) {
        view_.ShowError(error);
    }
}

// A ticked extra curve without values is left out, so it is neither offered nor exported.
std::vector<ExtraCurve> GraphForm::ShownExtraList() const {
    std::vector<ExtraCurve> shown;
    for (const ExtraCurveInfo& info : ExtraCurveInfos()) {
        if (extras_[static_cast<std::size_t>(info.id)] && request_.curves->extra.Available(info.id)) shown.push_back(info.id);
    }
    return shown;
}

void GraphForm::ExportCurvesAs() {
    if (!have_request_) return;
    const std::vector<Curve> shown = ShownCurveList();
    const std::vector<ExtraCurve> shown_extras = ShownExtraList();
    // Past this test at least one curve exists, which the pick of a single curve below relies on.
    if (shown.empty() && shown_extras.empty()) {
        view_.ShowError("No curve is shown: tick the curves to export in the main window.");
        return;
    }
    // The captions list the twelve's shown curves first, then the extras; `choice` is an index
    // into this order.
    std::vector<std::string> captions;
    for (Curve c : shown) captions.emplace_back(QuantityOf(c).caption);
    for (ExtraCurve c : shown_extras) captions.emplace_back(Info(c).caption);
    std::string path;
    std::size_t choice = 0;
    if (!view_.ChooseExportFile(captions, path, choice)) return;
    ExportFormat format;
    if (!ExportFormatOf(path, format)) {
        view_.ShowError("Cannot export to " + DisplayText(path) + ": the name must end in .frd, .zma or .csv.");
        return;
    }
    std::string error;
    if (!variation_.Empty()) {
        // The variation's table in place of the design's curves.
        if (!variation_.Export(path, format == ExportFormat::Csv, shown, shown_extras, error)) view_.ShowError(error);
        return;
    }
    // A file of one curve takes the one chosen, counted over the twelve, then the extras.
    std::vector<Curve> curves = shown;
    std::vector<ExtraCurve> extras = shown_extras;
    if (format != ExportFormat::Csv) {
        // With 3 curves and 2 extras shown, choices 0 to 2 take a curve and choice 4 takes
        // shown_extras[1]. A choice of 5 or more falls back to 0. With no curve shown, choice 0 is
        // the first extra.
        const std::size_t pick = choice < captions.size() ? choice : 0;
        curves = pick < shown.size() ? std::vector<Curve>{shown[pick]} : std::vector<Curve>{};
        extras = pick < shown.size() ? std::vector<ExtraCurve>{} : std::vector<ExtraCurve>{shown_extras[pick - shown.size()]};
    }
    const ExportSource source{request_.curves, request_.settings, request_.design_name};
    if (!ExportCurves(path, format, source, curves, error, extras)) view_.ShowError(error);
}

// Replaces a reference held earlier; the held set is built from the request last plotted.
void GraphForm::HoldAsReference() {
    if (!have_request_) return;
    reference_ = HoldReference(*request_.curves, request_.settings, request_.design_name);
    Redraw();
}

void GraphForm::ClearReference() {
    if (!reference_) return;
    reference_.reset();
    Redraw();
}

// The fit's model curve, while the fit dialog shows it: over everything, in
// the grid's font colour, which no curve or measurement uses.
void GraphForm::DrawOverlays(Canvas& canvas, const GraphScales& scales) const {
    if (preview_) {
        DrawMeasurement(canvas, scales, *preview_, request_.settings.freq_low, request_.settings.decade_count,
                        GridColorsFor(scales.WhiteBkgd()).font, geometry_);
    }
}

void GraphForm::LoadMeasurement() {
    // Tested before the file dialog opens, so the user does not pick a file in vain.
    if (measurements_.size() >= kMaxMeasurements) {
        view_.ShowError("The graph shows four measurements at most: remove them before loading another.");
        return;
    }
    std::string path;
    if (!view_.ChooseMeasurementFile(path)) return;
    // Read into a local first: a file that fails leaves the measurements as they were.
    Measurement m;
    FileError error;
    if (!ReadMeasurementFile(path, m, error)) {
        view_.ShowError(error.UserText());
        return;
    }
    measurements_.push_back(std::move(m));
    Redraw();
    ShowCommands();
}

void GraphForm::RemoveMeasurements() {
    if (measurements_.empty()) return;
    measurements_.clear();
    Redraw();
    ShowCommands();
}

void GraphForm::FitDriverToMeasurement() {
    const Measurement* impedance = nullptr;
    for (const Measurement& m : measurements_) {
        if (m.kind == MeasurementKind::Impedance) impedance = &m;  // the one loaded last
    }
    if (impedance == nullptr || design_ == nullptr) return;
    // The session works on its own copy of the measurement. The pointer it hands back aims at a
    // curve inside this local session, so `preview_` must be null before the function returns, or
    // the next drawing would read a destroyed object.
    FitSession session(*impedance, *design_, [this](const Measurement* preview) {
        preview_ = preview;
        Redraw();
    });
    session.SetDriverLibrary(library_);
    view_.RunFitDialog(session);
    // However the dialog closed, its curve goes with it.
    if (preview_) {
        preview_ = nullptr;
        Redraw();
    }
}

void GraphForm::OpenLimits() {
    if (design_ == nullptr) return;
    LimitsForm form(*design_);
    view_.RunLimitsDialog(form);
}

void GraphForm::OpenDrivers() {
    // Without both a library and a design editor set beforehand, the command silently does
    // nothing.
    if (design_ == nullptr || library_ == nullptr) return;
    DriversSession session(*library_, *design_);
    view_.RunDriversDialog(session);
}

void GraphForm::ShowExtraCurve(ExtraCurve c, bool shown) {
    const auto k = static_cast<std::size_t>(c);
    // The range is tested before the array is indexed, and an unchanged tick causes no redraw.
    if (k >= kExtraCurveCount || extras_[k] == shown) return;
    extras_[k] = shown;
    Redraw();
    if (cursor_.Shown()) UpdateReadout();
}

void GraphForm::OpenOptimizer() {
    if (!have_request_ || design_ == nullptr || work_ == nullptr) return;
    // Declared before the session so that it outlives the callbacks that refer to it. It holds the
    // user's own reference while the optimiser's preview borrows the place.
    std::unique_ptr<ReferenceCurves> held_before;
    OptimizeSession session(
        *work_, *design_,
        [this, &held_before] {
            // Expects one call per preview: a second before the restore would overwrite the user's
            // reference with the temporary one.
            held_before = std::move(reference_);
            reference_ = HoldReference(*request_.curves, request_.settings, request_.design_name);
            Redraw();
        },
        [this, &held_before] {
            // Also right when nothing was held before: the null pointer moves back and the
            // temporary reference is gone.
            reference_ = std::move(held_before);
            Redraw();
        });
    view_.RunOptimizeDialog(session, DefaultOptimizeChoices(*design_));
}

// The commands are refreshed after the check for staleness, so a family dropped at once does not
// leave "Clear Variation" enabled.
void GraphForm::ShowStepFamily(StepFamily family) {
    variation_.SetFamily(std::move(family));
    // Swept while the range or the networks changed: it would not match.
    if (have_request_) variation_.DropIfStale(request_.settings);
    Redraw();
    ShowCommands();
    if (cursor_.Shown()) UpdateReadout();
}

// Takes the result over by move, then follows the same order as a step family: drop if stale,
// redraw, commands, readout.
void GraphForm::ShowTolerance(ToleranceResult result) {
    variation_.SetTolerance(std::move(result));
    if (have_request_) variation_.DropIfStale(request_.settings);
    Redraw();
    ShowCommands();
    if (cursor_.Shown()) UpdateReadout();
}

void GraphForm::ClearVariation() {
    if (variation_.Empty()) return;
    variation_.Clear();
    Redraw();
    ShowCommands();
    // The readout carries the variation's lines too, so a shown cursor needs it rebuilt once they
    // are gone.
    if (cursor_.Shown()) UpdateReadout();
}

}  // namespace korvanel

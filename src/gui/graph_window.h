#pragma once
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/fixed.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <array>
#include <memory>
#include <vector>

#include "core/form/graph/graph_form.h"
#include "plot_menu.h"
#include "plot_picture.h"
#include "render/cairo_canvas.h"
#include "text_field.h"
#include "up_down.h"

namespace korvanel::gui {

// The graph window: the plot's picture kept offscreen at the screen's own
// resolution, so it survives being covered or minimised, and the strip of
// scale controls below it. The plot is 1000 x 700 at first and grows and
// shrinks with the window. The cursor and its readout are drawn over the
// picture on screen only, so a cursor move repaints two small areas and
// redraws no trace.
class GraphWindow : public Gtk::Window, public GraphView {
public:
    explicit GraphWindow(const ScalePositions& positions);
    ~GraphWindow() override;
    void Connect(GraphForm& form);
    // The plot menu's Undo, Redo, Save, Save As and Open Recent act on the main window's design.
    void ConnectDesign(MainForm& design);
    void SetUndoRedoEnabled(bool can_undo, bool can_redo) { menu_.SetUndoRedoEnabled(can_undo, can_redo); }
    ScalePositions Positions() const;
    // The plot menu's "Recalculate as You Type", ticked as `on`; a change
    // goes to `toggled` (the main window's form, which it concerns).
    void ConnectRecalculateAsYouType(bool on, const std::function<void(bool)>& toggled) {
        menu_.ConnectRecalculateAsYouType(on, toggled);
    }

    // GraphView
    void SetCaption(const std::string& caption) override { set_title(caption); }
    void SetWidth(int width) override;
    void SetScaleText(ScaleControl c, const std::string& text) override;
    void SetScalePosition(ScaleControl c, std::int16_t position) override;
    Canvas& BeginDrawing(int width, int height) override;
    void EndDrawing() override;
    void CursorChanged(const std::string& description) override;
    void SetCommandsEnabled(const GraphCommands& commands) override;
    void ShowError(const std::string& message) override;
    bool ChoosePictureFile(std::string& path) override;
    bool ChooseExportFile(const std::vector<std::string>& curves, std::string& path, std::size_t& choice) override;
    bool ChooseNetlistFile(std::string& path) override;
    bool ConfirmReplace(const std::string& path) override;
    bool WritePicture(const std::string& path, PictureFormat format, int width, int height,
                      const std::function<void(Canvas&)>& draw, std::string& error) override;
    bool FileExists(const std::string& path) override;
    bool ChooseMeasurementFile(std::string& path) override;
    void RunFitDialog(FitSession& session) override;
    void RunOptimizeDialog(OptimizeSession& session, const OptimizeChoices& defaults) override;
    void RunLimitsDialog(LimitsForm& form) override;
    void RunDriversDialog(DriversSession& session) override;
    void RunStepDialog(StepSession& session) override;
    void RunTimeDialog(TimeSession& session) override;
    void RunToleranceDialog(ToleranceSession& session) override;

private:
    bool OnDraw(const Cairo::RefPtr<Cairo::Context>& cr);
    bool OnButtonPress(GdkEventButton* event);
    bool OnKeyPress(GdkEventKey* event);
    void Invalidate(const PixelArea& area);
    // The plot's size or the screen's scale changed: a picture to match,
    // drawn again by the form.
    void PlotResized();

    GraphForm* form_ = nullptr;
    Gtk::Box root_;
    Gtk::DrawingArea area_;
    // The strip's left part stays under the plot's left edge, its phase
    // controls under the phase scale on the right.
    Gtk::Box strip_;
    Gtk::Fixed strip_left_, strip_right_;
    sigc::connection resize_idle_;
    std::vector<std::unique_ptr<Gtk::Label>> labels_;
    std::vector<std::unique_ptr<UpDown>> up_downs_;
    std::array<TextField, kScaleControlCount> fields_;
    Gtk::CheckButton white_;
    Gtk::Button more_;
    Glib::RefPtr<Gtk::AccelGroup> accelerators_;
    PlotMenu menu_;
    CursorArea cursor_area_;  // where the cursor was last drawn on screen
    PlotPicture picture_;
};

}  // namespace korvanel::gui

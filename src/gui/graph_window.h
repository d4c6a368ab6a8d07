#pragma once
#include <cairo.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/fixed.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <array>
#include <memory>
#include <vector>

#include "core/form/graph_form.h"
#include "render/cairo_canvas.h"
#include "text_field.h"
#include "up_down.h"

namespace korvanel::gui {

// The graph window: a 1000 x 700 picture kept offscreen, so it survives being
// covered or minimised, and the strip of scale controls below it.
class GraphWindow : public Gtk::Window, public GraphView {
public:
    explicit GraphWindow(const ScalePositions& positions);
    ~GraphWindow() override;
    void Connect(GraphForm& form);
    ScalePositions Positions() const;

    // GraphView
    void SetCaption(const std::string& caption) override { set_title(caption); }
    void SetWidth(int width) override;
    void SetScaleText(ScaleControl c, const std::string& text) override;
    void SetScalePosition(ScaleControl c, std::int16_t position) override;
    Canvas& BeginDrawing() override;
    void EndDrawing() override;

private:
    bool OnExpose(GdkEventExpose* event);

    GraphForm* form_ = nullptr;
    Gtk::Fixed root_;
    Gtk::DrawingArea area_;
    std::vector<std::unique_ptr<Gtk::Label>> labels_;
    std::vector<std::unique_ptr<UpDown>> up_downs_;
    std::array<TextField, kScaleControlCount> fields_;
    Gtk::CheckButton white_;
    cairo_surface_t* picture_ = nullptr;
    cairo_t* cr_ = nullptr;
    std::unique_ptr<render::CairoCanvas> canvas_;
};

}  // namespace korvanel::gui

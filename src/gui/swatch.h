#pragma once
#include <gtkmm/drawingarea.h>

#include <functional>

#include "core/graph/canvas.h"

namespace korvanel::gui {

// A curve's colour beside its check box: a flat patch of the colour in a
// dark frame, that the user clicks to choose another. Painted by the program itself, so neither
// the theme nor the screen's scale can change it.
class Swatch : public Gtk::DrawingArea {
public:
    Swatch();
    void SetColor(Color color);
    Color GetColor() const { return color_; }
    // Called on a press of the first mouse button.
    std::function<void()> on_click;

protected:
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
    bool on_button_press_event(GdkEventButton* event) override;

private:
    Color color_ = ColorFromRgb(0x00FF00);
};

}  // namespace korvanel::gui

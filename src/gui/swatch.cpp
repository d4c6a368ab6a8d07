#include "swatch.h"

namespace korvanel::gui {

namespace {
constexpr double kFrameGrey = 0x40 / 255.0;
}  // namespace

Swatch::Swatch() { add_events(Gdk::BUTTON_PRESS_MASK); }

void Swatch::SetColor(Color color) {
    if (color == color_) return;
    color_ = color;
    queue_draw();
}

bool Swatch::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
    cr->set_source_rgb(RedOf(color_) / 255.0, GreenOf(color_) / 255.0, BlueOf(color_) / 255.0);
    cr->paint();
    // A dark frame one pixel wide, inside the swatch's own area: a colour
    // near the window's grey (the grey of "All") still shows where its patch
    // ends, and the layout stays as it is.
    const double w = get_allocated_width(), h = get_allocated_height();
    cr->set_source_rgb(kFrameGrey, kFrameGrey, kFrameGrey);
    cr->set_line_width(1.0);
    cr->rectangle(0.5, 0.5, w - 1.0, h - 1.0);
    cr->stroke();
    return true;
}

bool Swatch::on_button_press_event(GdkEventButton* event) {
    if (event->type == GDK_BUTTON_PRESS && event->button == 1 && on_click) on_click();
    return true;
}

}  // namespace korvanel::gui

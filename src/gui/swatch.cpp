#include "swatch.h"

namespace korvanel::gui {

Swatch::Swatch() { add_events(Gdk::BUTTON_PRESS_MASK); }

void Swatch::SetColor(Color color) {
    if (color == color_) return;
    color_ = color;
    queue_draw();
}

bool Swatch::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
    cr->set_source_rgb(RedOf(color_) / 255.0, GreenOf(color_) / 255.0, BlueOf(color_) / 255.0);
    cr->paint();
    return true;
}

bool Swatch::on_button_press_event(GdkEventButton* event) {
    if (event->type == GDK_BUTTON_PRESS && event->button == 1 && on_click) on_click();
    return true;
}

}  // namespace korvanel::gui

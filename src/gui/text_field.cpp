#include "text_field.h"

namespace korvanel::gui {

// The layout gives every field its width; GTK 3 would otherwise ask for
// room for about twenty characters, wider than any of the boxes.
TextField::TextField() { set_width_chars(1); }

void TextField::SetChangeHandler(std::function<void(const std::string&)> handler) {
    reported_ = get_text();
    handler_ = std::move(handler);
}

void TextField::SetReadOnly() {
    set_editable(false);
    set_tooltip_text("This field cannot be edited");
}

bool TextField::on_key_press_event(GdkEventKey* event) {
    ++key_depth_;
    const bool handled = Gtk::Entry::on_key_press_event(event);
    if (--key_depth_ == 0 && pending_) {
        pending_ = false;
        Report();
    }
    return handled;
}

void TextField::on_changed() {
    Gtk::Entry::on_changed();
    if (key_depth_ > 0) {
        pending_ = true;  // wait for the end of the key press
        return;
    }
    Report();
}

void TextField::Report() {
    const std::string text = get_text();
    if (!handler_) {
        reported_ = text;
        return;
    }
    if (text == reported_) return;
    reported_ = text;
    handler_(text);
}

}  // namespace korvanel::gui

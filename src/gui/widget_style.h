#pragma once
#include <gtkmm/label.h>
#include <gtkmm/widget.h>

#include <cstdint>
#include <string>

namespace korvanel::gui {

// "Arial" at 11 pixels in black, on the widget and every label inside it.
void ApplyWindowFont(Gtk::Widget& widget);
// A colour value with red in the lowest byte as a GDK colour.
Gdk::Color ToGdk(std::uint32_t value);
std::uint32_t FromGdk(const Gdk::Color& color);
// Names a control without a caption of its own (a field, an up-down, a
// swatch) for assistive technology and for tests; captioned controls keep
// their caption as accessible name and get only the widget name.
void NameControl(Gtk::Widget& widget, const std::string& name);
// A dialog's result table: monospace, aligned top-left, selectable, so
// values can be copied.
void StyleResultLabel(Gtk::Label& label, const std::string& name);
// Records that `label` labels `target` on the accessibility bus.
void LabelFor(Gtk::Widget& label, Gtk::Widget& target);

}  // namespace korvanel::gui

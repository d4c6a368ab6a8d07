#pragma once
#include <gdkmm/rgba.h>
#include <gtkmm/label.h>
#include <gtkmm/widget.h>
#include <gtkmm/window.h>

#include <cstdint>
#include <string>

namespace korvanel::gui {

// The program's own style sheet, for every window of the screen; installed
// once at start, before the first window is built.
void InstallStyleSheet();
// The main and graph windows are laid out pixel by pixel in "Arial" at 11
// pixels, in their own light palette whatever the desktop's theme; this
// style class gives them that, and fits fields, buttons and frames into
// their boxes. Dialogs keep the theme.
void UseFixedLayoutStyle(Gtk::Window& window);
// A colour value with red in the lowest byte as a GDK colour, and back.
Gdk::RGBA ToRgba(std::uint32_t value);
std::uint32_t FromRgba(const Gdk::RGBA& color);
// Names a control without a caption of its own (a field, an up-down, a
// swatch) for assistive technology and for tests; captioned controls keep
// their caption as accessible name and get only the widget name.
void NameControl(Gtk::Widget& widget, const std::string& name);
// A dialog's result table: monospace, aligned top-left, selectable, so
// values can be copied.
void StyleResultLabel(Gtk::Label& label, const std::string& name);
// Shows a field as holding a text the design cannot use, or no longer.
void MarkInvalid(Gtk::Widget& widget, bool invalid);
// Records that `label` labels `target` on the accessibility bus.
void LabelFor(Gtk::Widget& label, Gtk::Widget& target);

}  // namespace korvanel::gui

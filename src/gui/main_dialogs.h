#pragma once
#include <gtkmm/window.h>

#include <string>

#include "core/graph/canvas.h"

// The dialogs of the main window: a curve's colour, and the parameter file
// to open or to save to.
namespace korvanel::gui {

// Opens at `initial`; false when cancelled.
bool ChooseCurveColor(Gtk::Window& parent, Color initial, Color& chosen);
bool ChooseParameterFileToOpen(Gtk::Window& parent, const std::string& folder, std::string& path);
// ".param" is added to a name without an extension, asking before an
// existing file of that name is replaced.
bool ChooseParameterFileToSave(Gtk::Window& parent, std::string& path);

}  // namespace korvanel::gui

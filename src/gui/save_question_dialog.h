#pragma once
#include <gtkmm/window.h>

#include <string>

#include "core/form/main/save_question.h"

namespace korvanel::gui {

// GNOME's question before unsaved changes are lost: "Save" the default,
// the button that goes on without saving on the left.
SaveAnswer AskSaveChanges(Gtk::Window& parent, SaveQuestion question, const std::string& design);

}  // namespace korvanel::gui

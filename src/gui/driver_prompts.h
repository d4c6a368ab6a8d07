#pragma once
#include <gtkmm/window.h>

#include <string>

// The small questions of the driver library's dialogs.
namespace korvanel::gui {

// A name typed into a one-field dialog, starting from `initial`; false when cancelled.
bool AskDriverName(Gtk::Window& parent, const std::string& title, const std::string& initial, std::string& name);
// Yes or No; true for Yes.
bool ConfirmQuestion(Gtk::Window& parent, const std::string& question);
// A one-line message; an empty one (the user declined a question) shows nothing.
void ShowDriverError(Gtk::Window& parent, const std::string& message);
// A driver file (.json) or a parameter file to import, or a driver file to
// export to (the dialog confirms replacing); false when cancelled.
bool ChooseDriverFile(Gtk::Window& parent, bool save, const std::string& suggested, std::string& path);

}  // namespace korvanel::gui

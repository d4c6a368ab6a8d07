/*
 * Asks the driver library's short questions in modal dialogs, each built on the stack and blocking
 * in run() until it is answered. Where a name or a path is asked for, the caller's string is
 * written only after OK, so a cancelled call leaves it as it was.
 */
#include "driver_prompts.h"

#include <glibmm/miscutils.h>
#include <gtkmm/dialog.h>
#include <gtkmm/entry.h>
#include "file_dialog.h"
#include <gtkmm/messagedialog.h>

namespace korvanel::gui {

bool AskDriverName(Gtk::Window& parent, const std::string& title, const std::string& initial, std::string& name) {
    Gtk::Dialog dialog(title, parent, true);
    Gtk::Entry entry;
    entry.set_name("DriverName");
    entry.get_accessible()->set_name("Driver name");
    entry.set_width_chars(30);
    entry.set_text(initial);
    // Enter in the entry gives the default response, which works only together with
    // set_default_response below.
    entry.set_activates_default(true);
    dialog.set_border_width(8);
    dialog.get_content_area()->pack_start(entry, Gtk::PACK_SHRINK);
    dialog.add_button("_Cancel", Gtk::RESPONSE_CANCEL);
    dialog.add_button("_OK", Gtk::RESPONSE_OK);
    dialog.set_default_response(Gtk::RESPONSE_OK);
    dialog.show_all_children();
    if (dialog.run() != Gtk::RESPONSE_OK) return false;
    // The text goes back as typed, even when it is empty; judging it is left to the caller.
    name = entry.get_text();
    return true;
}

bool ConfirmQuestion(Gtk::Window& parent, const std::string& question) {
    // The false turns markup off, so a driver name with "&" or "<" in the question is shown
    // literally.
    Gtk::MessageDialog dialog(parent, question, false, Gtk::MESSAGE_QUESTION, Gtk::BUTTONS_YES_NO, true);
    dialog.set_title("Korvanel");
    return dialog.run() == Gtk::RESPONSE_YES;
}

void ShowDriverError(Gtk::Window& parent, const std::string& message) {
    if (message.empty()) return;
    Gtk::MessageDialog dialog(parent, message, false, Gtk::MESSAGE_ERROR, Gtk::BUTTONS_OK, true);
    dialog.set_title("Korvanel");
    dialog.run();
}

bool ChooseDriverFile(Gtk::Window& parent, bool save, const std::string& suggested, std::string& path) {
    FileDialog dialog(parent, save ? "Export Driver" : "Import Driver",
                      save ? Gtk::FILE_CHOOSER_ACTION_SAVE : Gtk::FILE_CHOOSER_ACTION_OPEN, save ? "_Save" : "_Open");
    // A suggested name has a meaning only when saving; opening must pick a file that exists.
    if (save) dialog.set_current_name(suggested);
    const Glib::RefPtr<Gtk::FileFilter> drivers = Gtk::FileFilter::create(), all = Gtk::FileFilter::create();
    drivers->set_name(save ? "Driver files (*.json)" : "Drivers and designs (*.json, *.param)");
    drivers->add_pattern("*.json");
    if (!save) drivers->add_pattern("*.param");
    all->set_name("All files");
    all->add_pattern("*");
    // The filter added first is the one the dialog starts with.
    dialog.add_filter(drivers);
    dialog.add_filter(all);
    if (dialog.run() != Gtk::RESPONSE_OK) return false;
    path = dialog.get_filename();
    return true;
}

}  // namespace korvanel::gui

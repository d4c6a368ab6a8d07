/*
 * Runs the colour and parameter file dialogs, each built, run and dropped within one call. The
 * result is true only for an accepted choice, which is handed back through the last argument.
 */
#include "main_dialogs.h"

#include <glibmm/fileutils.h>
#include <glibmm/miscutils.h>
#include <gtkmm/colorchooserdialog.h>
#include <gtkmm/messagedialog.h>

#include "core/text/display_text.h"
#include "file_dialog.h"
#include "widget_style.h"

namespace korvanel::gui {

// `chosen` is left untouched on cancel.
bool ChooseCurveColor(Gtk::Window& parent, Color initial, Color& chosen) {
    Gtk::ColorChooserDialog dialog("Select Color", parent);
    dialog.set_use_alpha(false);
    dialog.set_rgba(ToRgba(initial));
    if (dialog.run() != Gtk::RESPONSE_OK) return false;
    chosen = FromRgba(dialog.get_rgba());
    return true;
}

namespace {
void AddParameterFilter(FileDialog& dialog) { dialog.AddFilter("Parameter files", {"*.param"}); }
}  // namespace

bool ChooseParameterFileToOpen(Gtk::Window& parent, const std::string& folder, std::string& path) {
    FileDialog dialog(parent, "Open", Gtk::FILE_CHOOSER_ACTION_OPEN, "_Open");
    dialog.set_current_folder(folder);
    AddParameterFilter(dialog);
    if (dialog.run() != Gtk::RESPONSE_OK) return false;
    path = dialog.get_filename();
    return !path.empty();
}

bool ChooseParameterFileToSave(Gtk::Window& parent, std::string& path) {
    FileDialog dialog(parent, "Save parameters as: ", Gtk::FILE_CHOOSER_ACTION_SAVE, "_Save");
    AddParameterFilter(dialog);
    // Answering No to the replace question shows the file dialog again. `path` may then hold a
    // refused name, so use it only when the result is true.
    while (dialog.run() == Gtk::RESPONSE_OK) {
        path = dialog.get_filename();
        if (path.empty()) return false;
        // The default extension is added to a name that has none; the
        // dialog's own overwrite question has then seen another name.
        const auto slash = path.find_last_of('/');
        // Looks for a dot after the last slash only: "/a.b/box" becomes "/a.b/box.param", while
        // "/a.b/box.v2" stays as it is and returns at once.
        if (path.find('.', slash == std::string::npos ? 0 : slash + 1) != std::string::npos) return true;
        path += ".param";
        if (!Glib::file_test(path, Glib::FILE_TEST_EXISTS)) return true;
        // A label takes UTF-8 only; the file name may be in any encoding.
        Gtk::MessageDialog ask(dialog, "A file named \"" + DisplayText(Glib::path_get_basename(path)) +
                                           "\" already exists. Do you want to replace it?",
                               false, Gtk::MESSAGE_QUESTION, Gtk::BUTTONS_YES_NO, true);
        if (ask.run() == Gtk::RESPONSE_YES) return true;
    }
    return false;
}

}  // namespace korvanel::gui

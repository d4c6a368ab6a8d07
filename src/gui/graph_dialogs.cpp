/*
 * Asks for the files the graph window reads and writes, one modal dialog per call. The choosers
 * share a pattern: build a FileDialog, add the filters, run it, and return true only for OK with a
 * path that is not empty. They neither open nor write a file; the caller does that with the path.
 */
#include "graph_dialogs.h"

#include <glibmm/miscutils.h>
#include <gtkmm/box.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/label.h>
#include <gtkmm/messagedialog.h>

#include "core/text/display_text.h"
#include "file_dialog.h"

namespace korvanel::gui {

bool ChoosePictureFile(Gtk::Window& parent, std::string& path) {
    FileDialog dialog(parent, "Save Picture As", Gtk::FILE_CHOOSER_ACTION_SAVE, "_Save");
    // Patterns tell upper from lower case, so each extension is listed in both.
    dialog.AddFilter("Pictures (PNG, SVG)", {"*.png", "*.svg", "*.PNG", "*.SVG"});
    dialog.AddFilter("All files", {"*"});
    if (dialog.run() != Gtk::RESPONSE_OK) return false;
    path = dialog.get_filename();
    // The path is empty if the choice has no local file name. The caller's string is overwritten
    // by then, so it counts only when this returns true.
    return !path.empty();
}

bool ChooseExportFile(Gtk::Window& parent, const std::vector<std::string>& curves, std::string& path,
                      std::size_t& choice) {
    FileDialog dialog(parent, "Export Curves As", Gtk::FILE_CHOOSER_ACTION_SAVE, "_Save");
    dialog.AddFilter("Curves (FRD, ZMA, CSV)", {"*.frd", "*.zma", "*.csv", "*.FRD", "*.ZMA", "*.CSV"});
    dialog.AddFilter("All files", {"*"});
    // These widgets belong to this function, not to the dialog, and must live until run() has
    // returned.
    Gtk::Box extra(Gtk::ORIENTATION_HORIZONTAL, 6);
    Gtk::Label label("Curve for .frd and .zma:");
    Gtk::ComboBoxText combo;
    for (const std::string& c : curves) combo.append(c);
    combo.set_active(0);
    combo.set_name("ExportCurve");
    extra.pack_start(label, Gtk::PACK_SHRINK);
    extra.pack_start(combo, Gtk::PACK_SHRINK);
    // With a single curve there is nothing to choose, so the row is left out; the combo still
    // exists and gives row 0 below.
    if (curves.size() > 1) {
        extra.show_all();
        dialog.set_extra_widget(extra);
    }
    if (dialog.run() != Gtk::RESPONSE_OK) return false;
    path = dialog.get_filename();
    const int row = combo.get_active_row_number();
    // The row is the index into curves: the second entry gives 1. An empty list has no active row,
    // which reads as -1 and becomes 0, so 0 is a valid index only if there are curves.
    choice = row < 0 ? 0 : static_cast<std::size_t>(row);
    return !path.empty();
}

bool ChooseNetlistFile(Gtk::Window& parent, std::string& path) {
    FileDialog dialog(parent, "Export Netlist", Gtk::FILE_CHOOSER_ACTION_SAVE, "_Save");
    dialog.AddFilter("ngspice deck (CIR)", {"*.cir", "*.CIR"});
    dialog.AddFilter("Subcircuit library (LIB)", {"*.lib", "*.LIB"});
    dialog.AddFilter("All files", {"*"});
    if (dialog.run() != Gtk::RESPONSE_OK) return false;
    // The chosen filter is not reported and no extension is added, so the name as entered is all
    // the caller has to tell a deck from a library.
    path = dialog.get_filename();
    return !path.empty();
}

// Asks only, without looking whether the file exists. The question names the last part of the
// path: "/tmp/a.cir" is shown as "a.cir".
bool ConfirmReplace(Gtk::Window& parent, const std::string& path) {
    // A label takes UTF-8 only; the file name may be in any encoding.
    Gtk::MessageDialog ask(parent, "A file named \"" + DisplayText(Glib::path_get_basename(path)) +
                                       "\" already exists. Do you want to replace it?",
                           false, Gtk::MESSAGE_QUESTION, Gtk::BUTTONS_YES_NO, true);
    // Closing the question without an answer counts as No.
    return ask.run() == Gtk::RESPONSE_YES;
}

bool ChooseMeasurementFile(Gtk::Window& parent, std::string& path) {
    FileDialog dialog(parent, "Load Measurement", Gtk::FILE_CHOOSER_ACTION_OPEN, "_Open");
    dialog.AddFilter("Measurements (FRD, ZMA, TXT)",
              {"*.frd", "*.zma", "*.txt", "*.FRD", "*.ZMA", "*.TXT"});
    dialog.AddFilter("All files", {"*"});
    if (dialog.run() != Gtk::RESPONSE_OK) return false;
    path = dialog.get_filename();
    return !path.empty();
}

bool ChooseTimeCsvFile(Gtk::Window& parent, std::string& path) {
    FileDialog dialog(parent, "Export Time Response", Gtk::FILE_CHOOSER_ACTION_SAVE, "_Save");
    dialog.AddFilter("Rows (CSV)", {"*.csv", "*.CSV"});
    dialog.AddFilter("All files", {"*"});
    if (dialog.run() != Gtk::RESPONSE_OK) return false;
    path = dialog.get_filename();
    return !path.empty();
}

bool ChooseSoundFile(Gtk::Window& parent, std::string& path) {
    FileDialog dialog(parent, "Choose Sound File", Gtk::FILE_CHOOSER_ACTION_OPEN, "_Open");
    dialog.AddFilter("Sound (WAV, FLAC, AIFF, Ogg)",
                     {"*.wav", "*.flac", "*.aif", "*.aiff", "*.ogg", "*.WAV", "*.FLAC", "*.AIF", "*.AIFF", "*.OGG"});
    // This filter lets any file through, so the caller cannot count on one of the extensions
    // above.
    dialog.AddFilter("All files", {"*"});
    if (dialog.run() != Gtk::RESPONSE_OK) return false;
    path = dialog.get_filename();
    return !path.empty();
}

}  // namespace korvanel::gui

#include "graph_dialogs.h"

#include <glibmm/miscutils.h>
#include <gtkmm/box.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/filechooserdialog.h>
#include <gtkmm/label.h>
#include <gtkmm/messagedialog.h>

#include "core/text/display_text.h"

namespace korvanel::gui {

namespace {

// Built with flags, a file dialog keeps its buttons at the bottom; built
// without, GTK moves them into a header bar when the desktop asks for one.
constexpr Gtk::DialogFlags kFileDialogFlags = Gtk::DIALOG_MODAL;

void AddFilter(Gtk::FileChooser& chooser, const char* name, std::initializer_list<const char*> patterns) {
    const Glib::RefPtr<Gtk::FileFilter> filter = Gtk::FileFilter::create();
    filter->set_name(name);
    for (const char* p : patterns) filter->add_pattern(p);
    chooser.add_filter(filter);
}

void PrepareSaveDialog(Gtk::FileChooserDialog& dialog) {
    dialog.add_button("_Cancel", Gtk::RESPONSE_CANCEL);
    dialog.add_button("_Save", Gtk::RESPONSE_OK);
    dialog.set_default_response(Gtk::RESPONSE_OK);
    dialog.set_do_overwrite_confirmation(true);
    dialog.set_current_folder(Glib::get_current_dir());
}

}  // namespace

bool ChoosePictureFile(Gtk::Window& parent, std::string& path) {
    Gtk::FileChooserDialog dialog(parent, "Save Picture As", Gtk::FILE_CHOOSER_ACTION_SAVE, kFileDialogFlags);
    PrepareSaveDialog(dialog);
    AddFilter(dialog, "Pictures (PNG, SVG)", {"*.png", "*.svg", "*.PNG", "*.SVG"});
    AddFilter(dialog, "All files", {"*"});
    if (dialog.run() != Gtk::RESPONSE_OK) return false;
    path = dialog.get_filename();
    return !path.empty();
}

bool ChooseExportFile(Gtk::Window& parent, const std::vector<std::string>& curves, std::string& path,
                      std::size_t& choice) {
    Gtk::FileChooserDialog dialog(parent, "Export Curves As", Gtk::FILE_CHOOSER_ACTION_SAVE, kFileDialogFlags);
    PrepareSaveDialog(dialog);
    AddFilter(dialog, "Curves (FRD, ZMA, CSV)", {"*.frd", "*.zma", "*.csv", "*.FRD", "*.ZMA", "*.CSV"});
    AddFilter(dialog, "All files", {"*"});
    Gtk::Box extra(Gtk::ORIENTATION_HORIZONTAL, 6);
    Gtk::Label label("Curve for .frd and .zma:");
    Gtk::ComboBoxText combo;
    for (const std::string& c : curves) combo.append(c);
    combo.set_active(0);
    combo.set_name("ExportCurve");
    extra.pack_start(label, Gtk::PACK_SHRINK);
    extra.pack_start(combo, Gtk::PACK_SHRINK);
    if (curves.size() > 1) {
        extra.show_all();
        dialog.set_extra_widget(extra);
    }
    if (dialog.run() != Gtk::RESPONSE_OK) return false;
    path = dialog.get_filename();
    const int row = combo.get_active_row_number();
    choice = row < 0 ? 0 : static_cast<std::size_t>(row);
    return !path.empty();
}

bool ChooseNetlistFile(Gtk::Window& parent, std::string& path) {
    Gtk::FileChooserDialog dialog(parent, "Export Netlist", Gtk::FILE_CHOOSER_ACTION_SAVE, kFileDialogFlags);
    PrepareSaveDialog(dialog);
    AddFilter(dialog, "ngspice deck (CIR)", {"*.cir", "*.CIR"});
    AddFilter(dialog, "Subcircuit library (LIB)", {"*.lib", "*.LIB"});
    AddFilter(dialog, "All files", {"*"});
    if (dialog.run() != Gtk::RESPONSE_OK) return false;
    path = dialog.get_filename();
    return !path.empty();
}

bool ConfirmReplace(Gtk::Window& parent, const std::string& path) {
    // A label takes UTF-8 only; the file name may be in any encoding.
    Gtk::MessageDialog ask(parent, "A file named \"" + DisplayText(Glib::path_get_basename(path)) +
                                       "\" already exists. Do you want to replace it?",
                           false, Gtk::MESSAGE_QUESTION, Gtk::BUTTONS_YES_NO, true);
    return ask.run() == Gtk::RESPONSE_YES;
}

bool ChooseMeasurementFile(Gtk::Window& parent, std::string& path) {
    Gtk::FileChooserDialog dialog(parent, "Load Measurement", Gtk::FILE_CHOOSER_ACTION_OPEN, kFileDialogFlags);
    dialog.add_button("_Cancel", Gtk::RESPONSE_CANCEL);
    dialog.add_button("_Open", Gtk::RESPONSE_OK);
    dialog.set_default_response(Gtk::RESPONSE_OK);
    dialog.set_current_folder(Glib::get_current_dir());
    AddFilter(dialog, "Measurements (FRD, ZMA, TXT)",
              {"*.frd", "*.zma", "*.txt", "*.FRD", "*.ZMA", "*.TXT"});
    AddFilter(dialog, "All files", {"*"});
    if (dialog.run() != Gtk::RESPONSE_OK) return false;
    path = dialog.get_filename();
    return !path.empty();
}

}  // namespace korvanel::gui

#pragma once
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/dialog.h>
#include <gtkmm/entry.h>
#include <gtkmm/filechooserbutton.h>
#include <gtkmm/label.h>
#include <gtkmm/radiobutton.h>

#include "core/form/dialogs/fit_session.h"

namespace korvanel::gui {

// The fit of the driver, or of its box, to a measured impedance: what to
// fit, the result with its error, and "Apply" or "Cancel". Every change of
// a choice fits again at once; the graph previews each result.
class FitDialog : public Gtk::Dialog {
public:
    FitDialog(Gtk::Window& parent, FitSession& session);
    // Shows the dialog until it closes; "Apply" types the result into the
    // main window's fields.
    void Run();

private:
    void Refit();
    FitRequest Request() const;

    FitSession& session_;
    Gtk::Label source_;
    Gtk::RadioButtonGroup target_group_, keep_group_;
    Gtk::RadioButton free_air_, in_box_, keep_bl_, keep_mms_, added_mass_, test_box_;
    Gtk::Box target_row_, keep_row_, band_row_;
    // Bl or Mms from a field, or from a second measurement: its file and its
    // added mass (g) or test box volume (L).
    Gtk::Label keep_from_;
    Gtk::Box second_row_;
    Gtk::FileChooserButton second_file_;
    Gtk::Entry second_value_;
    Gtk::Label second_unit_;
    Gtk::Label band_from_, band_to_;
    Gtk::Entry band_low_, band_high_;
    Gtk::Button fit_;
    Gtk::Label result_;
    Gtk::Button* apply_ = nullptr;
    // Stores a free-air fit in the driver library under a typed name.
    Gtk::Button save_driver_;
    void SaveAsDriver();
};

}  // namespace korvanel::gui

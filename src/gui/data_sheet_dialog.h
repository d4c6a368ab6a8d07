#pragma once
#include <gtkmm/dialog.h>
#include <gtkmm/entry.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>

#include <array>
#include <memory>
#include <vector>

#include "core/form/dialogs/drivers_session.h"

namespace korvanel::gui {

// "New from Data Sheet" and "Edit": a driver's data-sheet values, each in
// the unit beside it, empty for one the sheet does not give. "OK" saves
// through the session; a refusal shows its message beside the field it is
// about (or in the dialog) and nothing is saved.
class DataSheetDialog : public Gtk::Dialog {
public:
    DataSheetDialog(Gtk::Window& parent, DriversSession& session, DataSheetForm sheet);
    // True when a driver was saved.
    bool Run();

private:
    DriversSession& session_;
    DataSheetForm sheet_;
    Gtk::Grid grid_;
    std::array<Gtk::Entry, kSheetFieldCount> fields_;
    std::array<Gtk::Label, kSheetFieldCount> messages_;
    Gtk::Label message_;
    std::vector<std::unique_ptr<Gtk::Label>> labels_;
};

}  // namespace korvanel::gui

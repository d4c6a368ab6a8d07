#pragma once
#include <gtkmm/dialog.h>
#include <gtkmm/entry.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>

#include <array>
#include <memory>
#include <vector>

#include "core/form/dialogs/limits_form.h"

namespace korvanel::gui {

// "Limits": the design's five limits with their units, and beside the
// amplifier's clip voltage the sine power it gives into a typed load. "OK"
// hands the fields to the form; a refusal shows its message and the dialog
// stays open with nothing changed.
class LimitsDialog : public Gtk::Dialog {
public:
    LimitsDialog(Gtk::Window& parent, LimitsForm& form);
    void Run();

private:
    LimitsForm& form_;
    Gtk::Grid grid_;
    std::array<Gtk::Entry, kLimitCount> fields_;
    Gtk::Entry load_;
    Gtk::Label power_;
    std::vector<std::unique_ptr<Gtk::Label>> labels_;
};

}  // namespace korvanel::gui

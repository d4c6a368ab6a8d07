#pragma once
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/dialog.h>
#include <gtkmm/entry.h>
#include <gtkmm/filechooserbutton.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <gtkmm/progressbar.h>
#include <gtkmm/radiobutton.h>

#include <memory>
#include <vector>

#include "core/form/dialogs/optimize_session.h"

namespace korvanel::gui {

// "Optimize Networks": the target and its level, the band, the bounds of the
// values, the networks and their free components, the series; the run in the background with its progress and
// Cancel; the result previewed, then "Apply" or "Cancel", which restores
// everything.
class OptimizeDialog : public Gtk::Dialog {
public:
    OptimizeDialog(Gtk::Window& parent, OptimizeSession& session, const OptimizeChoices& defaults);
    void Run();

private:
    OptimizeChoices Choices() const;
    void StartRun();
    bool Poll();
    void ShowNetworks();

    OptimizeSession& session_;
    Gtk::RadioButtonGroup target_group_;
    Gtk::RadioButton closed_box_, from_file_;
    Gtk::Entry fc_, q_, level_, band_low_, band_high_;
    Gtk::FileChooserButton file_;
    Gtk::CheckButton hold_level_;
    Gtk::Entry r_low_, r_high_, c_low_, c_high_;
    Gtk::CheckButton use_compensator_, use_low_up_;
    std::vector<std::unique_ptr<Gtk::CheckButton>> free_;
    std::vector<InputField> free_fields_;
    Gtk::ComboBoxText series_;
    Gtk::Grid grid_;
    std::vector<std::unique_ptr<Gtk::Label>> labels_;
    Gtk::Button optimize_;
    Gtk::ProgressBar progress_;
    Gtk::Label result_;
    Gtk::Button* apply_ = nullptr;
    sigc::connection poll_;
};

}  // namespace korvanel::gui

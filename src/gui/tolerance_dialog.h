#pragma once
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/dialog.h>
#include <gtkmm/entry.h>
#include <gtkmm/frame.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <gtkmm/progressbar.h>
#include <gtkmm/radiobutton.h>

#include <array>
#include <memory>
#include <vector>

#include "core/form/dialogs/tolerance_session.h"

namespace korvanel::gui {

// "Tolerances": the tolerances by class, the driver's production spreads,
// each value's own; the distribution, samples and seed; the yield's window
// and band. The run in the background with its progress and Cancel, then
// the spread drawn on the graph and the yield and ranking shown here.
class ToleranceDialog : public Gtk::Dialog {
public:
    ToleranceDialog(Gtk::Window& parent, ToleranceSession& session);
    void Run();

private:
    ToleranceChoices Choices() const;
    void StartRun();
    bool Poll();
    void SetRunning(bool running);
    Gtk::Label& Label(const std::string& text, Gtk::Widget& target);

    ToleranceSession& session_;
    Gtk::Grid classes_, values_, sampling_;
    Gtk::Frame values_frame_;
    std::vector<std::unique_ptr<Gtk::Label>> labels_;
    std::array<Gtk::Entry, kToleranceClassCount> class_;
    std::array<Gtk::Entry, kInputFieldCount> value_;
    Gtk::CheckButton driver_spreads_;
    Gtk::RadioButtonGroup distribution_;
    Gtk::RadioButton uniform_, gauss_;
    Gtk::Entry samples_, seed_, yield_db_, band_low_, band_high_;
    Gtk::Button run_, cancel_;
    Gtk::ProgressBar progress_;
    Gtk::Label result_;
    sigc::connection poll_;
};

}  // namespace korvanel::gui

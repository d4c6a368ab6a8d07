#pragma once
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/dialog.h>
#include <gtkmm/entry.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <gtkmm/progressbar.h>

#include <memory>
#include <vector>

#include "core/form/dialogs/step_session.h"

namespace korvanel::gui {

// "Step Value": the value, its ends, the number of steps and their spacing;
// the family computed in the background with its progress and Cancel, then
// drawn on the graph.
class StepDialog : public Gtk::Dialog {
public:
    StepDialog(Gtk::Window& parent, StepSession& session);
    void Run();

private:
    StepChoices Choices() const;
    void Show(const StepChoices& c);
    void StartRun();
    bool Poll();
    void SetRunning(bool running);

    StepSession& session_;
    Gtk::Grid grid_;
    std::vector<std::unique_ptr<Gtk::Label>> labels_;
    Gtk::ComboBoxText value_;
    Gtk::Entry from_, to_, count_;
    Gtk::Label unit_;
    Gtk::CheckButton log_;
    Gtk::Button step_, cancel_;
    Gtk::ProgressBar progress_;
    Gtk::Label message_;
    sigc::connection poll_;
};

}  // namespace korvanel::gui

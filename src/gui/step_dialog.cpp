/*
 * Runs a modal dialog that gathers a value, its two ends, a step count and a spacing, and has the
 * session compute the family. The entries go to the session as typed text, and it either refuses
 * them with an error or starts work. A timer then follows the progress, collects the closing
 * message and unlocks the controls. Closing the dialog ends the timer before it stops the session.
 */
#include "step_dialog.h"

#include <glibmm/main.h>

#include <algorithm>

#include "widget_style.h"

namespace korvanel::gui {

StepDialog::StepDialog(Gtk::Window& parent, StepSession& session)
    : Gtk::Dialog("Step Value", parent, true),
      session_(session),
      log_("_Logarithmic spacing", true),
      step_("_Step", true),
      cancel_("C_ancel", true) {
    set_border_width(8);
    grid_.set_row_spacing(4);
    grid_.set_column_spacing(6);
    const auto label = [this](const char* text, Gtk::Widget& target) -> Gtk::Label& {
        // Held through pointers, so the reference returned stays good when the vector grows.
        labels_.push_back(std::make_unique<Gtk::Label>(text, true));
        labels_.back()->set_halign(Gtk::ALIGN_START);
        labels_.back()->set_mnemonic_widget(target);
        LabelFor(*labels_.back(), target);
        return *labels_.back();
    };
    for (const std::string& name : StepValueNames()) value_.append(name);
    NameControl(value_, "StepValue");
    NameControl(from_, "StepFrom");
    NameControl(to_, "StepTo");
    NameControl(count_, "StepCount");
    for (Gtk::Entry* e : {&from_, &to_, &count_}) {
        e->set_width_chars(10);
        e->set_activates_default(true);
    }
    unit_.set_halign(Gtk::ALIGN_START);
    grid_.attach(label("_Value:", value_), 0, 0);
    grid_.attach(value_, 1, 0);
    grid_.attach(label("_From:", from_), 0, 1);
    grid_.attach(from_, 1, 1);
    grid_.attach(label("_To:", to_), 2, 1);
    grid_.attach(to_, 3, 1);
    grid_.attach(unit_, 4, 1);
    grid_.attach(label("_Number of steps (2 to 50):", count_), 0, 2);
    grid_.attach(count_, 1, 2);
    grid_.attach(log_, 2, 2, 3, 1);

    Gtk::Box* run = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 6));
    // The theme's bar is a thin line: centred beside the buttons, not stretched to their height.
    progress_.set_valign(Gtk::ALIGN_CENTER);
    run->pack_start(step_, Gtk::PACK_SHRINK);
    run->pack_start(progress_, Gtk::PACK_EXPAND_WIDGET);
    run->pack_start(cancel_, Gtk::PACK_SHRINK);
    NameControl(message_, "StepMessage");
    message_.set_xalign(0.0f);
    message_.set_line_wrap(true);
    Gtk::Box& box = *get_content_area();
    box.set_spacing(6);
    box.pack_start(grid_, Gtk::PACK_SHRINK);
    box.pack_start(*run, Gtk::PACK_SHRINK);
    box.pack_start(message_, Gtk::PACK_SHRINK);
    add_button("_Close", Gtk::RESPONSE_CLOSE);
    step_.set_can_default(true);
    // Enter in an entry presses this button, which must already be in the window and allowed to be
    // the default.
    step_.grab_default();

    // Filled before the change handler is connected, or selecting the default value would trigger
    // ChoicesFor and overwrite these texts.
    Show(session_.Defaults());
    value_.signal_changed().connect([this] { Show(session_.ChoicesFor(value_.get_active_text())); });
    step_.signal_clicked().connect([this] { StartRun(); });
    cancel_.signal_clicked().connect([this] { session_.Cancel(); });
    SetRunning(false);
    show_all_children();
}

// The rows were appended in the order of StepValueNames, so the third name is row 2. Setting the
// row only when it differs keeps a call from the change handler from setting off another.
void StepDialog::Show(const StepChoices& c) {
    const std::vector<std::string> names = StepValueNames();
    const auto at = std::find(names.begin(), names.end(), c.value);
    if (at != names.end() && value_.get_active_row_number() != at - names.begin()) {
        value_.set_active(static_cast<int>(at - names.begin()));
    }
    from_.set_text(c.from);
    to_.set_text(c.to);
    // A count already entered survives a change of value: 7 stays 7 while both ends are replaced.
    if (count_.get_text().empty()) count_.set_text(c.count);
    log_.set_active(c.log);
    unit_.set_text(session_.UnitOf(c.value));
}

StepChoices StepDialog::Choices() const {
    return {value_.get_active_text(), from_.get_text(), to_.get_text(), count_.get_text(), log_.get_active()};
}

void StepDialog::SetRunning(bool running) {
    grid_.set_sensitive(!running);
    step_.set_sensitive(!running);
    cancel_.set_sensitive(running);
}

void StepDialog::StartRun() {
    std::string error;
    if (!session_.Start(Choices(), error)) {
        message_.set_text(error);
        return;
    }
    message_.set_text("Stepping...");
    progress_.set_fraction(0.0);
    SetRunning(true);
    // The family is computed beside the toolkit's loop; the windows stay live.
    poll_ = Glib::signal_timeout().connect(sigc::mem_fun(*this, &StepDialog::Poll), 50);
}

// Returning true keeps the 50 ms timer; false drops it, so Finish is called once per run.
bool StepDialog::Poll() {
    progress_.set_fraction(std::clamp(session_.Progress(), 0.0, 1.0));
    if (session_.Running()) return true;
    std::string message;
    session_.Finish(message);
    message_.set_text(message);
    SetRunning(false);
    return false;
}

// Blocks until the dialog is closed, which may be in the middle of a run, since Close is never
// disabled.
void StepDialog::Run() {
    run();
    poll_.disconnect();
    hide();
    session_.Stop();
}

}  // namespace korvanel::gui

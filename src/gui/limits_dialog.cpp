/*
 * Builds a modal grid of limit fields from LimitInfos and passes each edit straight to the
 * LimitsForm as text. Every edit also reads the power text back from the form, so it follows the
 * typing. Run then has the form check and apply the texts on OK.
 */
#include "limits_dialog.h"

#include <gtkmm/messagedialog.h>

namespace korvanel::gui {

LimitsDialog::LimitsDialog(Gtk::Window& parent, LimitsForm& form)
    : Gtk::Dialog("Limits", parent, true), form_(form) {
    set_border_width(8);
    grid_.set_row_spacing(4);
    grid_.set_column_spacing(6);
    // Each label is allocated on its own, so the returned reference stays good when the vector
    // grows.
    const auto label = [this](const std::string& text) -> Gtk::Label& {
        labels_.push_back(std::make_unique<Gtk::Label>(text));
        labels_.back()->set_halign(Gtk::ALIGN_START);
        return *labels_.back();
    };
    grid_.attach(label("Empty or 0: no limit. Peak values, but Pe: the average power of a sine."), 0, 0, 4, 1);
    int row = 1;
    for (const LimitInfo& info : LimitInfos()) {
        Gtk::Entry& field = fields_[static_cast<std::size_t>(info.id)];
        field.set_name("Limit" + std::string(info.name));
        field.set_width_chars(10);
        field.set_text(form.Text(info.id));
        field.get_accessible()->set_name(std::string(info.name));
        // Enter in a field acts as the default response, set to OK below.
        field.set_activates_default(true);
        // Connected after set_text, so filling the field does not write back to the form. The id
        // is copied because the callback outlives the loop.
        field.signal_changed().connect([this, id = info.id, &field] {
            form_.SetText(id, field.get_text());
            power_.set_text(form_.PowerText());
        });
        grid_.attach(label(std::string(info.name)), 0, row);
        grid_.attach(field, 1, row);
        grid_.attach(label(std::string(info.unit) + "   " + std::string(info.meaning)), 2, row, 2, 1);
        ++row;
    }
    load_.set_name("LimitLoad");
    load_.set_width_chars(6);
    load_.set_text(form.LoadText());
    load_.get_accessible()->set_name("Load for the power");
    load_.signal_changed().connect([this] {
        form_.SetLoadText(load_.get_text());
        power_.set_text(form_.PowerText());
    });
    power_.set_name("LimitPower");
    power_.set_halign(Gtk::ALIGN_START);
    power_.set_text(form.PowerText());
    grid_.attach(label("Vamp into"), 0, row);
    grid_.attach(load_, 1, row);
    grid_.attach(label("Ohm"), 2, row);
    grid_.attach(power_, 3, row);
    get_content_area()->pack_start(grid_, Gtk::PACK_SHRINK);
    add_button("_Cancel", Gtk::RESPONSE_CANCEL);
    add_button("_OK", Gtk::RESPONSE_OK);
    set_default_response(Gtk::RESPONSE_OK);
    show_all_children();
}

// A refusal leaves the fields as typed and asks again. Cancel or closing the window ends the loop
// without Apply, though the form has already received the typed texts.
void LimitsDialog::Run() {
    while (run() == Gtk::RESPONSE_OK) {
        std::string error;
        if (form_.Apply(error)) return;
        Gtk::MessageDialog message(*this, error, false, Gtk::MESSAGE_ERROR, Gtk::BUTTONS_OK, true);
        message.set_title("Korvanel");
        message.run();
    }
}

}  // namespace korvanel::gui

#include "limits_dialog.h"

#include <gtkmm/messagedialog.h>
#include <gtkmm/stock.h>

namespace korvanel::gui {

LimitsDialog::LimitsDialog(Gtk::Window& parent, LimitsForm& form)
    : Gtk::Dialog("Limits", parent, true), form_(form), table_(kLimitCount + 2, 4) {
    set_border_width(8);
    table_.set_row_spacings(4);
    table_.set_col_spacings(6);
    const Gtk::AttachOptions fill = Gtk::FILL;
    const auto label = [this](const std::string& text) -> Gtk::Label& {
        labels_.push_back(std::make_unique<Gtk::Label>(text));
        labels_.back()->set_alignment(0.0, 0.5);
        return *labels_.back();
    };
    table_.attach(label("Empty or 0: no limit. Peak values, but Pe: the average power of a sine."), 0, 4, 0, 1, fill, fill);
    guint row = 1;
    for (const LimitInfo& info : LimitInfos()) {
        Gtk::Entry& field = fields_[static_cast<std::size_t>(info.id)];
        field.set_name("Limit" + std::string(info.name));
        field.set_width_chars(10);
        field.set_text(form.Text(info.id));
        field.get_accessible()->set_name(std::string(info.name));
        field.set_activates_default(true);
        field.signal_changed().connect([this, id = info.id, &field] {
            form_.SetText(id, field.get_text());
            power_.set_text(form_.PowerText());
        });
        table_.attach(label(std::string(info.name)), 0, 1, row, row + 1, fill, fill);
        table_.attach(field, 1, 2, row, row + 1, fill, fill);
        table_.attach(label(std::string(info.unit) + "   " + std::string(info.meaning)), 2, 4, row, row + 1, fill, fill);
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
    power_.set_alignment(0.0, 0.5);
    power_.set_text(form.PowerText());
    table_.attach(label("Vamp into"), 0, 1, row, row + 1, fill, fill);
    table_.attach(load_, 1, 2, row, row + 1, fill, fill);
    table_.attach(label("Ohm"), 2, 3, row, row + 1, fill, fill);
    table_.attach(power_, 3, 4, row, row + 1, fill, fill);
    get_vbox()->pack_start(table_, Gtk::PACK_SHRINK);
    add_button(Gtk::Stock::CANCEL, Gtk::RESPONSE_CANCEL);
    add_button(Gtk::Stock::OK, Gtk::RESPONSE_OK);
    set_default_response(Gtk::RESPONSE_OK);
    show_all_children();
}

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

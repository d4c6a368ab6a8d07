#include "data_sheet_dialog.h"

#include <gtkmm/stock.h>

#include "driver_prompts.h"

namespace korvanel::gui {

DataSheetDialog::DataSheetDialog(Gtk::Window& parent, DriversSession& session, DataSheetForm sheet)
    : Gtk::Dialog(sheet.EditedName().empty() ? "New Driver from Data Sheet" : "Edit Driver", parent, true),
      session_(session),
      sheet_(std::move(sheet)),
      table_(kSheetFieldCount + 1, 4) {
    set_border_width(8);
    table_.set_row_spacings(3);
    table_.set_col_spacings(6);
    const Gtk::AttachOptions fill = Gtk::FILL;
    const auto label = [this](const std::string& text) -> Gtk::Label& {
        labels_.push_back(std::make_unique<Gtk::Label>(text));
        labels_.back()->set_alignment(0.0, 0.5);
        return *labels_.back();
    };
    table_.attach(label("Empty: not given. Give fs, Re, Le, Sd and two of Qms, Qes, Qts (or Bl, Vas)."), 0, 4, 0, 1,
                  fill, fill);
    guint row = 1;
    for (const SheetFieldInfo& info : SheetFields()) {
        const auto k = static_cast<std::size_t>(info.id);
        Gtk::Entry& field = fields_[k];
        field.set_name("Sheet" + std::string(info.label));
        field.get_accessible()->set_name(std::string(info.label));
        field.set_width_chars(info.id >= SheetField::Name ? 30 : 12);
        field.set_text(sheet_.Text(info.id));
        field.set_activates_default(true);
        field.signal_changed().connect([this, id = info.id, &field] { sheet_.SetText(id, field.get_text()); });
        messages_[k].set_alignment(0.0, 0.5);
        messages_[k].set_name("SheetMessage" + std::string(info.label));
        table_.attach(label(std::string(info.label)), 0, 1, row, row + 1, fill, fill);
        table_.attach(field, 1, 2, row, row + 1, fill, fill);
        table_.attach(label(std::string(info.unit)), 2, 3, row, row + 1, fill, fill);
        table_.attach(messages_[k], 3, 4, row, row + 1, fill, fill);
        ++row;
    }
    get_vbox()->pack_start(table_, Gtk::PACK_SHRINK);
    message_.set_name("SheetMessage");
    message_.set_alignment(0.0, 0.5);
    message_.set_line_wrap(true);
    get_vbox()->pack_start(message_, Gtk::PACK_SHRINK);
    add_button(Gtk::Stock::CANCEL, Gtk::RESPONSE_CANCEL);
    add_button(Gtk::Stock::OK, Gtk::RESPONSE_OK);
    set_default_response(Gtk::RESPONSE_OK);
    show_all_children();
}

bool DataSheetDialog::Run() {
    while (run() == Gtk::RESPONSE_OK) {
        std::string error;
        std::optional<SheetField> field;
        const bool saved = session_.SaveDataSheet(sheet_, [this](const std::string& q) { return ConfirmQuestion(*this, q); },
                                                  error, field);
        for (Gtk::Label& m : messages_) m.set_text("");
        message_.set_text(field ? "" : error);
        if (field) messages_[static_cast<std::size_t>(*field)].set_text(error);
        if (saved) return true;
    }
    return false;
}

}  // namespace korvanel::gui

/*
 * Shows a driver's data sheet as a modal form, one row per field with its unit and room for an
 * error. Each edit goes straight into the sheet object, which the session tries to save on OK; a
 * refused save shows its message and leaves the dialog open with what was typed.
 */
#include "data_sheet_dialog.h"

#include "driver_prompts.h"

namespace korvanel::gui {

// The title can read `sheet` although it is moved from below: the base class is built before the
// members.
DataSheetDialog::DataSheetDialog(Gtk::Window& parent, DriversSession& session, DataSheetForm sheet)
    : Gtk::Dialog(sheet.EditedName().empty() ? "New Driver from Data Sheet" : "Edit Driver", parent, true),
      session_(session),
      sheet_(std::move(sheet)) {
    set_border_width(8);
    grid_.set_row_spacing(4);
    grid_.set_column_spacing(6);
    // labels_ owns the labels the grid shows; held by pointer, they stay where they are when the
    // vector grows.
    const auto label = [this](const std::string& text) -> Gtk::Label& {
        labels_.push_back(std::make_unique<Gtk::Label>(text));
        labels_.back()->set_halign(Gtk::ALIGN_START);
        return *labels_.back();
    };
    grid_.attach(label("Empty: not given. Give fs, Re, Le, Sd and two of Qms, Qes, Qts (or Bl, Vas)."), 0, 0, 4, 1);
    int row = 1;
    for (const SheetFieldInfo& info : SheetFields()) {
        const auto k = static_cast<std::size_t>(info.id);
        Gtk::Entry& field = fields_[k];
        field.set_name("Sheet" + std::string(info.label));
        field.get_accessible()->set_name(std::string(info.label));
        // Relies on the enum's order: Name and the fields after it get the wide entry.
        field.set_width_chars(info.id >= SheetField::Name ? 30 : 12);
        field.set_text(sheet_.Text(info.id));
        field.set_activates_default(true);
        // Connected after set_text, so filling the entry does not write back into the sheet.
        field.signal_changed().connect([this, id = info.id, &field] { sheet_.SetText(id, field.get_text()); });
        messages_[k].set_halign(Gtk::ALIGN_START);
        messages_[k].set_name("SheetMessage" + std::string(info.label));
        grid_.attach(label(std::string(info.label)), 0, row);
        grid_.attach(field, 1, row);
        grid_.attach(label(std::string(info.unit)), 2, row);
        grid_.attach(messages_[k], 3, row);
        ++row;
    }
    Gtk::Box& box = *get_content_area();
    box.set_spacing(6);
    box.pack_start(grid_, Gtk::PACK_SHRINK);
    message_.set_name("SheetMessage");
    message_.set_xalign(0.0f);
    message_.set_line_wrap(true);
    box.pack_start(message_, Gtk::PACK_SHRINK);
    add_button("_Cancel", Gtk::RESPONSE_CANCEL);
    add_button("_OK", Gtk::RESPONSE_OK);
    // Makes Enter in an entry act as OK, since the entries activate the default.
    set_default_response(Gtk::RESPONSE_OK);
    show_all_children();
}

bool DataSheetDialog::Run() {
    // Cancelling or closing the dialog ends the loop, and Run returns false.
    while (run() == Gtk::RESPONSE_OK) {
        std::string error;
        std::optional<SheetField> field;
        const bool saved = session_.SaveDataSheet(sheet_, [this](const std::string& q) { return ConfirmQuestion(*this, q); },
                                                  error, field);
        // Cleared on each try, so no message stays beside a field since corrected. An error tied
        // to a field then shows in its row, another one below the grid.
        for (Gtk::Label& m : messages_) m.set_text("");
        message_.set_text(field ? "" : error);
        if (field) messages_[static_cast<std::size_t>(*field)].set_text(error);
        if (saved) return true;
    }
    return false;
}

}  // namespace korvanel::gui

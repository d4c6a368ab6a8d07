/*
 * Shows the driver library and passes each action on to the session, which holds the drivers, the
 * search and the selection; the widgets are only a view of it. A search or a successful change
 * ends in Refill, which rebuilds the list from the session and selects the session's driver again.
 * A click in the list goes the other way, through SelectionChanged into the session. Refusals are
 * shown as a message and leave the list as it is.
 */
#include "drivers_dialog.h"

#include <gtkmm/cellrenderertext.h>

#include "data_sheet_dialog.h"
#include "driver_prompts.h"
#include "widget_style.h"

namespace korvanel::gui {

// A column has to be registered here before the list store is created from this record; one left
// out could not be read or written in a row.
DriversDialog::Columns::Columns() {
    add(name);
    for (auto& c : text) add(c);
    for (auto& c : key) add(c);
}

// The store is created from columns_, so columns_ must stay declared before store_ in the class:
// members are built in the order of declaration, not in the order of this list.
DriversDialog::DriversDialog(Gtk::Window& parent, DriversSession& session)
    : Gtk::Dialog("Drivers", parent, true),
      session_(session),
      store_(Gtk::ListStore::create(columns_)),
      search_label_("Search name or maker:"),
      search_row_(Gtk::ORIENTATION_HORIZONTAL, 6),
      middle_(Gtk::ORIENTATION_HORIZONTAL, 10),
      left_(Gtk::ORIENTATION_VERTICAL, 6),
      buttons_(Gtk::ORIENTATION_HORIZONTAL, 4),
      use_("_Use", true),
      save_current_("_Save Current Driver As...", true),
      new_sheet_("_New from Data Sheet...", true),
      edit_("_Edit...", true),
      rename_("_Rename...", true),
      delete_("_Delete", true),
      import_("_Import...", true),
      export_("E_xport...", true) {
    set_border_width(8);
    set_default_size(900, 480);
    search_.set_name("DriversSearch");
    search_.get_accessible()->set_name("Search drivers");
    search_row_.pack_start(search_label_, Gtk::PACK_SHRINK);
    search_row_.pack_start(search_, Gtk::PACK_EXPAND_WIDGET);
    list_.set_model(store_);
    list_.set_name("DriversList");
    list_.get_accessible()->set_name("Drivers");
    for (const DriverColumnInfo& info : DriverColumns()) {
        const auto k = static_cast<std::size_t>(info.id);
        // append_column returns the new number of columns, not an index: the first call gives 1,
        // so the column is number 0.
        const int index = list_.append_column(std::string(info.title), columns_.text[k]) - 1;
        Gtk::TreeViewColumn* column = list_.get_column(index);
        // Numbers sort by value: "9.5" before "27".
        if (info.numeric) {
            column->set_sort_column(columns_.key[k]);
            if (Gtk::CellRendererText* cell = dynamic_cast<Gtk::CellRendererText*>(column->get_first_cell())) {
                // Right-aligned, so that the digits of numbers line up.
                cell->property_xalign() = 1.0;
            }
        } else {
            column->set_sort_column(columns_.text[k]);
        }
        column->set_resizable(true);
    }
    scroll_.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
    scroll_.set_shadow_type(Gtk::SHADOW_IN);
    scroll_.add(list_);
    broken_.set_name("DriversBroken");
    broken_.set_xalign(0.0f);
    broken_.set_line_wrap(true);
    left_.pack_start(search_row_, Gtk::PACK_SHRINK);
    left_.pack_start(scroll_, Gtk::PACK_EXPAND_WIDGET);
    left_.pack_start(broken_, Gtk::PACK_SHRINK);
    StyleResultLabel(panel_, "DriverPanel");
    panel_.get_accessible()->set_name("Driver values");
    panel_.set_size_request(220, -1);
    middle_.pack_start(left_, Gtk::PACK_EXPAND_WIDGET);
    middle_.pack_start(panel_, Gtk::PACK_SHRINK);
    Gtk::Box& box = *get_content_area();
    box.set_spacing(6);
    box.pack_start(middle_, Gtk::PACK_EXPAND_WIDGET);
    for (Gtk::Button* b : {&use_, &save_current_, &new_sheet_, &edit_, &rename_, &delete_, &import_, &export_}) {
        buttons_.pack_start(*b, Gtk::PACK_SHRINK);
    }
    box.pack_start(buttons_, Gtk::PACK_SHRINK);
    add_button("_Close", Gtk::RESPONSE_CLOSE);

    search_.signal_changed().connect([this] {
        session_.SetSearch(search_.get_text());
        Refill();
    });
    list_.get_selection()->signal_changed().connect([this] { SelectionChanged(); });
    // A double click or Enter on a row goes through the button, so both ways of using a driver
    // share one handler.
    list_.signal_row_activated().connect([this](const Gtk::TreePath&, Gtk::TreeViewColumn*) { use_.clicked(); });
    use_.signal_clicked().connect([this] {
        std::string error;
        // Done takes the error by reference, so it sees the text the session wrote whichever
        // argument is evaluated first.
        Done(session_.Use(error), error);
    });
    save_current_.signal_clicked().connect([this] { SaveCurrent(); });
    new_sheet_.signal_clicked().connect([this] { EditSheet(false); });
    edit_.signal_clicked().connect([this] { EditSheet(true); });
    rename_.signal_clicked().connect([this] { Rename(); });
    delete_.signal_clicked().connect([this] {
        std::string error;
        // The session calls back with its question before it deletes, so the question opens on top
        // of this dialog while DeleteSelected is still running.
        Done(session_.DeleteSelected([this](const std::string& q) { return Confirm(q); }, error), error);
    });
    import_.signal_clicked().connect([this] { Import(); });
    export_.signal_clicked().connect([this] { Export(); });
    show_all_children();
    if (!session_.LoadError().empty()) broken_.set_text(session_.LoadError());
    Refill();
}

void DriversDialog::Refill() {
    // Clearing the store and selecting a row both emit the selection's "changed". Without this
    // flag SelectionChanged would pass an empty name to the session in the middle of the fill and
    // lose the selection that is to be restored.
    filling_ = true;
    store_->clear();
    for (const DriverRow& r : session_.Rows()) {
        Gtk::TreeModel::Row row = *store_->append();
        row[columns_.name] = r.name;
        for (std::size_t k = 0; k < kDriverColumnCount; ++k) {
            row[columns_.text[k]] = r.text[k];
            row[columns_.key[k]] = r.key[k];
        }
    }
    const Driver* selected = session_.Selected();
    for (const Gtk::TreeModel::Row& row : store_->children()) {
        // The row is found by name, the library's key. If no row carries it, the list shows no
        // selection, while the panel and the buttons still follow the session.
        if (selected != nullptr && Glib::ustring(row[columns_.name]) == selected->name) {
            list_.get_selection()->select(row);
            list_.scroll_to_row(store_->get_path(row));
        }
    }
    filling_ = false;
    // The load error and the text on broken entries share one label: with both present they stand
    // on separate lines, with one alone there is no empty line.
    std::string broken = session_.LoadError();
    if (!session_.BrokenText().empty()) {
        // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on a chain of +.
        if (!broken.empty()) broken += '\n';
        broken += session_.BrokenText();
    }
    broken_.set_text(broken);
    // SelectionChanged was held back during the fill, so the panel and the buttons are brought up
    // to date here.
    ShowSelected();
}

void DriversDialog::ShowSelected() {
    panel_.set_text(session_.PanelText());
    const bool any = session_.Selected() != nullptr;
    // Only the actions that work on a selected driver are switched; saving the current driver, a
    // new sheet and importing need no selection.
    for (Gtk::Button* b : {&use_, &edit_, &rename_, &delete_, &export_}) b->set_sensitive(any);
}

void DriversDialog::SelectionChanged() {
    if (filling_) return;
    Gtk::TreeModel::iterator it = list_.get_selection()->get_selected();
    // With no row selected the session gets an empty name. raw() gives the UTF-8 bytes as the
    // std::string the session takes.
    session_.Select(it ? Glib::ustring((*it)[columns_.name]).raw() : std::string());
    ShowSelected();
}

void DriversDialog::Done(bool ok, const std::string& error) {
    // After a refusal the list is not refilled, so the scroll position and the selection stay
    // where they were.
    if (!ok) return ShowDriverError(*this, error);
    Refill();
}

bool DriversDialog::Confirm(const std::string& question) { return ConfirmQuestion(*this, question); }

void DriversDialog::SaveCurrent() {
    std::string name, error;
    if (!AskDriverName(*this, "Save Current Driver As", "", name)) return;
    Done(session_.SaveCurrentAs(name, [this](const std::string& q) { return Confirm(q); }, error), error);
}

void DriversDialog::EditSheet(bool edit) {
    // The sheet dialog saves through the same session and shows its own refusals, so all that is
    // left to do here is refill after a save.
    DataSheetDialog dialog(*this, session_, edit ? session_.EditDataSheet() : session_.NewDataSheet());
    if (dialog.Run()) Refill();
}

void DriversDialog::Rename() {
    std::string name, error;
    // The null check comes first, because the selected driver's name is read for the dialog's
    // initial text.
    if (session_.Selected() == nullptr || !AskDriverName(*this, "Rename Driver", session_.Selected()->name, name)) return;
    Done(session_.RenameSelected(name, error), error);
}

void DriversDialog::Import() {
    std::string path, error;
    if (!ChooseDriverFile(*this, false, "", path)) return;
    Done(session_.Import(path, [this](const std::string& q) { return Confirm(q); }, error), error);
}

void DriversDialog::Export() {
    std::string path, error;
    // The suggested file name is the driver's name with the extension: a driver "Woofer" gives
    // "Woofer.json".
    if (session_.Selected() == nullptr || !ChooseDriverFile(*this, true, session_.Selected()->name + ".json", path)) return;
    // Exporting changes nothing in the list, so this shows a refusal itself instead of going
    // through Done, which would refill after a success.
    if (!session_.ExportSelected(path, error)) ShowDriverError(*this, error);
}

void DriversDialog::Run() {
    // The response is not looked at: every action took effect when its button was clicked, so
    // there is nothing left to apply or undo on closing.
    run();
    hide();
}

}  // namespace korvanel::gui

#pragma once
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/dialog.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/liststore.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/treeview.h>

#include <array>

#include "core/form/dialogs/drivers_session.h"

namespace korvanel::gui {

// "Drivers": the library's drivers in a list sortable by every column, a
// search above it, the selected driver's values beside it, and the actions.
class DriversDialog : public Gtk::Dialog {
public:
    DriversDialog(Gtk::Window& parent, DriversSession& session);
    void Run();

private:
    struct Columns : Gtk::TreeModelColumnRecord {
        Columns();
        Gtk::TreeModelColumn<Glib::ustring> name;  // the library's key
        std::array<Gtk::TreeModelColumn<Glib::ustring>, kDriverColumnCount> text;
        std::array<Gtk::TreeModelColumn<double>, kDriverColumnCount> key;
    };
    // Refills the list from the session and shows its selection.
    void Refill();
    void ShowSelected();
    void SelectionChanged();
    // Shows a refusal; a success refills the list.
    void Done(bool ok, const std::string& error);
    bool Confirm(const std::string& question);
    void SaveCurrent();
    void EditSheet(bool edit);
    void Rename();
    void Import();
    void Export();

    DriversSession& session_;
    Columns columns_;
    Glib::RefPtr<Gtk::ListStore> store_;
    Gtk::Entry search_;
    Gtk::TreeView list_;
    Gtk::ScrolledWindow scroll_;
    Gtk::Label panel_, broken_, search_label_;
    Gtk::Box search_row_, middle_, left_, buttons_;
    Gtk::Button use_, save_current_, new_sheet_, edit_, rename_, delete_, import_, export_;
    bool filling_ = false;
};

}  // namespace korvanel::gui

#include "recent_files.h"

#include <giomm/file.h>
#include <glibmm/convert.h>
#include <gtkmm/recentfilter.h>
#include <gtkmm/recentmanager.h>

namespace korvanel::gui {

namespace {
constexpr const char* kPattern = "*.param";
// GTK's own manager, with a reference of ours.
Glib::RefPtr<Gtk::RecentManager> Manager() { return Glib::wrap(gtk_recent_manager_get_default(), true); }
}  // namespace

void AddRecentParameterFile(const std::string& path) {
    Gtk::RecentManager::Data data;
    data.mime_type = "application/x-korvanel-param";  // as the package registers it
    data.app_name = "korvanel";
    data.app_exec = "korvanel %f";
    data.is_private = false;
    // The manager takes URIs; a file named at start may be a relative path.
    Manager()->add_item(Gio::File::create_for_path(path)->get_uri(), data);
}

// Made by GTK, not as gtkmm's own type: gtkmm's type answers GTK's
// question for the manager with a reference it then drops, and the shared
// manager is freed after a few such questions.
RecentParameterMenu::RecentParameterMenu()
    : menu_(Gtk::manage(Glib::wrap(GTK_RECENT_CHOOSER_MENU(gtk_recent_chooser_menu_new_for_manager(
          gtk_recent_manager_get_default()))))) {
    Gtk::RecentChooserMenu& m = *menu_;
    const Glib::RefPtr<Gtk::RecentFilter> filter = Gtk::RecentFilter::create();
    filter->set_name("Parameter files");
    filter->add_pattern(kPattern);
    m.set_filter(filter);
    m.set_local_only(true);
    m.set_show_not_found(false);
    m.set_sort_type(Gtk::RECENT_SORT_MRU);
    m.set_limit(10);
    m.signal_item_activated().connect([this] {
        if (open_) open_(Glib::filename_from_uri(menu_->get_current_uri()));
    });
}

}  // namespace korvanel::gui

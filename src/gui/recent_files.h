#pragma once
#include <gtkmm/recentchoosermenu.h>

#include <functional>
#include <string>

// The desktop's recently used files (GTK's RecentManager, kept in
// $XDG_DATA_HOME/recently-used.xbel), so that the desktop lists the
// program's parameter files beside the program's own "Open Recent".
namespace korvanel::gui {

void AddRecentParameterFile(const std::string& path);

// The recent parameter files, newest first; choosing one calls `open` with its path.
class RecentParameterMenu {
public:
    RecentParameterMenu();
    // For a menu item's submenu, which then owns it.
    Gtk::Menu& Menu() { return *menu_; }
    void OnOpen(std::function<void(const std::string&)> open) { open_ = std::move(open); }

private:
    Gtk::RecentChooserMenu* menu_;
    std::function<void(const std::string&)> open_;
};

}  // namespace korvanel::gui

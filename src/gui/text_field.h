#pragma once
#include <gtkmm/entry.h>

#include <functional>
#include <string>

namespace korvanel::gui {

// An edit field with the semantics the form logic relies on: its change
// handling runs synchronously for every new text, whether typed or written
// by code, and never for a text equal to the one it last reported. GTK's
// habit of reporting a transient empty text while one key replaces a
// selection is folded away: a key press reports only where it ends up.
class TextField : public Gtk::Entry {
public:
    TextField();
    // Installed once the window is built, so no handler runs while building.
    void SetChangeHandler(std::function<void(const std::string&)> handler);
    void SetReadOnly();

protected:
    bool on_key_press_event(GdkEventKey* event) override;
    void on_changed() override;

private:
    void Report();

    std::function<void(const std::string&)> handler_;
    std::string reported_;
    int key_depth_ = 0;
    bool pending_ = false;
};

}  // namespace korvanel::gui

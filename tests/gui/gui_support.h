#pragma once
#include <glibmm/main.h>
#include <gtkmm/container.h>
#include <gtkmm/widget.h>

#include <string>

// What the widget tests share: running the toolkit's pending work, finding
// a widget by its name.
namespace korvanel::gui::test {

inline void Flush() {
    const Glib::RefPtr<Glib::MainContext> context = Glib::MainContext::get_default();
    while (context->pending()) context->iteration(false);
}

inline Gtk::Widget* FindByName(Gtk::Widget& root, const std::string& name) {
    if (root.get_name() == name) return &root;
    if (auto* c = dynamic_cast<Gtk::Container*>(&root)) {
        for (Gtk::Widget* child : c->get_children()) {
            if (Gtk::Widget* w = FindByName(*child, name)) return w;
        }
    }
    return nullptr;
}

}  // namespace korvanel::gui::test

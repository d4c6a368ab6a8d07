#pragma once
#include <glib.h>
#include <glibmm/main.h>
#include <gtkmm/container.h>
#include <gtkmm/widget.h>
#include <gtkmm/window.h>

#include <string>

// What the widget tests share: running the toolkit's pending work, finding
// a widget by its name.
namespace korvanel::gui::test {

inline void Flush() {
    const Glib::RefPtr<Glib::MainContext> context = Glib::MainContext::get_default();
    while (context->pending()) context->iteration(false);
}

// Shows `window` and runs the toolkit until it is mapped and laid out: on a
// loaded machine that takes more than the events pending right after show.
inline void ShowLaidOut(Gtk::Window& window) {
    window.show();
    const gint64 deadline = g_get_monotonic_time() + 10 * G_TIME_SPAN_SECOND;
    while (!(window.get_mapped() && window.get_allocated_width() > 1) && g_get_monotonic_time() < deadline) {
        Glib::MainContext::get_default()->iteration(false);
        g_usleep(1000);
    }
    Flush();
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

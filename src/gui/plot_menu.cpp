#include "plot_menu.h"

#include <gdk/gdkkeysyms.h>
#include <gdkmm/screen.h>
#include <gtkmm/separatormenuitem.h>

#include <algorithm>

namespace korvanel::gui {

PlotMenu::PlotMenu(Gtk::Widget& plot, const Glib::RefPtr<Gtk::AccelGroup>& accelerators) {
    menu_.set_accel_group(accelerators);
    save_picture_ = &Add("Save Picture As...", GDK_s, Gdk::CONTROL_MASK, accelerators);
    export_curves_ = &Add("Export Curves As...", GDK_e, Gdk::CONTROL_MASK, accelerators);
    export_netlist_ = &Add("Export Netlist...", GDK_e, Gdk::CONTROL_MASK | Gdk::SHIFT_MASK, accelerators);
    hold_ = &Add("Hold as Reference", GDK_h, Gdk::CONTROL_MASK, accelerators);
    clear_ = &Add("Clear Reference", GDK_h, Gdk::CONTROL_MASK | Gdk::SHIFT_MASK, accelerators);
    menu_.append(*Gtk::manage(new Gtk::SeparatorMenuItem()));
    load_ = &Add("Load Measurement...", GDK_l, Gdk::CONTROL_MASK, accelerators);
    remove_ = &Add("Remove Measurements", 0, Gdk::ModifierType(0), accelerators);
    fit_ = &Add("Fit Driver to Measurement...", GDK_f, Gdk::CONTROL_MASK, accelerators);
    menu_.append(*Gtk::manage(new Gtk::SeparatorMenuItem()));
    optimize_ = &Add("Optimize Networks...", GDK_t, Gdk::CONTROL_MASK, accelerators);
    menu_.append(*Gtk::manage(new Gtk::SeparatorMenuItem()));
    limits_ = &Add("Limits...", GDK_m, Gdk::CONTROL_MASK, accelerators);
    drivers_ = &Add("Drivers...", GDK_d, Gdk::CONTROL_MASK, accelerators);
    step_value_ = &Add("Step Value...", GDK_k, Gdk::CONTROL_MASK, accelerators);
    tolerances_ = &Add("Tolerances...", GDK_t, Gdk::CONTROL_MASK | Gdk::SHIFT_MASK, accelerators);
    clear_variation_ = &Add("Clear Variation", 0, Gdk::ModifierType(0), accelerators);
    // Max SPL, Max Input and group delay, each a check item of its own,
    // apart from the twelve curves of the main window.
    Gtk::MenuItem* extras = Gtk::manage(new Gtk::MenuItem("E_xtra Curves", true));
    extras_menu_.set_accel_group(accelerators);
    for (const ExtraCurveInfo& info : ExtraCurveInfos()) {
        Gtk::CheckMenuItem* item = Gtk::manage(new Gtk::CheckMenuItem(std::string(info.caption)));
        extras_menu_.append(*item);
        extras_[static_cast<std::size_t>(info.id)] = item;
    }
    extras->set_submenu(extras_menu_);
    menu_.append(*extras);
    gtk_menu_attach_to_widget(menu_.gobj(), plot.gobj(), nullptr);
    menu_.show_all();
}

Gtk::MenuItem& PlotMenu::Add(const char* caption, guint key, Gdk::ModifierType modifiers,
                             const Glib::RefPtr<Gtk::AccelGroup>& accelerators) {
    Gtk::MenuItem* item = Gtk::manage(new Gtk::MenuItem(caption, true));
    if (key != 0) item->add_accelerator("activate", accelerators, key, modifiers, Gtk::ACCEL_VISIBLE);
    menu_.append(*item);
    return *item;
}

void PlotMenu::Connect(const Commands& c) {
    save_picture_->signal_activate().connect(c.save_picture);
    export_curves_->signal_activate().connect(c.export_curves);
    hold_->signal_activate().connect(c.hold_reference);
    clear_->signal_activate().connect(c.clear_reference);
    load_->signal_activate().connect(c.load_measurement);
    remove_->signal_activate().connect(c.remove_measurements);
    fit_->signal_activate().connect(c.fit_driver);
    optimize_->signal_activate().connect(c.optimize_networks);
    limits_->signal_activate().connect(c.limits);
    drivers_->signal_activate().connect(c.drivers);
    step_value_->signal_activate().connect(c.step_value);
    tolerances_->signal_activate().connect(c.tolerances);
    clear_variation_->signal_activate().connect(c.clear_variation);
    for (const ExtraCurveInfo& info : ExtraCurveInfos()) {
        Gtk::CheckMenuItem* item = extras_[static_cast<std::size_t>(info.id)];
        item->signal_toggled().connect([item, id = info.id, f = c.extra_curve] { f(id, item->get_active()); });
    }
}

void PlotMenu::ConnectExportNetlist(const std::function<void()>& command) {
    export_netlist_->signal_activate().connect(command);
}

void PlotMenu::SetEnabled(const GraphCommands& c) {
    save_picture_->set_sensitive(c.have_curves);
    export_curves_->set_sensitive(c.have_curves);
    export_netlist_->set_sensitive(c.have_curves);
    hold_->set_sensitive(c.have_curves);
    clear_->set_sensitive(c.have_reference);
    remove_->set_sensitive(c.have_measurements);
    fit_->set_sensitive(c.have_impedance);
    optimize_->set_sensitive(c.have_curves);
    step_value_->set_sensitive(c.have_curves);
    tolerances_->set_sensitive(c.have_curves);
    clear_variation_->set_sensitive(c.have_variation);
    // Greyed while they cannot be computed; a ticked one stays ticked and
    // shows again once a limit is set.
    extras_[static_cast<std::size_t>(ExtraCurve::MaxSpl)]->set_sensitive(c.have_headroom);
    extras_[static_cast<std::size_t>(ExtraCurve::MaxInput)]->set_sensitive(c.have_headroom);
    extras_[static_cast<std::size_t>(ExtraCurve::GroupDelay)]->set_sensitive(c.have_curves);
}

void PlotMenu::Popup(guint button, guint32 time) { menu_.popup(button, time); }

void PlotMenu::PopupBelow(Gtk::Widget& anchor) {
    menu_.popup(
        [this, &anchor](int& x, int& y, bool& push_in) {
            int ox = 0, oy = 0;
            anchor.get_window()->get_origin(ox, oy);
            const Gtk::Allocation a = anchor.get_allocation();
            // A widget without a window of its own has its allocation in its
            // parent's window.
            const bool own_window = anchor.get_has_window();
            x = ox + (own_window ? 0 : a.get_x());
            const int top = oy + (own_window ? 0 : a.get_y());
            const int bottom = top + a.get_height();
            const Glib::RefPtr<Gdk::Screen> screen = anchor.get_screen();
            const int monitor_number = screen->get_monitor_at_window(anchor.get_window());
            Gdk::Rectangle monitor;
            screen->get_monitor_geometry(monitor_number, monitor);
            menu_.set_monitor(monitor_number);
            // Above the anchor where it does not fit below, so that it opens
            // whole near the bottom of the screen; when it fits on neither
            // side, on the side with more room. Not pushed in: GTK would
            // move it up and scroll it, leaving blank space and arrows.
            const int height = menu_.size_request().height;
            const int room_below = monitor.get_y() + monitor.get_height() - bottom;
            const int room_above = top - monitor.get_y();
            const bool below = height <= room_below || room_below >= room_above;
            y = below ? bottom : std::max(monitor.get_y(), top - height);
            push_in = false;
        },
        0, gtk_get_current_event_time());
}

}  // namespace korvanel::gui

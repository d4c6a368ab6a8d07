#include "plot_menu.h"

#include <gdk/gdkkeysyms.h>
#include <gtkmm/separatormenuitem.h>

namespace korvanel::gui {

PlotMenu::PlotMenu(Gtk::Widget& plot, const Glib::RefPtr<Gtk::AccelGroup>& accelerators) {
    menu_.set_accel_group(accelerators);
    AddDesignItems(accelerators);
    // Ctrl+S saves the design; Ctrl+P stays free for printing, as desktops use it.
    save_picture_ = &Add("Save Picture As...", GDK_KEY_p, Gdk::CONTROL_MASK | Gdk::SHIFT_MASK, accelerators);
    export_curves_ = &Add("Export Curves As...", GDK_KEY_e, Gdk::CONTROL_MASK, accelerators);
    export_netlist_ = &Add("Export Netlist...", GDK_KEY_e, Gdk::CONTROL_MASK | Gdk::SHIFT_MASK, accelerators);
    hold_ = &Add("Hold as Reference", GDK_KEY_h, Gdk::CONTROL_MASK, accelerators);
    clear_ = &Add("Clear Reference", GDK_KEY_h, Gdk::CONTROL_MASK | Gdk::SHIFT_MASK, accelerators);
    // What the plot shows of itself, apart from what it computes: in the
    // middle, so the items at either end stay where the keyboard finds them.
    menu_.append(*Gtk::manage(new Gtk::SeparatorMenuItem()));
    legend_ = Gtk::manage(new Gtk::CheckMenuItem("Show Legend", true));
    legend_->set_active(true);
    menu_.append(*legend_);
    fit_scale_ = &Add("Fit Scale to Curves", 0, Gdk::ModifierType(0), accelerators);
    menu_.append(*Gtk::manage(new Gtk::SeparatorMenuItem()));
    load_ = &Add("Load Measurement...", GDK_KEY_l, Gdk::CONTROL_MASK, accelerators);
    remove_ = &Add("Remove Measurements", 0, Gdk::ModifierType(0), accelerators);
    fit_ = &Add("Fit Driver to Measurement...", GDK_KEY_f, Gdk::CONTROL_MASK, accelerators);
    menu_.append(*Gtk::manage(new Gtk::SeparatorMenuItem()));
    optimize_ = &Add("Optimize Networks...", GDK_KEY_t, Gdk::CONTROL_MASK, accelerators);
    // Ctrl+J: free in the menu and in the desktops' own keys. Not at the
    // menu's end, where "Clear Variation" and "Extra Curves" are reached
    // from below.
    time_response_ = &Add("Time Response...", GDK_KEY_j, Gdk::CONTROL_MASK, accelerators);
    menu_.append(*Gtk::manage(new Gtk::SeparatorMenuItem()));
    // In a group of its own in the middle: the menu's first and last items
    // stay where keyboard users have learnt to find them.
    as_you_type_ = Gtk::manage(new Gtk::CheckMenuItem("Recalculate as You _Type", true));
    menu_.append(*as_you_type_);
    menu_.append(*Gtk::manage(new Gtk::SeparatorMenuItem()));
    limits_ = &Add("Limits...", GDK_KEY_m, Gdk::CONTROL_MASK, accelerators);
    drivers_ = &Add("Drivers...", GDK_KEY_d, Gdk::CONTROL_MASK, accelerators);
    step_value_ = &Add("Step Value...", GDK_KEY_k, Gdk::CONTROL_MASK, accelerators);
    tolerances_ = &Add("Tolerances...", GDK_KEY_t, Gdk::CONTROL_MASK | Gdk::SHIFT_MASK, accelerators);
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

void PlotMenu::AddDesignItems(const Glib::RefPtr<Gtk::AccelGroup>& accelerators) {
    undo_ = &Add("Undo", GDK_KEY_z, Gdk::CONTROL_MASK, accelerators);
    redo_ = &Add("Redo", GDK_KEY_z, Gdk::CONTROL_MASK | Gdk::SHIFT_MASK, accelerators);
    // Ctrl+Y too, as many programs have it, without showing a second key.
    redo_->add_accelerator("activate", accelerators, GDK_KEY_y, Gdk::CONTROL_MASK, Gtk::AccelFlags(0));
    undo_->set_sensitive(false);
    redo_->set_sensitive(false);
    menu_.append(*Gtk::manage(new Gtk::SeparatorMenuItem()));
    save_ = &Add("Save", GDK_KEY_s, Gdk::CONTROL_MASK, accelerators);
    save_as_ = &Add("Save As...", GDK_KEY_s, Gdk::CONTROL_MASK | Gdk::SHIFT_MASK, accelerators);
    Gtk::MenuItem* recent = Gtk::manage(new Gtk::MenuItem("Open _Recent", true));
    recent->set_submenu(recent_menu_.Menu());
    menu_.append(*recent);
    menu_.append(*Gtk::manage(new Gtk::SeparatorMenuItem()));
}

void PlotMenu::ConnectDesign(const DesignCommands& c) {
    undo_->signal_activate().connect(c.undo);
    redo_->signal_activate().connect(c.redo);
    save_->signal_activate().connect(c.save);
    save_as_->signal_activate().connect(c.save_as);
    recent_menu_.OnOpen(c.open_recent);
}

void PlotMenu::SetUndoRedoEnabled(bool can_undo, bool can_redo) {
    undo_->set_sensitive(can_undo);
    redo_->set_sensitive(can_redo);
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
    time_response_->signal_activate().connect(c.time_response);
    for (const ExtraCurveInfo& info : ExtraCurveInfos()) {
        Gtk::CheckMenuItem* item = extras_[static_cast<std::size_t>(info.id)];
        item->signal_toggled().connect([item, id = info.id, f = c.extra_curve] { f(id, item->get_active()); });
    }
}

void PlotMenu::ConnectExportNetlist(const std::function<void()>& command) {
    export_netlist_->signal_activate().connect(command);
}

void PlotMenu::ConnectRecalculateAsYouType(bool on, const std::function<void(bool)>& toggled) {
    as_you_type_->set_active(on);
    as_you_type_->signal_toggled().connect([item = as_you_type_, toggled] { toggled(item->get_active()); });
}

void PlotMenu::ConnectLegend(bool shown, const std::function<void(bool)>& show_legend,
                             const std::function<void()>& fit_scale) {
    legend_->set_active(shown);
    legend_->signal_toggled().connect([item = legend_, show_legend] { show_legend(item->get_active()); });
    fit_scale_->signal_activate().connect(fit_scale);
}

void PlotMenu::SetEnabled(const GraphCommands& c) {
    fit_scale_->set_sensitive(c.have_curves);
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
    time_response_->set_sensitive(c.have_curves);
    // Greyed while they cannot be computed; a ticked one stays ticked and
    // shows again once a limit is set.
    extras_[static_cast<std::size_t>(ExtraCurve::MaxSpl)]->set_sensitive(c.have_headroom);
    extras_[static_cast<std::size_t>(ExtraCurve::MaxInput)]->set_sensitive(c.have_headroom);
    extras_[static_cast<std::size_t>(ExtraCurve::GroupDelay)]->set_sensitive(c.have_curves);
}

void PlotMenu::Popup(const GdkEventButton* event) {
    menu_.popup_at_pointer(reinterpret_cast<const GdkEvent*>(event));
}

void PlotMenu::PopupBelow(Gtk::Widget& anchor) {
    // Flipped above the anchor where it does not fit below, so that it opens
    // whole near the bottom of the screen, never pushed up over the anchor
    // and scrolled; slid sideways to stay on the monitor.
    menu_.property_anchor_hints() = Gdk::ANCHOR_FLIP_Y | Gdk::ANCHOR_SLIDE_X;
    GdkEvent* trigger = gtk_get_current_event();
    menu_.popup_at_widget(&anchor, Gdk::GRAVITY_SOUTH_WEST, Gdk::GRAVITY_NORTH_WEST, trigger);
    if (trigger != nullptr) gdk_event_free(trigger);
}

}  // namespace korvanel::gui

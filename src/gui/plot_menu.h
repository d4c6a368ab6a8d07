#pragma once
#include <gtkmm/accelgroup.h>
#include <gtkmm/checkmenuitem.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/widget.h>

#include <array>
#include <functional>

#include "core/form/graph/graph_form.h"
#include "recent_files.h"

namespace korvanel::gui {

// The plot's context menu, its accelerators and the commands behind them.
class PlotMenu {
public:
    struct Commands {
        std::function<void()> save_picture, export_curves, hold_reference, clear_reference;
        std::function<void()> load_measurement, remove_measurements, fit_driver, optimize_networks;
        std::function<void()> limits, drivers;
        // An "Extra Curves" item was ticked or cleared.
        std::function<void(ExtraCurve, bool)> extra_curve;
        std::function<void()> step_value, tolerances, clear_variation;
        std::function<void()> time_response;
    };
    // Attaches the menu to `plot` (so the accelerators work while the window
    // is shown) and puts its accelerators into `accelerators`.
    PlotMenu(Gtk::Widget& plot, const Glib::RefPtr<Gtk::AccelGroup>& accelerators);
    void Connect(const Commands& commands);
    // "Export Netlist...": the design as an ngspice deck or a subcircuit library.
    void ConnectExportNetlist(const std::function<void()>& command);
    // "Recalculate as You Type", ticked as `on`; `toggled` hears each change
    // from then on.
    void ConnectRecalculateAsYouType(bool on, const std::function<void(bool)>& toggled);
    // "Show Legend", ticked as `shown` says, and "Fit Scale to Curves".
    void ConnectLegend(bool shown, const std::function<void(bool)>& show_legend,
                       const std::function<void()>& fit_scale);
    void SetEnabled(const GraphCommands& commands);
    // The design's own commands, on top: Undo, Redo, Save, Save As, Open Recent.
    struct DesignCommands {
        std::function<void()> undo, redo, save, save_as;
        std::function<void(const std::string&)> open_recent;
    };
    void ConnectDesign(const DesignCommands& commands);
    void SetUndoRedoEnabled(bool can_undo, bool can_redo);
    // At the pointer, for the mouse button press `event`.
    void Popup(const GdkEventButton* event);
    // Below `anchor`, for the keyboard or a button, or above it where the
    // menu does not fit below on the anchor's monitor.
    void PopupBelow(Gtk::Widget& anchor);

private:
    // key 0: no accelerator.
    Gtk::MenuItem& Add(const char* caption, guint key, Gdk::ModifierType modifiers,
                       const Glib::RefPtr<Gtk::AccelGroup>& accelerators);
    void AddDesignItems(const Glib::RefPtr<Gtk::AccelGroup>& accelerators);

    Gtk::Menu menu_;
    Gtk::MenuItem *save_picture_ = nullptr, *export_curves_ = nullptr, *hold_ = nullptr, *clear_ = nullptr;
    Gtk::MenuItem* export_netlist_ = nullptr;
    Gtk::MenuItem *load_ = nullptr, *remove_ = nullptr, *fit_ = nullptr, *optimize_ = nullptr;
    Gtk::MenuItem *limits_ = nullptr, *drivers_ = nullptr;
    Gtk::MenuItem *step_value_ = nullptr, *tolerances_ = nullptr, *clear_variation_ = nullptr;
    Gtk::MenuItem* time_response_ = nullptr;
    Gtk::CheckMenuItem* legend_ = nullptr;
    Gtk::MenuItem* fit_scale_ = nullptr;
    Gtk::Menu extras_menu_;
    std::array<Gtk::CheckMenuItem*, kExtraCurveCount> extras_{};
    Gtk::CheckMenuItem* as_you_type_ = nullptr;
    Gtk::MenuItem *undo_ = nullptr, *redo_ = nullptr, *save_ = nullptr, *save_as_ = nullptr;
    RecentParameterMenu recent_menu_;
};

}  // namespace korvanel::gui

#pragma once
#include <gtkmm/accelgroup.h>
#include <gtkmm/window.h>

#include <functional>

#include "core/form/main/main_form.h"

namespace korvanel::gui {

// A window-wide shortcut that runs `command`, for a window without a menu
// to hold it.
void AddShortcut(const Glib::RefPtr<Gtk::AccelGroup>& group, guint key, Gdk::ModifierType modifiers,
                 std::function<void()> command);

// The design's shortcuts in `window`, as the plot's menu has them in the
// graph window: Ctrl+Z undo, Ctrl+Shift+Z and Ctrl+Y redo, Ctrl+S save,
// Ctrl+Shift+S save as. None of them is a key an entry uses: GTK 3's entry
// has no undo of its own, so typing is untouched.
void AddDesignShortcuts(Gtk::Window& window, MainForm& form);

}  // namespace korvanel::gui

/*
 * Turns C++ callables into GTK accelerators and gives a design window its set of them.
 * AddDesignShortcuts fills one group through AddShortcut and attaches it to the window; a matching
 * key press then reaches Activate, which runs the stored command. The commands hold the form by
 * reference, so the form must outlive the group.
 */
#include "design_shortcuts.h"

#include <gdk/gdkkeysyms.h>

namespace korvanel::gui {

namespace {
struct Command {
    std::function<void()> run;
};
// TRUE marks the key as handled, so GTK does not look further for a use of it.
gboolean Activate(GtkAccelGroup*, GObject*, guint, GdkModifierType, gpointer data) {
    static_cast<Command*>(data)->run();
    return TRUE;
}
void Free(gpointer data, GClosure*) { delete static_cast<Command*>(data); }
}  // namespace

// gtkmm 3 has no slot for an accelerator group's own shortcuts: a closure
// owns the command and frees it with the group.
void AddShortcut(const Glib::RefPtr<Gtk::AccelGroup>& group, guint key, Gdk::ModifierType modifiers,
                 std::function<void()> command) {
    // The closure starts with a floating reference that the connect call below takes over, so
    // nothing is released here.
    GClosure* closure = g_cclosure_new(G_CALLBACK(Activate), new Command{std::move(command)}, Free);
    gtk_accel_group_connect(group->gobj(), key, static_cast<GdkModifierType>(modifiers), GTK_ACCEL_VISIBLE, closure);
}

void AddDesignShortcuts(Gtk::Window& window, MainForm& form) {
    const Glib::RefPtr<Gtk::AccelGroup> group = Gtk::AccelGroup::create();
    const Gdk::ModifierType ctrl = Gdk::CONTROL_MASK, ctrl_shift = Gdk::CONTROL_MASK | Gdk::SHIFT_MASK;
    AddShortcut(group, GDK_KEY_z, ctrl, [&form] { form.Undo(); });
    AddShortcut(group, GDK_KEY_z, ctrl_shift, [&form] { form.Redo(); });
    AddShortcut(group, GDK_KEY_y, ctrl, [&form] { form.Redo(); });
    AddShortcut(group, GDK_KEY_s, ctrl, [&form] { form.ButtSaveClick(); });
    AddShortcut(group, GDK_KEY_s, ctrl_shift, [&form] { form.ButtSaveAsClick(); });
    window.add_accel_group(group);
}

}  // namespace korvanel::gui

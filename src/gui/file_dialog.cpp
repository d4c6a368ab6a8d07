#include "file_dialog.h"

#include <gdk/gdkkeysyms.h>
#include <glibmm/main.h>
#include <glibmm/miscutils.h>
#include <gtkmm/entry.h>
#include <gtkmm/filefilter.h>

namespace korvanel::gui {

namespace {
// Longer than the chooser's wait after a change of the typed name.
constexpr unsigned kEnterDelayMs = 300;

// The chooser turns inline completion back on whenever it has read a folder.
void KeepInlineCompletionOff(GObject* completion, GParamSpec*, gpointer) {
    auto* c = GTK_ENTRY_COMPLETION(completion);
    if (gtk_entry_completion_get_inline_completion(c)) gtk_entry_completion_set_inline_completion(c, FALSE);
}
}  // namespace

// Built with flags, the dialog keeps its buttons at the bottom; built
// without, GTK moves them into a header bar when the desktop asks for one.
FileDialog::FileDialog(Gtk::Window& parent, const std::string& title, Gtk::FileChooserAction action,
                       const char* accept)
    : Gtk::FileChooserDialog(parent, title, action, Gtk::DIALOG_MODAL) {
    add_button("_Cancel", Gtk::RESPONSE_CANCEL);
    add_button(accept, Gtk::RESPONSE_OK);
    set_default_response(Gtk::RESPONSE_OK);
    if (action == Gtk::FILE_CHOOSER_ACTION_SAVE) set_do_overwrite_confirmation(true);
    // Files are looked for where the program was started, as designs are.
    set_current_folder(Glib::get_current_dir());
}

FileDialog::~FileDialog() { deferred_.disconnect(); }

void FileDialog::AddFilter(const char* name, std::initializer_list<const char*> patterns) {
    const Glib::RefPtr<Gtk::FileFilter> filter = Gtk::FileFilter::create();
    filter->set_name(name);
    for (const char* p : patterns) filter->add_pattern(p);
    add_filter(filter);
}

void FileDialog::on_response(int response_id) {
    deferred_.disconnect();
    Gtk::FileChooserDialog::on_response(response_id);
}

bool FileDialog::on_key_press_event(GdkEventKey* event) {
    // The chooser completes a typed path inline, from a folder it reads
    // while the typing goes on: a completion that arrives after the keys
    // typed since is written into the middle of them ("/tmp/tmp.mp.x...").
    // Its list of completions, popping up under the field as a key comes,
    // takes the keyboard for a moment, and a key typed then is lost
    // ("/tmp/tp.x..."). Both stay off; Tab still completes a name.
    if (auto* typed = dynamic_cast<Gtk::Entry*>(get_focus())) {
        GtkEntryCompletion* completion = gtk_entry_get_completion(typed->gobj());
        if (completion != nullptr && g_object_get_data(G_OBJECT(completion), "korvanel-inline-off") == nullptr) {
            g_object_set_data(G_OBJECT(completion), "korvanel-inline-off", completion);
            g_signal_connect(completion, "notify::inline-completion", G_CALLBACK(KeepInlineCompletionOff), nullptr);
            gtk_entry_completion_set_inline_completion(completion, FALSE);
            gtk_entry_completion_set_inline_selection(completion, FALSE);
            gtk_entry_completion_set_popup_completion(completion, FALSE);
        }
    }
    const bool enter = event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter ||
                       event->keyval == GDK_KEY_ISO_Enter;
    const guint modifiers = event->state & gtk_accelerator_get_default_mod_mask();
    if (enter && modifiers == 0 && dynamic_cast<Gtk::Entry*>(get_focus()) != nullptr) {
        if (!deferred_.connected()) {
            deferred_ = Glib::signal_timeout().connect(
                [this] {
                    response(Gtk::RESPONSE_OK);
                    return false;
                },
                kEnterDelayMs);
        }
        return true;
    }
    return Gtk::FileChooserDialog::on_key_press_event(event);
}

}  // namespace korvanel::gui

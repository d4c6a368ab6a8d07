#pragma once
#include <gtkmm/filechooserdialog.h>

#include <initializer_list>
#include <string>

namespace korvanel::gui {

// The program's file dialog: "Cancel" and the button that takes the file
// (`accept`, e.g. "_Save") at the bottom, never in a header bar; the
// folder the program was started from; saving asks before it replaces a
// file.
class FileDialog : public Gtk::FileChooserDialog {
public:
    FileDialog(Gtk::Window& parent, const std::string& title, Gtk::FileChooserAction action, const char* accept);
    ~FileDialog() override;
    void AddFilter(const char* name, std::initializer_list<const char*> patterns);

protected:
    // GTK 3's chooser drops an Enter pressed within a moment of the last key
    // typed into its name field (its own check of the typed name, started
    // on every change, cancels the answer). Enter there answers once that
    // check has run, so a quick typist's Enter still takes the file, with
    // the chooser's own checks (a folder is opened, a file to replace asked
    // about).
    bool on_key_press_event(GdkEventKey* event) override;
    void on_response(int response_id) override;

private:
    sigc::connection deferred_;
};

}  // namespace korvanel::gui

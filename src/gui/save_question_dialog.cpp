#include "save_question_dialog.h"

#include <atkmm/object.h>
#include <gtkmm/messagedialog.h>

namespace korvanel::gui {

SaveAnswer AskSaveChanges(Gtk::Window& parent, SaveQuestion question, const std::string& design) {
    Gtk::MessageDialog dialog(parent, SaveQuestionText(question, design), false, Gtk::MESSAGE_WARNING,
                              Gtk::BUTTONS_NONE, true);
    dialog.set_title("Korvanel");
    // Named by its title, as the program's other windows are, not "Warning"
    // as GTK names a warning: the question is its text.
    dialog.get_accessible()->set_name("Korvanel");
    dialog.set_secondary_text(SaveQuestionDetail());
    dialog.add_button(DiscardCaption(question), Gtk::RESPONSE_NO);
    dialog.add_button("_Cancel", Gtk::RESPONSE_CANCEL);
    dialog.add_button("_Save", Gtk::RESPONSE_YES);
    dialog.set_default_response(Gtk::RESPONSE_YES);
    switch (dialog.run()) {
        case Gtk::RESPONSE_YES:
            return SaveAnswer::Save;
        case Gtk::RESPONSE_NO:
            return SaveAnswer::Discard;
        default:
            return SaveAnswer::Cancel;  // Escape and the close box too
    }
}

}  // namespace korvanel::gui

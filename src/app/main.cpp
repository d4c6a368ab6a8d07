#include <gtk/gtk.h>
#include <gtkmm/main.h>

#include "gui/application.h"

int main(int argc, char** argv) {
    // GTK would switch the numeric locale at start; every number the program
    // shows or reads is its own business, so the toolkit leaves it alone.
    gtk_disable_setlocale();
    Gtk::Main kit(argc, argv, false);
    korvanel::gui::Application app;
    kit.run(app.Main());
    return 0;
}

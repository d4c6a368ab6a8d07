#include <gtk/gtk.h>
#include <gtkmm/application.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "core/model/sweep_kernel_choice.h"
#include "gui/application.h"
#include "program_arguments.h"

int main(int argc, char** argv) {
    using korvanel::app::ProgramArguments;
    // Every sweeper reads the variable and goes on without a value it cannot
    // follow; the reason is said here, once.
    const korvanel::KernelRequest kernel = korvanel::KernelRequestOfEnvironment(
        [](const char* name) -> const char* { return std::getenv(name); }, korvanel::ProcessorKernelSupport());
    if (!kernel.problem.empty()) std::cerr << "korvanel: warning: " << kernel.problem << '\n';
    // --help and --version answer before the toolkit wants a display.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") break;
        if (a == "--help" || a == "-h") {
            std::cout << korvanel::app::ProgramUsage();
            return 0;
        }
        if (a == "--version") {
            std::cout << "korvanel " KORVANEL_VERSION "\n";
            return 0;
        }
    }
    // GTK would switch the numeric locale at start; every number the program
    // shows or reads is its own business, so the toolkit leaves it alone.
    gtk_disable_setlocale();
    // The toolkit takes its own options (--display and the like) out of the
    // arguments here. Every start is a program of its own, as it always was:
    // a second one does not hand its file to the first.
    Glib::RefPtr<Gtk::Application> kit =
        Gtk::Application::create(argc, argv, "org.korvanel.Korvanel", Gio::APPLICATION_NON_UNIQUE);
    ProgramArguments args;
    std::string error;
    if (!korvanel::app::ParseProgramArguments(std::vector<std::string>(argv + 1, argv + argc), args, error)) {
        std::cerr << "korvanel: " << error << '\n';
        return 2;
    }
    korvanel::gui::Application app(args.file);
    // The arguments are read: the toolkit's application sees only the
    // program's name, or it would refuse the file as one it cannot open.
    char* name_only[] = {argv[0], nullptr};
    return kit->run(app.Main(), 1, name_only) == 0 ? 0 : 1;
}

#include "application.h"

#include <gtkmm/messagedialog.h>

#include <cstdlib>
#include <iostream>

#include "core/files/graph_settings_file.h"

namespace korvanel::gui {

namespace {
constexpr const char* kSettingsFile = "LogGraph.settings";

void Report(const std::string& text) {
    Gtk::MessageDialog dialog(text, false, Gtk::MESSAGE_ERROR, Gtk::BUTTONS_OK, true);
    dialog.set_title("Korvanel");
    dialog.run();
}
}  // namespace

Application::Application(const std::string& start_file) {
    main_window_ = std::make_unique<MainWindow>();

    // The graph window comes first: its scales are read from the settings
    // file of the working directory, when there is one.
    ScalePositions positions = kDefaultScalePositions;
    if (Glib::file_test(kSettingsFile, Glib::FILE_TEST_EXISTS)) {
        FileError err;
        if (!LoadGraphSettings(kSettingsFile, positions, err)) Report(err.UserText());
    }
    graph_window_ = std::make_unique<GraphWindow>(positions);
    graph_form_ = std::make_unique<GraphForm>(*graph_window_, positions);
    graph_form_->FormCreate();
    graph_window_->Connect(*graph_form_);

    main_form_ = std::make_unique<MainForm>(*main_window_, *graph_form_, files_);
    graph_form_->SetDesignEditor(main_form_.get());
    graph_form_->SetBackgroundWork(&work_);
    drivers_ = std::make_unique<DriverLibrary>(DriverLibraryFolder([](const char* name) -> const char* { return std::getenv(name); }));
    graph_form_->SetDriverLibrary(drivers_.get());
    main_window_->Connect(*main_form_);
    main_form_->FormCreate();
    graph_window_->show();
    main_window_->show();
    if (!start_file.empty()) main_form_->OpenAtStart(start_file);
}

Application::~Application() {
    // Closing the main window ends the run; the graph window's scales are
    // kept for the next one.
    FileError err;
    if (!SaveGraphSettings(kSettingsFile, graph_form_->Scales().Positions(), err)) {
        std::cerr << "korvanel: " << err.UserText() << '\n';
    }
}

}  // namespace korvanel::gui

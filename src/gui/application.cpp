#include "application.h"

#include <gdkmm/display.h>
#include <gdkmm/monitor.h>
#include <glibmm/fileutils.h>
#include <gtkmm/messagedialog.h>

#include <cstdlib>
#include <iostream>

#include "core/files/graph_settings_file.h"
#include "core/settings/settings_path.h"
#include "widget_style.h"

namespace korvanel::gui {

namespace {
constexpr const char* kSettingsFile = "LogGraph.settings";

void Report(const std::string& text) {
    Gtk::MessageDialog dialog(text, false, Gtk::MESSAGE_ERROR, Gtk::BUTTONS_OK, true);
    dialog.set_title("Korvanel");
    dialog.run();
}
}  // namespace

Application::Application(const std::string& start_file)
    : settings_(SettingsFilePath([](const char* name) -> const char* { return std::getenv(name); })) {
    // A broken settings file costs only the choices in it: said once, and
    // the defaults used.
    if (FileError err; !settings_.Load(err)) {
        std::cerr << "korvanel: " << err.UserText() << "; the default settings are used\n";
    }
    InstallStyleSheet();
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
    graph_form_->SetSettings(&settings_);
    graph_window_->Connect(*graph_form_);

    main_form_ = std::make_unique<MainForm>(*main_window_, *graph_form_, files_);
    main_form_->SetSettings(&settings_);
    graph_window_->ConnectRecalculateAsYouType(main_form_->RecalculateAsYouType(),
                                               [this](bool on) { main_form_->RecalculateAsYouTypeClick(on); });
    graph_form_->SetDesignEditor(main_form_.get());
    graph_form_->SetBackgroundWork(&work_);
    graph_form_->SetSoundReader(&sound_reader_);
    drivers_ = std::make_unique<DriverLibrary>(DriverLibraryFolder([](const char* name) -> const char* { return std::getenv(name); }));
    graph_form_->SetDriverLibrary(drivers_.get());
    main_window_->on_undo_redo = [this](bool can_undo, bool can_redo) {
        graph_window_->SetUndoRedoEnabled(can_undo, can_redo);
    };
    graph_window_->ConnectDesign(*main_form_);
    main_window_->Connect(*main_form_);
    main_form_->FormCreate();
    PlaceWindows();
    // The main window last, so that it opens in front: a newcomer sees the
    // inputs first, and the graph beside them.
    graph_window_->show();
    main_window_->show();
    if (!start_file.empty()) main_form_->OpenAtStart(start_file);
}

void Application::PlaceWindows() {
    const Glib::RefPtr<Gdk::Display> display = Gdk::Display::get_default();
    Glib::RefPtr<Gdk::Monitor> monitor = display->get_primary_monitor();
    if (!monitor) monitor = display->get_monitor(0);
    if (!monitor) return;
    Gdk::Rectangle area;
    monitor->get_workarea(area);
    // The main window at the left, the graph right of it with room for the
    // frames a window manager adds; both at the height that centres the
    // taller graph window. Where the two do not fit side by side the graph
    // goes as far right as it can, behind the main window, which opens in
    // front.
    constexpr int kMargin = 16, kGap = 16;
    int main_width = 0, main_height = 0, graph_width = 0, graph_height = 0;
    main_window_->get_size(main_width, main_height);
    graph_window_->get_default_size(graph_width, graph_height);
    const int left = area.get_x() + kMargin;
    const int top = area.get_y() + std::max(0, (area.get_height() - graph_height) / 2 - kMargin);
    int graph_left = left + main_width + kGap;
    graph_left = std::max(area.get_x(), std::min(graph_left, area.get_x() + area.get_width() - graph_width));
    main_window_->move(left, top);
    graph_window_->move(graph_left, top);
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

#pragma once
#include <memory>
#include <string>

#include "core/drivers/driver_library.h"
#include "core/form/main/disk_parameter_files.h"
#include "core/form/graph/graph_form.h"
#include "core/form/main/main_form.h"
#include "core/settings/settings_store.h"
#include "core/variation/background_work.h"
#include "graph_window.h"
#include "main_window.h"
#include "sound/sound_file.h"

namespace korvanel::gui {

// Everything one run of the program holds, created once at start in the
// order the program starts up, and torn down at its end.
class Application {
public:
    // `start_file`: a parameter file to open at start, or "".
    explicit Application(const std::string& start_file = "");
    ~Application();
    Gtk::Window& Main() { return *main_window_; }

private:
    // Puts the graph window beside the main window, both on the monitor
    // the main window opens on. Where the window system lets the program
    // choose (X11); elsewhere the compositor places them.
    void PlaceWindows();

    // First made, last gone: no dialog's job outlives it.
    BackgroundWork work_;
    sound::SndfileReader sound_reader_;
    SettingsStore settings_;
    std::unique_ptr<MainWindow> main_window_;
    std::unique_ptr<GraphWindow> graph_window_;
    std::unique_ptr<GraphForm> graph_form_;
    DiskParameterFiles files_;
    std::unique_ptr<MainForm> main_form_;
    std::unique_ptr<DriverLibrary> drivers_;
};

}  // namespace korvanel::gui

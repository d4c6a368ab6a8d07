#pragma once
#include <gtkmm/window.h>

#include <cstddef>
#include <string>
#include <vector>

// The file dialogs of the plot's menu.
namespace korvanel::gui {

// A name for a PNG or SVG picture; the dialog confirms replacing a file.
bool ChoosePictureFile(Gtk::Window& parent, std::string& path);
// A name for exported curves, with a choice among `curves` (shown when
// there are several) for the formats that hold one curve.
bool ChooseExportFile(Gtk::Window& parent, const std::vector<std::string>& curves, std::string& path,
                      std::size_t& choice);
// A name for the design's netlist: an ngspice deck (.cir) or the subcircuits alone (.lib).
bool ChooseNetlistFile(Gtk::Window& parent, std::string& path);
bool ConfirmReplace(Gtk::Window& parent, const std::string& path);
// A name for a time response's rows (.csv).
bool ChooseTimeCsvFile(Gtk::Window& parent, std::string& path);
// A sound file to play through the design: WAV, FLAC and the others libsndfile reads.
bool ChooseSoundFile(Gtk::Window& parent, std::string& path);
// A measurement file to load: .frd, .zma, .txt, or any file.
bool ChooseMeasurementFile(Gtk::Window& parent, std::string& path);

}  // namespace korvanel::gui

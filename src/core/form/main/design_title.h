#pragma once
#include <string>

// The main window's title, which the graph window's caption repeats: the
// program, then the design's file name, or "Defaults" while it has none,
// with a "*" before it while the design differs from what was last saved.
namespace korvanel {

// "Defaults" or the file's base name, made valid UTF-8 for display.
std::string DesignNameOf(const std::string& file);
// "Korvanel V 1.0 .... Defaults", "Korvanel V 1.0 ..../*woofer.param".
std::string DesignTitle(const std::string& file, bool changed);

}  // namespace korvanel

#pragma once
#include <string>

// Where the program's own settings live, by the XDG base directory rules:
// $XDG_CONFIG_HOME/korvanel/settings, or $HOME/.config/korvanel/settings
// where XDG_CONFIG_HOME is unset, empty or not absolute.
namespace korvanel {

// `getenv` looks a variable up (std::getenv, or a table in the tests); ""
// when neither variable gives a place.
std::string SettingsFilePath(const char* (*getenv)(const char*));

}  // namespace korvanel

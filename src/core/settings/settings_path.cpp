/*
 * Joins the path from the first usable variable, XDG_CONFIG_HOME before HOME, with an unset
 * variable treated like an empty one; it never looks at the disk.
 */
#include "core/settings/settings_path.h"

namespace korvanel {

std::string SettingsFilePath(const char* (*getenv)(const char*)) {
    auto given = [&](const char* var) -> std::string {
        const char* v = getenv(var);
        return v ? v : "";
    };
    // The rules ignore a relative XDG_CONFIG_HOME.
    if (std::string xdg = given("XDG_CONFIG_HOME"); !xdg.empty() && xdg[0] == '/') return xdg + "/korvanel/settings";
    if (std::string home = given("HOME"); !home.empty()) return home + "/.config/korvanel/settings";
    return {};
}

}  // namespace korvanel

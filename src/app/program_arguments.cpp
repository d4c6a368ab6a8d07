/*
 * Reads the command line in one pass from left to right and holds the help text. The first bad
 * argument ends the pass with false and a message in error, while out keeps what was read before
 * it.
 */
#include "program_arguments.h"

namespace korvanel::app {

bool ParseProgramArguments(const std::vector<std::string>& args, ProgramArguments& out, std::string& error) {
    bool only_files = false;  // after "--"
    for (const std::string& a : args) {
        if (!only_files && (a == "--help" || a == "-h")) {
            // The pass goes on, so "--help --bad" still fails.
            out.help = true;
        } else if (!only_files && a == "--version") {
            out.version = true;
        } else if (!only_files && a == "--") {
            // From here even a second "--" is a file name: "-- -x.param" gives the file
            // "-x.param".
            only_files = true;
        } else if (!only_files && a.size() > 1 && a[0] == '-') {
            // A lone "-" is too short to come here and counts as a file name.
            error = "unknown option '" + a + "' (see --help)";
            return false;
        } else if (!out.file.empty()) {
            // An empty out.file means none yet, so out must come in fresh.
            error = "one parameter file at most, got '" + out.file + "' and '" + a + "'";
            return false;
        } else {
            out.file = a;
        }
    }
    return true;
}

const char* ProgramUsage() {
    return "Usage: korvanel [FILE.param]\n"
           "Designs the bass section of an active loudspeaker: a woofer in a closed box, a\n"
           "Low-Up filter and a compensator before the amplifier, a Zobel network across it.\n"
           "FILE.param, when given, is opened at start as \"Open...\" opens it.\n"
           "\n"
           "  --help      show this help\n"
           "  --version   show the program's version\n"
           "\n"
           "The graph window's scales are kept in LogGraph.settings in the folder the program\n"
           "is started from; the program's own settings (Recalculate as You Type) in\n"
           "$XDG_CONFIG_HOME/korvanel/settings, or ~/.config/korvanel/settings.\n"
           "korvanel-cli computes the same designs without a window.\n";
}

}  // namespace korvanel::app

#pragma once
#include <string>
#include <vector>

// The desktop program's own arguments, read before the toolkit starts, so
// that --help and --version work without a display.
namespace korvanel::app {

struct ProgramArguments {
    bool help = false;
    bool version = false;
    std::string file;  // a parameter file to open at start
};

// False with a one-line message for an unknown option or a second file.
// Arguments the toolkit takes (--display and the like) must be gone.
bool ParseProgramArguments(const std::vector<std::string>& args, ProgramArguments& out, std::string& error);

const char* ProgramUsage();

}  // namespace korvanel::app

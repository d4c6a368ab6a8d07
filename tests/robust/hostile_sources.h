#pragma once
#include <string>
#include <vector>

#include "support/temp_dir.h"

// Things a user can pick in a file dialog or name on a command line that are
// not a parameter file we could read, each with the message it must give.
namespace korvanel::testing {

struct HostileSource {
    std::string what;     // for failure reports
    std::string path;
    std::string message;  // FileError::message
    int line = 0;         // FileError::line for "Invalid input"
    bool needs_permission_bits = false;  // meaningless to root: run unprivileged
};

// Creates them in `dir`, which it opens to every user so that an
// unprivileged child can reach what it should reach.
std::vector<HostileSource> MakeHostileSources(const TempDir& dir);

// Gives back the permissions MakeHostileSources took away, so that the
// folder can be removed by anyone.
void ReleaseHostileSources(const TempDir& dir);

// A valid parameter file's text (the defaults).
std::string DefaultParameterFileText();

// A file name in Latin-1: "café" with é as the single byte E9.
inline const std::string kLatin1Name = "caf\xE9.param";

}  // namespace korvanel::testing

#pragma once
#include <ostream>
#include <string_view>

#include "core/text/display_text.h"

namespace korvanel::cli {

// A one-line message on standard error, after the program's name. Messages
// quote arguments and file contents, which may hold anything: the text goes
// through DisplayText, so no control byte reaches the terminal and a line
// break in an argument cannot split the line.
inline void Complain(std::ostream& err, std::string_view message) {
    err << "korvanel-cli: " << DisplayText(message) << '\n';
}

}  // namespace korvanel::cli

#pragma once
#include <string>
#include <string_view>

namespace korvanel {

// File names are bytes, but message boxes, window titles and terminals want
// UTF-8: a name from another system (Latin-1, say) would be refused or
// garbled there. Returns `text` with every byte that does not belong to a
// valid UTF-8 sequence replaced by U+FFFD, as file managers show such names.
std::string DisplayText(std::string_view text);

}  // namespace korvanel

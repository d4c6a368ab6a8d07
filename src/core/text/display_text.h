#pragma once
#include <string>
#include <string_view>

namespace korvanel {

// Text from a file or the command line is bytes, but message boxes, window
// titles and terminals want UTF-8 without controls: a name from another
// system (Latin-1, say) would be refused or garbled there, and an ESC or BEL
// in a shared driver file would reach the user's terminal as a command. This
// is the one way such text is shown, in windows and on the terminal alike:
//   - every byte that does not belong to a valid UTF-8 sequence becomes
//     U+FFFD, as file managers show such names;
//   - a line feed, carriage return and tab become \n, \r and \t, every other
//     control of 0x00 to 0x1F and DEL become \xNN (two lowercase hex digits),
//     and the C1 controls U+0080 to U+009F, which some terminals obey as
//     well, become \u0080 to \u009f.
// Everything else is kept, a backslash too, so the result is always one line
// and shown text stays as it was when shown again.
std::string DisplayText(std::string_view text);

}  // namespace korvanel

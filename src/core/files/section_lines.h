#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// The line handling the tagged sections after a ".param" file's 24 values
// share, so that every section splits, trims and quotes its lines alike.
namespace korvanel {

// Space and tab, the blanks a section's line may have around its parts. Any
// other control (a NUL, a form feed, ESC) is part of the text, so a damaged
// line is refused rather than read as something it does not say.
bool IsSectionBlank(char c);

// `s` without blanks at either end.
std::string_view TrimmedLine(std::string_view s);

// The line at `pos` without its end (LF, CR LF or a lone CR); moves `pos`
// past the end.
std::string_view TakeSectionLine(std::string_view text, std::size_t& pos);

// The file's own text in a message, in quotes and cut to 40 characters with
// "..." after: a line may be anything, and a message has to stay short.
std::string QuotedLine(std::string_view s);

}  // namespace korvanel

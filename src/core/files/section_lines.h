#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// The line handling the tagged sections after a ".param" file's 24 values
// share, so that every section splits, trims and quotes its lines alike.
namespace korvanel {

// Characters of code 0 to 32, as the section readers count blanks.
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

/*
 * Splits text by moving the caller's position through it, and trims and quotes the pieces; lines
 * are views into that text, which must outlive them.
 */
#include "core/files/section_lines.h"

namespace korvanel {

bool IsSectionBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimmedLine(std::string_view s) {
    while (!s.empty() && IsSectionBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSectionBlank(s.back())) s.remove_suffix(1);
    return s;
}

std::string_view TakeSectionLine(std::string_view text, std::size_t& pos) {
    const std::size_t start = pos;
    while (pos < text.size() && text[pos] != '\n' && text[pos] != '\r') ++pos;
    const std::string_view line = text.substr(start, pos - start);
    // CR LF counts as one end: in "a\r\nb" `pos` goes from 1 to 3.
    if (pos < text.size() && text[pos++] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
    return line;
}

std::string QuotedLine(std::string_view s) {
    constexpr std::size_t kShown = 40;
    std::string q = "'";
    q += s.substr(0, kShown);
    if (s.size() > kShown) q += "...";
    return q + "'";
}

}  // namespace korvanel

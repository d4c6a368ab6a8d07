/*
 * Picks SVG or PNG from the ending of a path and completes a path that has neither, so the
 * returned name and the format agree.
 */
#include "core/files/picture_name.h"

#include <algorithm>
#include <string_view>

namespace korvanel {

namespace {
bool EndsWithNoCase(const std::string& s, std::string_view suffix) {
    if (s.size() < suffix.size()) return false;
    // Only `c` is lowered, so `suffix` must come in lower case.
    return std::equal(suffix.begin(), suffix.end(), s.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char wanted, char c) { return (c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) == wanted; });
}
}  // namespace

std::string PictureFileName(const std::string& path, PictureFormat& format) {
    format = EndsWithNoCase(path, ".svg") ? PictureFormat::Svg : PictureFormat::Png;
    if (format == PictureFormat::Svg || EndsWithNoCase(path, ".png")) return path;
    return path + ".png";
}

}  // namespace korvanel

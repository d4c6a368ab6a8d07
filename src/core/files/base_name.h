#pragma once
#include <string>
#include <string_view>

namespace korvanel {

// Separates folders in the paths the program shows and cuts.
inline constexpr char kPathSeparator = '/';

// The part of `path` after its last separator: "" when the path ends with
// one, the whole path when it holds none.
std::string BaseName(std::string_view path);

}  // namespace korvanel

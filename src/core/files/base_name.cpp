/*
 * Cuts a path down to its last component, so "a/b.frd" gives "b.frd".
 */
#include "core/files/base_name.h"

namespace korvanel {

std::string BaseName(std::string_view path) {
    const std::size_t cut = path.rfind(kPathSeparator);
    if (cut == std::string_view::npos) return std::string(path);
    return std::string(path.substr(cut + 1));
}

}  // namespace korvanel

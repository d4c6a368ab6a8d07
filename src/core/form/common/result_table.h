#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

// Rows of the result tables the dialogs show in a monospace label.
namespace korvanel {

// The name left in `name_width` columns, each value right-aligned in 14,
// then the unit after two spaces (nothing when it is empty), and "\n".
inline std::string ResultRow(std::string_view name, std::size_t name_width,
                             std::initializer_list<std::string_view> values, std::string_view unit) {
    std::string row(name);
    if (row.size() < name_width) row.resize(name_width, ' ');
    for (std::string_view v : values) {
        row.append(v.size() < 14 ? 14 - v.size() : 0, ' ');
        row += v;
    }
    if (!unit.empty()) {
        row += "  ";
        row += unit;
    }
    return row + "\n";
}

}  // namespace korvanel

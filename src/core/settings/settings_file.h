#pragma once
#include <string>
#include <string_view>
#include <vector>

// The settings file: one "key=value" a line. Keys are lower-case letters,
// digits and "_"; each appears once. The program's own keys take 0 or 1;
// keys it does not know (from a later version) are kept as they are and
// written back. Empty lines are allowed and not kept.
namespace korvanel {

inline constexpr std::string_view kRecalculateAsYouTypeKey = "recalculate_as_you_type";
inline constexpr std::string_view kLegendKey = "legend";

struct SettingsEntry {
    std::string key, value;
    bool operator==(const SettingsEntry&) const = default;
};
using SettingsEntries = std::vector<SettingsEntry>;

// The whole text or nothing: on a bad line false, with its 1-based number
// and what is wrong with it, and `entries` untouched.
bool ParseSettingsText(std::string_view text, SettingsEntries& entries, int& error_line, std::string& detail);

// The entries in their order, each line ended by "\n".
std::string FormatSettingsText(const SettingsEntries& entries);

}  // namespace korvanel

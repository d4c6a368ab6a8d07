/*
 * Converts between settings text, one key=value per line, and a list of entries in the same order.
 * Reading is all or nothing: entries collect in a local list that replaces the caller's only after
 * the last line has passed CheckLine, and the first refused line stops the run with its number and
 * reason.
 */
#include "core/settings/settings_file.h"

namespace korvanel {

namespace {

constexpr std::size_t kMaxKeyLength = 64;
constexpr std::size_t kMaxValueLength = 1024;

bool IsKeyChar(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }

bool IsFlagKey(std::string_view key) { return key == kRecalculateAsYouTypeKey || key == kLegendKey; }

// The reason a line is refused, or "" when it is a good entry.
std::string CheckLine(std::string_view line, const SettingsEntries& seen, SettingsEntry& entry) {
    // The first equals sign splits the line, so a value may contain more of them: a=b=c gives key
    // a and value b=c.
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return "expected key=value";
    const std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key.empty()) return "the key is missing";
    if (key.size() > kMaxKeyLength) return "the key is too long";
    for (char c : key) {
        if (!IsKeyChar(c)) return "a key is lower-case letters, digits and _";
    }
    if (value.size() > kMaxValueLength) return "the value is too long";
    for (char c : value) {
        // Control characters (a carriage return too) would not survive an editor.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return "the value holds a control character";
    }
    if (IsFlagKey(key) && value != "0" && value != "1") return std::string(key) + " must be 0 or 1";
    for (const SettingsEntry& e : seen) {
        if (e.key == key) return std::string(key) + " appears twice";
    }
    entry = {std::string(key), std::string(value)};
    return {};
}

}  // namespace

bool ParseSettingsText(std::string_view text, SettingsEntries& entries, int& error_line, std::string& detail) {
    SettingsEntries read;
    int line_number = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        ++line_number;
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Empty lines are skipped but counted, so error_line matches what an editor shows.
        if (line.empty()) continue;
        SettingsEntry entry;
        const std::string why = CheckLine(line, read, entry);
        if (!why.empty()) {
            error_line = line_number;
            detail = why;
            return false;
        }
        read.push_back(std::move(entry));
    }
    entries = std::move(read);
    return true;
}

// Nothing is checked here: the text reads back only if the entries already keep CheckLine's rules.
std::string FormatSettingsText(const SettingsEntries& entries) {
    std::string text;
    for (const SettingsEntry& e : entries) text += e.key + "=" + e.value + "\n";
    return text;
}

}  // namespace korvanel

/*
 * Converts five 16-bit positions to and from a small text file. Loading reads the whole file
 * first, then takes one token per position through ParseSettingsInteger and cuts it to 16 bits;
 * saving formats the positions in decimal and hands the text to SaveFileSafely. Parsing writes
 * straight into the caller's array, so a failure halfway leaves a mix of new and old positions.
 */
#include "core/files/graph_settings_file.h"

#include "core/files/file_read.h"
#include "core/text/text_scanner.h"

namespace korvanel {

namespace {

// Letters past 'f' give 16 to 35 and other characters 99, so the caller's single test against the
// base refuses them for every base up to 16.
int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

}  // namespace

std::string GraphSettingsPath(const std::string& folder) {
    if (folder.empty()) return kGraphSettingsFileName;
    if (folder.back() == '/') return folder + kGraphSettingsFileName;
    return folder + "/" + kGraphSettingsFileName;
}

bool ParseSettingsInteger(std::string_view s, std::int32_t& out) {
    std::size_t i = 0;
    bool negative = false;
    // The sign comes before the prefix: "-$10" gives -16, while "$-10" fails at the '-'.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    int base = 10;
    std::size_t prefix = 0;
    if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
        base = 16;
        prefix = 1;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        prefix = 2;
    } else if (i < s.size() && s[i] == '&') {
        base = 8;
        prefix = 1;
    } else if (i < s.size() && s[i] == '%') {
        base = 2;
        prefix = 1;
    }
    i += prefix;
    // Refuses an empty token, a lone sign and a prefix without digits, such as "0x".
    if (i == s.size()) return false;
    // Magnitude up to 2^31, which only a negative value may reach.
    constexpr std::int64_t kLimit = std::int64_t{1} << 31;
    std::int64_t magnitude = 0;
    for (; i < s.size(); ++i) {
        const int d = DigitValue(s[i]);
        if (d >= base) return false;
        magnitude = magnitude * base + d;
        // Testing after each digit keeps the 64-bit sum from overflowing however long the token
        // is: before the next step it is at most 2^31, and times 16 plus 15 still fits easily.
        if (magnitude > kLimit) return false;
    }
    // "-2147483648" passes, "2147483648" does not.
    if (!negative && magnitude == kLimit) return false;
    out = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return true;
}

bool ParseGraphSettings(std::string_view text, GraphPositions& positions, int& error_line) {
    TextScanner scan(text);
    for (std::int16_t& position : positions) {
        scan.SkipBlanks();
        std::int32_t value = 0;
        if (!scan.AtEnd()) {
            // Taken before the token is consumed, so that the error names the line the token
            // starts on.
            const int line = scan.Line();
            if (!ParseSettingsInteger(scan.TakeToken(), value)) {
                error_line = line;
                return false;
            }
            scan.SkipLine();
        }
        // The low 16 bits, taken as signed: 65539 gives 3.
        position = static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFu));
    }
    return true;
}

std::string FormatGraphSettings(const GraphPositions& positions) {
    std::string text;
    for (std::int16_t p : positions) {
        text += std::to_string(p);
        text += '\n';
    }
    return text;
}

bool LoadGraphSettings(const std::string& path, GraphPositions& positions, FileError& err) {
    std::string text;
    if (!ReadRegularFile(path, text, err)) return false;
    int line = 0;
    if (!ParseGraphSettings(text, positions, line)) {
        err = InvalidInput(path, line);
        return false;
    }
    return true;
}

bool SaveGraphSettings(const std::string& path, const GraphPositions& positions, SaveCalls& calls, FileError& err) {
    return SaveFileSafely(path, FormatGraphSettings(positions), calls, err);
}

bool SaveGraphSettings(const std::string& path, const GraphPositions& positions, FileError& err) {
    SaveCalls calls;
    return SaveGraphSettings(path, positions, calls, err);
}

}  // namespace korvanel

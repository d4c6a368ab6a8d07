// The graph settings reader on arbitrary bytes: every token is judged as an
// independent reading judges it, a bad line stops the reading there with the
// later positions untouched, and what is read is written back and read again
// unchanged.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/files/graph_settings_file.h"
#include "fuzz_check.h"

namespace {

// The integer grammar, read with the standard library's conversion.
bool ReferenceInteger(std::string_view s, std::int32_t& out) {
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    } else if (!s.empty() && (s[0] == '$' || s[0] == 'x' || s[0] == 'X')) {
        base = 16;
        s.remove_prefix(1);
    } else if (!s.empty() && s[0] == '&') {
        base = 8;
        s.remove_prefix(1);
    } else if (!s.empty() && s[0] == '%') {
        base = 2;
        s.remove_prefix(1);
    }
    // from_chars would take a sign of its own; the grammar has one sign only.
    if (s.empty() || s[0] == '-' || s[0] == '+') return false;
    std::uint64_t magnitude = 0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
    if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return false;
    if (magnitude > (std::uint64_t{1} << 31)) return false;
    const std::int64_t value = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    if (value > INT32_MAX) return false;
    out = static_cast<std::int32_t>(value);
    return true;
}

void CheckToken(std::string_view token) {
    std::int32_t ours = 0, reference = 0;
    const bool ours_ok = korvanel::ParseSettingsInteger(token, ours);
    const bool reference_ok = ReferenceInteger(token, reference);
    FUZZ_CHECK(ours_ok == reference_ok, "accepts differently: '" + std::string(token) + "'");
    if (ours_ok) FUZZ_CHECK(ours == reference, "reads differently: '" + std::string(token) + "'");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Each whitespace-separated token, and the whole input as one.
    if (text.size() <= 64) CheckToken(text);
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || static_cast<unsigned char>(text[i]) <= 32) {
            if (i > start && i - start <= 255) CheckToken(text.substr(start, i - start));
            start = i + 1;
        }
    }

    // Read twice over different starting positions: a position the reading
    // set is the same in both, one it left alone is still its starting value.
    const korvanel::GraphPositions start_a{1111, -2222, 3333, -4444, 5555};
    const korvanel::GraphPositions start_b{-1, 2, -3, 4, -5};
    korvanel::GraphPositions positions = start_a, other = start_b;
    int error_line = 0, other_line = 0;
    const bool ok = korvanel::ParseGraphSettings(text, positions, error_line);
    FUZZ_CHECK(ok == korvanel::ParseGraphSettings(text, other, other_line), "two readings disagree");
    std::size_t set = 0;
    while (set < positions.size() && positions[set] == other[set]) ++set;
    for (std::size_t i = set; i < positions.size(); ++i) {
        FUZZ_CHECK(positions[i] == start_a[i] && other[i] == start_b[i], "a position after the bad line was set");
    }
    if (!ok) {
        FUZZ_CHECK(set < positions.size(), "a failed reading set every position");
        FUZZ_CHECK(error_line >= 1 && error_line == other_line, "error line " + std::to_string(error_line));
        return 0;
    }
    FUZZ_CHECK(set == positions.size(), "a good reading left a position alone");
    const std::string written = korvanel::FormatGraphSettings(positions);
    korvanel::GraphPositions again{};
    FUZZ_CHECK(korvanel::ParseGraphSettings(written, again, error_line), "own file refused: " + written);
    FUZZ_CHECK(again == positions, "own file read differently: " + written);
    return 0;
}

// The settings reader on arbitrary bytes: it takes the whole text or
// nothing, names a line that exists when it refuses, keeps every entry it
// accepts exactly as written, and what it writes back reads again the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/settings/settings_file.h"
#include "fuzz_check.h"

namespace {

int LineCount(std::string_view text) {
    int lines = 1;
    for (char c : text) lines += c == '\n';
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvanel;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const SettingsEntries before{{"untouched", "1"}};
    SettingsEntries entries = before;
    int line = 0;
    std::string detail;
    if (!ParseSettingsText(text, entries, line, detail)) {
        FUZZ_CHECK(entries == before, "a refused text changed the entries");
        FUZZ_CHECK(line >= 1 && line <= LineCount(text), "refused at line " + std::to_string(line));
        FUZZ_CHECK(!detail.empty(), "refused without a reason");
        return 0;
    }
    for (const SettingsEntry& e : entries) {
        FUZZ_CHECK(!e.key.empty(), "an empty key was accepted");
        FUZZ_CHECK(text.find(e.key + "=" + e.value) != std::string_view::npos, "an entry not as written: " + e.key);
        if (e.key == kLegendKey || e.key == kRecalculateAsYouTypeKey) {
            FUZZ_CHECK(e.value == "0" || e.value == "1", "a flag of " + e.value);
        }
    }
    const std::string written = FormatSettingsText(entries);
    SettingsEntries again;
    FUZZ_CHECK(ParseSettingsText(written, again, line, detail), "the written text was refused: " + detail);
    FUZZ_CHECK(again == entries, "the written text reads back otherwise");
    return 0;
}

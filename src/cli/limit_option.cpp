/*
 * Parses --limit settings, applies them to the design's limits and builds their help text.
 * Settings are collected in a list first and applied later by ApplyLimitSettings, because the
 * limits that come with a parameter file have to be in place before they are overridden.
 */
#include "limit_option.h"

#include <cmath>
#include <string_view>

#include "core/text/display_text.h"
#include "core/text/number_text.h"

namespace korvanel::cli {

namespace {

// `text` after `prefix`, broken at spaces so no line passes column 80;
// continuation lines start under the first word.
std::string Wrapped(const std::string& prefix, std::string_view text) {
    constexpr std::size_t kWidth = 80;
    std::string out = prefix;
    std::size_t column = prefix.size();
    bool first = true;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
        // The 1 is the space before the word: at column 74 a word of 5 letters ends at 80 and
        // stays, one of 6 moves down. The first word of a line is never moved, so an overlong word
        // is written whole.
        if (!first && column + 1 + word.size() > kWidth) {
            out += '\n';
            out.append(prefix.size(), ' ');
            column = prefix.size();
            first = true;
        }
        if (!first) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        first = false;
    }
    return out + '\n';
}

}  // namespace

bool ParseLimitOption(const std::string& value, std::vector<LimitSetting>& settings, std::string& error) {
    // The split is at the first "=", so any later one belongs to the value and fails as a number.
    const std::size_t eq = value.find('=');
    if (eq == std::string::npos) {
        error = "--limit expects NAME=VALUE, got '" + DisplayText(value) + "'";
        return false;
    }
    const std::string name = value.substr(0, eq);
    const std::string text = value.substr(eq + 1);
    Limit id{};
    if (!FindLimit(name, id)) {
        error = "unknown limit '" + DisplayText(name) + "' in --limit (" + LimitNameList() + ")";
        return false;
    }
    double number = 0;
    // Empty text skips the parse and leaves 0, which clears the limit.
    if (!text.empty() && (!ParseNumberToken(text, true, number) || !std::isfinite(number) || number < 0)) {
        error = "--limit " + DisplayText(value) + ": the value must be a number above 0 in " + std::string(Info(id).unit) +
                ", or 0 or nothing to clear the limit";
        return false;
    }
    // A negative zero passes the test for below 0; this stores it as plain 0.
    settings.emplace_back(id, number == 0 ? 0.0 : number);
    return true;
}

void ApplyLimitSettings(const std::vector<LimitSetting>& settings, Limits& limits) {
    // Later settings win: 5 followed by 0 for the same limit leaves it cleared.
    for (const auto& [id, value] : settings) limits[id] = value;
}

std::string LimitUsageText() {
    std::string text =
        "  --limit NAME=VALUE\n"
        "                    set the design's limit NAME to VALUE, a number above 0 in its\n"
        "                    unit; 0 or nothing clears it (repeatable, applied in order,\n"
        "                    after --param, whose file's limits come first). --write-param\n"
        "                    saves the limits with the design. NAME is one of\n";
    for (const LimitInfo& info : LimitInfos()) {
        std::string prefix = "                    " + std::string(info.name);
        // Units start after 26 columns and meanings after 29, leaving 51 for the text. The
        // subtractions are unsigned, so a name may have at most 6 characters and its unit must end
        // by column 29.
        prefix.append(26 - prefix.size(), ' ');
        prefix += info.unit;
        prefix.append(29 - prefix.size(), ' ');
        text += Wrapped(prefix, info.meaning);
    }
    return text;
}

}  // namespace korvanel::cli

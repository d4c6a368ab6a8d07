#include "core/drivers/driver_file.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

namespace korvanel {

namespace {

constexpr const char* kVersionKey = "korvanel-driver";

struct ValueKey {
    const char* key;
    double Driver::*member;
    bool required;
};
// In the order they are written.
constexpr ValueKey kValueKeys[] = {
    {"Sd_m2", &Driver::Sd, true},      {"Bl_NA", &Driver::Bl, true},     {"Re_ohm", &Driver::Re, true},
    {"Le_H", &Driver::Le, true},       {"Cms_m_per_N", &Driver::Cms, true},   {"Mms_kg", &Driver::Mms, true},
    {"Rms_kg_per_s", &Driver::Rms, true}, {"Xmax_mm", &Driver::Xmax, false}, {"Pe_W", &Driver::Pe, false},
};
struct TextKey {
    const char* key;
    std::string Driver::*member;
    bool required;
};
constexpr TextKey kTextKeys[] = {
    {"name", &Driver::name, true}, {"maker", &Driver::maker, false}, {"note", &Driver::note, false}};

int LineAt(std::string_view text, std::size_t pos) {
    int line = 1;
    for (std::size_t i = 0; i < pos && i < text.size(); ++i) line += text[i] == '\n';
    return line;
}

// The members of the top-level object with the line each key stands on, in
// file order. The DOM keeps neither lines nor repeated keys, so the text,
// already known to be valid JSON, is walked once more for them.
struct Member {
    std::string key;
    int line;
};
std::vector<Member> TopLevelMembers(std::string_view text) {
    std::vector<Member> members;
    int depth = 0;
    int line = 1;
    bool expect_key = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') ++line;
        if (c == '{' || c == '[') {
            ++depth;
            expect_key = depth == 1 && c == '{';
        } else if (c == '}' || c == ']') {
            --depth;
        } else if (c == ',' && depth == 1) {
            expect_key = true;
        } else if (c == '"') {
            const std::size_t start = i;
            for (++i; i < text.size() && text[i] != '"'; ++i) i += text[i] == '\\';
            if (expect_key) {
                // Decoded by the library itself, so an escaped key is the key it means.
                members.push_back({nlohmann::json::parse(text.substr(start, i + 1 - start)).get<std::string>(), line});
                expect_key = false;
            }
        }
    }
    return members;
}

bool Fail(int at, std::string why, int& line, std::string& reason) {
    line = at;
    reason = std::move(why);
    return false;
}

// A key as the file spells it, escapes and all: a reason stays one line.
std::string Quoted(const std::string& key) {
    return nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool ValidUtf8(const std::string& s) {
    try {
        (void)nlohmann::json(s).dump();
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

}  // namespace

bool CheckDriverValues(const Driver& d, std::string& reason) {
    for (const TextKey& k : kTextKeys) {
        if (!ValidUtf8(d.*k.member)) {
            reason = std::string("the ") + k.key + " is not valid UTF-8 text";
            return false;
        }
    }
    for (const ValueKey& k : kValueKeys) {
        const double v = d.*k.member;
        if (!std::isfinite(v) || v < 0) {
            reason = std::string(k.key) + " must be a finite number not below 0";
            return false;
        }
    }
    return true;
}

std::string FormatDriverFile(const Driver& d) {
    nlohmann::ordered_json j;
    j[kVersionKey] = kDriverFileVersion;
    for (const TextKey& k : kTextKeys) {
        if (k.required || !(d.*k.member).empty()) j[k.key] = d.*k.member;
    }
    for (const ValueKey& k : kValueKeys) {
        if (k.required || d.*k.member != 0) j[k.key] = d.*k.member;
    }
    // Invalid UTF-8 cannot be JSON text; CheckDriverValues keeps it from a
    // save, and anything else gets U+FFFD rather than an exception.
    return j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool ParseDriverFile(std::string_view text, Driver& out, int& line, std::string& reason) {
    // The library ends its input at a NUL byte, and would accept whatever
    // stands after one.
    if (const auto nul = text.find('\0'); nul != std::string_view::npos) {
        return Fail(LineAt(text, nul), "not JSON: a NUL byte", line, reason);
    }
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        // byte is 1-based and points at or just past the offending character.
        const std::size_t at = e.byte == 0 ? 0 : e.byte - 1;
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at line 3, column 3: syntax error ...": the
        // position is given as our line already, the words after it are the reason.
        const auto column = what.find("column ");
        const auto colon = what.find(": ", column == std::string::npos ? 0 : column);
        if (colon != std::string::npos) what = what.substr(colon + 2);
        return Fail(LineAt(text, at), "not JSON: " + what, line, reason);
    } catch (const nlohmann::json::exception& e) {
        // A number beyond the doubles' range: the library names the token
        // but not where it stands, so the first such token gives the line.
        const std::string what = e.what();
        const auto open = what.find('\'');
        const auto close = what.rfind('\'');
        const std::string token = open < close ? what.substr(open + 1, close - open - 1) : "";
        const auto at = token.empty() ? std::string_view::npos : text.find(token);
        return Fail(at == std::string_view::npos ? 1 : LineAt(text, at), "a number out of range: " + token, line,
                    reason);
    }
    if (!j.is_object()) return Fail(1, "not a driver file: the text is not a JSON object", line, reason);
    const std::vector<Member> members = TopLevelMembers(text);
    std::set<std::string> seen;
    int version_line = 1;
    for (const Member& m : members) {
        if (!seen.insert(m.key).second) return Fail(m.line, Quoted(m.key) + " is given twice", line, reason);
        if (m.key == kVersionKey) version_line = m.line;
    }
    auto line_of = [&](const std::string& key) {
        for (const Member& m : members) {
            if (m.key == key) return m.line;
        }
        return 1;
    };
    if (!j.contains(kVersionKey)) return Fail(1, "not a driver file: no \"korvanel-driver\" version", line, reason);
    const nlohmann::json& version = j[kVersionKey];
    if (!version.is_number_integer() || version.get<std::int64_t>() < 1) {
        return Fail(version_line, "the version \"korvanel-driver\" must be a whole number from 1", line, reason);
    }
    if (version.get<std::int64_t>() > kDriverFileVersion) {
        return Fail(version_line,
                    "written by a newer Korvanel (driver file version " + std::to_string(version.get<std::int64_t>()) +
                        ")",
                    line, reason);
    }
    for (const Member& m : members) {
        bool known = m.key == kVersionKey;
        for (const TextKey& k : kTextKeys) known = known || m.key == k.key;
        for (const ValueKey& k : kValueKeys) known = known || m.key == k.key;
        if (!known) return Fail(m.line, "unknown key " + Quoted(m.key), line, reason);
    }
    Driver d;
    for (const TextKey& k : kTextKeys) {
        if (!j.contains(k.key)) {
            if (k.required) return Fail(1, std::string("missing \"") + k.key + "\"", line, reason);
            continue;
        }
        const nlohmann::json& v = j[k.key];
        if (!v.is_string()) return Fail(line_of(k.key), std::string("\"") + k.key + "\" must be text", line, reason);
        d.*k.member = v.get<std::string>();
    }
    if (d.name.empty()) return Fail(line_of("name"), "the name is empty", line, reason);
    for (const ValueKey& k : kValueKeys) {
        if (!j.contains(k.key)) {
            if (k.required) return Fail(1, std::string("missing \"") + k.key + "\"", line, reason);
            continue;
        }
        const nlohmann::json& v = j[k.key];
        const double value = v.is_number() ? v.get<double>() : -1;
        if (!v.is_number() || !std::isfinite(value) || value < 0) {
            return Fail(line_of(k.key), std::string("\"") + k.key + "\" must be a finite number not below 0", line,
                        reason);
        }
        d.*k.member = value;
    }
    out = std::move(d);
    return true;
}

}  // namespace korvanel

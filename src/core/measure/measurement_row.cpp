#include "core/measure/measurement_row.h"

#include <string>

#include "core/text/number_text.h"

namespace korvanel {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view line) {
    std::size_t first = 0;
    while (first < line.size() && IsSpace(line[first])) ++first;
    std::size_t last = line.size();
    while (last > first && IsSpace(line[last - 1])) --last;
    return line.substr(first, last - first);
}

bool IsComment(std::string_view line) {
    const char c = line.front();
    return c == '*' || c == '#' || c == ';' || (c == '/' && line.size() > 1 && line[1] == '/');
}

// Reads one field; a decimal comma becomes the point ParseNumberToken knows.
// `scratch` is kept by the caller so that a long file does not allocate per field.
bool ReadField(std::string_view field, bool decimal_comma, std::string& scratch, double& value) {
    if (decimal_comma && field.find(',') != std::string_view::npos) {
        scratch.assign(field);
        for (char& c : scratch) {
            if (c == ',') c = '.';
        }
        field = scratch;
    }
    return ParseNumberToken(field, true, value);
}

}  // namespace

MeasurementRow ReadMeasurementRow(std::string_view line) {
    MeasurementRow row;
    line = Trimmed(line);
    if (line.empty() || IsComment(line)) return row;

    // A semicolon or a tab separates the numbers of exports whose decimal mark is ",".
    const bool decimal_comma = line.find_first_of(";\t") != std::string_view::npos;
    const auto is_mark = [decimal_comma](char c) { return c == ';' || (c == ',' && !decimal_comma); };
    std::string scratch;
    std::size_t pos = 0;
    row.kind = RowKind::Text;
    while (pos < line.size()) {
        std::size_t end = pos;
        while (end < line.size() && !IsSpace(line[end]) && !is_mark(line[end])) ++end;
        double value = 0.0;
        if (end == pos || !ReadField(line.substr(pos, end - pos), decimal_comma, scratch, value)) return row;
        if (row.count < row.numbers.size()) row.numbers[row.count] = value;
        ++row.count;
        // One separator: spaces and tabs, at most one mark among them.
        pos = end;
        while (pos < line.size() && IsSpace(line[pos])) ++pos;
        if (pos < line.size() && is_mark(line[pos])) {
            ++pos;
            while (pos < line.size() && IsSpace(line[pos])) ++pos;
        }
    }
    // A mark at the very end, as some exports leave one, separates nothing.
    row.kind = RowKind::Numbers;
    return row;
}

}  // namespace korvanel

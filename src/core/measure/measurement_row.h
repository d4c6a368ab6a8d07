#pragma once
#include <array>
#include <cstddef>
#include <string_view>

// One line of a measurement file, read on its own.
namespace korvanel {

enum class RowKind {
    Skip,     // blank or a comment
    Numbers,  // nothing but numbers with separators between them
    Text,     // anything else: a header, or a damaged row
};

struct MeasurementRow {
    RowKind kind = RowKind::Skip;
    std::size_t count = 0;            // numbers in the row, those after the third included
    std::array<double, 3> numbers{};  // the first three of them
};

// `line` without its line end. Separators and decimal marks as described in
// measurement_file.h; numbers in the strict syntax of ParseNumberToken, so
// "inf" and "nan" are numbers here and left to the caller to refuse.
MeasurementRow ReadMeasurementRow(std::string_view line);

}  // namespace korvanel

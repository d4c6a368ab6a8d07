#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/file_error.h"

// Measurement files as measuring programs write them: ".frd" frequency
// responses and ".zma" impedances, both text of one row per frequency.
//
// Blank lines and comment lines (starting, after spaces or tabs, with "*",
// "#", ";" or "//") are skipped anywhere; so is any line before the first
// data row that is not a row of numbers, such as a column header. A data row
// holds frequency, value and optionally phase, separated by spaces, tabs,
// commas or semicolons (spaces and tabs around a separator belong to it); a
// row with a semicolon or a tab reads "," as the decimal mark instead, as
// European exports write "20,5;7,12;-3,4". Numbers after the third must be
// numbers but are not used. Lines end in LF, CR LF or CR; a UTF-8 byte-order
// mark at the start is skipped.
namespace korvanel {

// Designers' files are well below this; the limits keep a stray file from
// taking the program's memory and time.
inline constexpr std::size_t kMaxMeasurementFileSize = 16 * 1024 * 1024;
inline constexpr std::size_t kMaxMeasurementRows = 200000;

enum class MeasurementKind { Impedance, Response };  // .zma: ohms; anything else: dB

struct Measurement {
    MeasurementKind kind = MeasurementKind::Response;
    std::string name;           // the file's base name, e.g. "woofer.zma"
    std::vector<double> freq;   // Hz, strictly increasing, > 0
    std::vector<double> value;  // ohms or dB
    std::vector<double> phase;  // degrees; empty when the file has no phase column
};

// Kind from the path's extension (".zma" in any case: impedance).
MeasurementKind MeasurementKindOf(std::string_view path);

// Parses the text of a file. The first data row decides whether the file has
// a phase column; every later row must agree. Refused, with an "Invalid input"
// `error` naming `path`, the 1-based line and the reason, and `out` left as it
// was: a row after the first data row that is not numbers, a row of fewer than
// 2 numbers, frequencies not above 0 or not strictly increasing, a number that
// is not finite ("inf" and "nan" included), a negative impedance, more than
// kMaxMeasurementRows rows, and fewer than 2 rows (at the last line).
bool ParseMeasurement(std::string_view text, const std::string& path, Measurement& out, FileError& error);

// Reads the file (regular files only, at most kMaxMeasurementFileSize bytes)
// and parses it. All or nothing: on failure `out` is unchanged.
bool ReadMeasurementFile(const std::string& path, Measurement& out, FileError& error);

}  // namespace korvanel

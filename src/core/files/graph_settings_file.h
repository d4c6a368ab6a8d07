#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/files/file_error.h"
#include "core/files/safe_save.h"

// "LogGraph.settings": the positions of the graph window's five scale
// controls (amplitude per division, amplitude offset, number of divisions,
// phase per division, phase offset), one integer per line.
namespace korvanel {

inline constexpr const char* kGraphSettingsFileName = "LogGraph.settings";
inline constexpr std::size_t kGraphSettingCount = 5;
using GraphPositions = std::array<std::int16_t, kGraphSettingCount>;

// The settings file in `folder`; the bare name, relative to the current
// working directory, when `folder` is empty.
std::string GraphSettingsPath(const std::string& folder = "");

// One token as an integer: optional sign, then decimal digits, or "$", "x",
// "0x" and hex digits, "&" and octal digits, "%" and binary digits. The value
// must lie in the signed 32-bit range.
bool ParseSettingsInteger(std::string_view token, std::int32_t& out);

// Reads file text into `positions`, line by line: each line's integer gives
// its position as the low 16 bits taken as signed; text after the integer and
// lines after the fifth are ignored; a text that ends before a token gives 0.
// A bad token stops the reading with false and `error_line` its 1-based line;
// the positions of the lines before it stay set, the others untouched.
bool ParseGraphSettings(std::string_view text, GraphPositions& positions, int& error_line);

// The file's text: each position in plain decimal and a line feed.
std::string FormatGraphSettings(const GraphPositions& positions);

// Reads the file. A file that cannot be opened leaves every position as it
// was; a bad token leaves the lines before it set (see ParseGraphSettings).
bool LoadGraphSettings(const std::string& path, GraphPositions& positions, FileError& err);

// Saves by temporary file and rename (see SaveFileSafely).
bool SaveGraphSettings(const std::string& path, const GraphPositions& positions, FileError& err);
bool SaveGraphSettings(const std::string& path, const GraphPositions& positions, SaveCalls& calls, FileError& err);

}  // namespace korvanel

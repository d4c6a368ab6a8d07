#pragma once
#include <string>

namespace korvanel {

inline constexpr const char* kDriverFileExtension = ".json";

// A file name for a driver name that is safe on every file system and tells
// names apart: letters, digits, '-', '_' kept, every other byte as %XX, with
// ".json" appended; names are shown as typed, from the file's contents. An
// encoding longer than 180 characters is cut and ends in '~' and a hash of
// the whole name, so the file name stays within every file system's limit.
std::string DriverFileName(const std::string& name);

}  // namespace korvanel

#pragma once
#include <cstddef>
#include <string>

#include "core/files/file_error.h"

namespace korvanel {

// Our files are a few hundred bytes; anything larger is not one of them.
inline constexpr std::size_t kMaxReadSize = 1024 * 1024;

// Reads the whole of a regular file into `contents`. Anything else (a
// folder, a FIFO, a device, a socket) is refused with "Access denied" before
// a byte is read, so that opening can neither hang nor run forever; a file
// larger than `max_size` is refused with "Invalid input". On failure
// `contents` is left as it was.
bool ReadRegularFile(const std::string& path, std::string& contents, FileError& err,
                     std::size_t max_size = kMaxReadSize);

}  // namespace korvanel

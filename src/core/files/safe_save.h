#pragma once
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "core/files/file_error.h"

// Replacing a file so that a failure can never cost the user the old one:
// the new contents go to a temporary file beside the target, reach the disk,
// and only then take the target's place in one rename.
namespace korvanel {

// The system calls of a save that can fail for reasons outside the program
// (a full disk, an I/O error). Tests derive from it to make one fail.
class SaveCalls {
public:
    virtual ~SaveCalls() = default;
    virtual ssize_t Write(int fd, const void* data, std::size_t size);
    virtual int Sync(int fd);
    virtual int Rename(const char* from, const char* to);
    // A rename that fails with EEXIST instead of replacing (renameat2 with
    // RENAME_NOREPLACE); EINVAL or ENOSYS where the file system or kernel
    // cannot do it.
    virtual int RenameNoReplace(const char* from, const char* to);
    virtual int Link(const char* from, const char* to);
};

// Writes `contents` as the file `path`. On failure the earlier file is left
// exactly as it was, no temporary file remains, and `err` says why. A target
// that exists as anything but a regular file (a folder, a device, a FIFO) is
// refused with "Access denied", as is an existing file we may not write; a
// symbolic link is followed, and the file it points to is replaced.
bool SaveFileSafely(const std::string& path, std::string_view contents, SaveCalls& calls, FileError& err);
bool SaveFileSafely(const std::string& path, std::string_view contents, FileError& err);

// Writes `contents` as the new file `path`, whole, only if nothing of that
// name exists: the check and the creation are one step, so of several
// programs creating the same name at once exactly one succeeds. Anything
// already there (a file, a folder, a symbolic link, even a dangling one) is
// left alone and refused with `err.error_number` EEXIST. On failure no
// temporary file remains.
bool CreateFileSafely(const std::string& path, std::string_view contents, SaveCalls& calls, FileError& err);
bool CreateFileSafely(const std::string& path, std::string_view contents, FileError& err);

}  // namespace korvanel

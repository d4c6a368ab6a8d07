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

// Whether `path` could be saved now, without writing anything: the checks
// SaveFileSafely makes before it writes (the target is a regular file we may
// write, or absent), and its folder exists and takes new files. For a run
// that writes several files, so that a target that cannot be written is
// found before any other is touched.
bool CheckSaveTarget(const std::string& path, FileError& err);

// SaveFileSafely in two steps, for a set of files that must change together:
// Stage writes the new contents to a temporary file beside the target and
// makes them durable; Commit renames it into place. A staged save that is
// never committed (Discard, or the object's end) removes its temporary file,
// and the target never changed.
class StagedSave {
public:
    StagedSave() = default;
    ~StagedSave() { Discard(); }
    StagedSave(StagedSave&& other) noexcept;
    StagedSave& operator=(StagedSave&& other) noexcept;
    StagedSave(const StagedSave&) = delete;
    StagedSave& operator=(const StagedSave&) = delete;

    // False with `err` as SaveFileSafely would fail; nothing is left behind.
    // `calls` must outlive the commit.
    bool Stage(const std::string& path, std::string_view contents, SaveCalls& calls, FileError& err);
    // Takes the target's place. False with `err` (the temporary file is
    // removed and the target stays as it was) when the rename fails.
    bool Commit(FileError& err);
    void Discard();

    bool Staged() const { return !temp_path_.empty(); }
    const std::string& Path() const { return path_; }

private:
    std::string path_;       // as the caller named it, for messages
    std::string target_;     // with symbolic links followed
    std::string temp_path_;  // empty: nothing staged
    SaveCalls* calls_ = nullptr;
};

// Writes `contents` as the new file `path`, whole, only if nothing of that
// name exists: the check and the creation are one step, so of several
// programs creating the same name at once exactly one succeeds. Anything
// already there (a file, a folder, a symbolic link, even a dangling one) is
// left alone and refused with `err.error_number` EEXIST. On failure no
// temporary file remains.
bool CreateFileSafely(const std::string& path, std::string_view contents, SaveCalls& calls, FileError& err);
bool CreateFileSafely(const std::string& path, std::string_view contents, FileError& err);

}  // namespace korvanel

#include "core/files/safe_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <utility>

#ifndef RENAME_NOREPLACE
#include <linux/fs.h>
#endif

#include "core/files/base_name.h"
#include "core/files/descriptor.h"

namespace korvanel {

ssize_t SaveCalls::Write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }
int SaveCalls::Sync(int fd) { return ::fsync(fd); }
int SaveCalls::Rename(const char* from, const char* to) { return ::rename(from, to); }
int SaveCalls::RenameNoReplace(const char* from, const char* to) {
#ifdef SYS_renameat2
    // Through syscall(): older C libraries have no wrapper for it.
    return static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE));
#else
    (void)from;
    (void)to;
    errno = ENOSYS;
    return -1;
#endif
}
int SaveCalls::Link(const char* from, const char* to) { return ::link(from, to); }

namespace {

constexpr int kMaxLinkHops = 40;
constexpr std::size_t kMaxBaseInTempName = 200;  // keeps the temporary name below NAME_MAX

std::string DirName(const std::string& path) {
    const std::size_t cut = path.rfind('/');
    if (cut == std::string::npos) return ".";
    if (cut == 0) return "/";
    return path.substr(0, cut);
}

// Follows a chain of symbolic links to the path the rename must replace, so
// that the link itself survives and the file it names gets the new contents.
// A path that cannot be examined is returned as it is; the open that
// follows reports why.
bool ResolveLinks(std::string& path, int& error_number) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        std::string target(st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 256, '\0');
        for (;;) {
            const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
            if (n < 0) {
                error_number = errno;
                return false;
            }
            if (static_cast<std::size_t>(n) < target.size()) {
                target.resize(static_cast<std::size_t>(n));
                break;
            }
            target.resize(target.size() * 2);  // the link changed since lstat
        }
        if (target.empty()) {
            error_number = ENOENT;
            return false;
        }
        path = target[0] == '/' ? target : DirName(path) + "/" + target;
    }
    error_number = ELOOP;
    return false;
}

// Creates a new file beside the target under a name no one else uses.
int CreateTemporary(const std::string& dir, const std::string& base, std::string& tmp_path, int& error_number) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        tmp_path = dir + "/." + base.substr(0, kMaxBaseInTempName) + ".tmp-" + std::to_string(::getpid()) + "-" +
                   std::to_string(now.tv_nsec) + "-" + std::to_string(attempt);
        const int fd = ::open(tmp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0) return fd;
        if (errno != EEXIST) {
            error_number = errno;
            return -1;
        }
    }
    error_number = EEXIST;
    return -1;
}

// Makes the rename itself durable. The new contents are already safe, so a
// failure here is not worth reporting.
void SyncFolder(const std::string& dir) {
    Descriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) {
        [[maybe_unused]] const int ignored = ::fsync(fd.get());
    }
}

// The new contents in a temporary file beside the target, on the disk and
// closed: what a rename then puts in the target's place. `keep` is the file
// being replaced, whose owner and permissions the new one takes. On failure
// the temporary file is gone and `error_number` says why.
bool WriteTemporary(const std::string& dir, const std::string& base, std::string_view contents,
                    const struct stat* keep, SaveCalls& calls, std::string& tmp_path, int& error_number) {
    Descriptor file(CreateTemporary(dir, base, tmp_path, error_number));
    if (file.get() < 0) return false;
    auto fail = [&](int e) {
        file.Close();
        ::unlink(tmp_path.c_str());
        error_number = e;
        return false;
    };
    if (keep != nullptr) {
        // The replacement keeps the old file's owner where we may give it,
        // and its permissions (set last: a change of owner can clear bits).
        [[maybe_unused]] const int ignored = ::fchown(file.get(), keep->st_uid, keep->st_gid);
        if (::fchmod(file.get(), keep->st_mode & 07777) != 0) return fail(errno);
    }
    std::size_t done = 0;
    while (done < contents.size()) {
        const ssize_t n = calls.Write(file.get(), contents.data() + done, contents.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        if (n == 0) return fail(ENOSPC);  // a write that takes nothing: no room left
        done += static_cast<std::size_t>(n);
    }
    if (calls.Sync(file.get()) != 0) return fail(errno);
    if (file.Close() != 0) return fail(errno);
    return true;
}

// Puts the temporary file in place only where nothing of the target's name
// exists, in one step. Where the file system has no renameat2, a hard link
// does the same (it, too, fails on any existing name), and the temporary
// name is removed after it. 0, or the errno; the temporary file is gone
// either way.
int PlaceIfAbsent(const std::string& tmp_path, const std::string& target, SaveCalls& calls) {
    if (calls.RenameNoReplace(tmp_path.c_str(), target.c_str()) == 0) return 0;
    int e = errno;
    if (e == EINVAL || e == ENOSYS) e = calls.Link(tmp_path.c_str(), target.c_str()) == 0 ? 0 : errno;
    ::unlink(tmp_path.c_str());
    return e;
}

// What a save must know of its target before it writes: the path with links
// followed, and the file it replaces, if any. False with `err` when the
// target cannot be saved.
struct SaveTarget {
    std::string path;
    bool exists = false;
    struct stat st {};
};

bool ExamineTarget(const std::string& path, SaveTarget& out, FileError& err) {
    SaveTarget t;
    t.path = path;
    int error_number = 0;
    if (!ResolveLinks(t.path, error_number)) {
        err = SystemError(error_number, path);
        return false;
    }
    if (BaseName(t.path).empty()) {
        err = SystemError(t.path.empty() ? ENOENT : EISDIR, path);
        return false;
    }
    if (::lstat(t.path.c_str(), &t.st) == 0) {
        // Renaming over a folder, device or FIFO would destroy it.
        if (!S_ISREG(t.st.st_mode)) {
            err = SystemError(EACCES, path);
            return false;
        }
        // The rename would replace even a file we may not write; refuse as
        // writing into it would be refused.
        if (::faccessat(AT_FDCWD, t.path.c_str(), W_OK, AT_EACCESS) != 0) {
            err = SystemError(errno, path);
            return false;
        }
        t.exists = true;
    } else if (errno != ENOENT) {
        err = SystemError(errno, path);
        return false;
    }
    out = t;
    return true;
}

}  // namespace

bool CheckSaveTarget(const std::string& path, FileError& err) {
    SaveTarget target;
    if (!ExamineTarget(path, target, err)) return false;
    const std::string dir = DirName(target.path);
    struct stat st {};
    // The errors the save itself would give: a missing folder is "File not
    // found", a file where the folder should be "Path not found".
    if (::stat(dir.c_str(), &st) != 0) {
        err = SystemError(errno, path);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        err = SystemError(ENOTDIR, path);
        return false;
    }
    if (::faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        err = SystemError(errno, path);
        return false;
    }
    return true;
}

StagedSave::StagedSave(StagedSave&& other) noexcept { *this = std::move(other); }

StagedSave& StagedSave::operator=(StagedSave&& other) noexcept {
    if (this != &other) {
        Discard();
        path_ = std::move(other.path_);
        target_ = std::move(other.target_);
        temp_path_ = std::move(other.temp_path_);
        calls_ = other.calls_;
        other.temp_path_.clear();
    }
    return *this;
}

bool StagedSave::Stage(const std::string& path, std::string_view contents, SaveCalls& calls, FileError& err) {
    Discard();
    SaveTarget target;
    if (!ExamineTarget(path, target, err)) return false;
    const std::string dir = DirName(target.path);
    std::string tmp_path;
    int error_number = 0;
    if (!WriteTemporary(dir, BaseName(target.path), contents, target.exists ? &target.st : nullptr, calls, tmp_path,
                        error_number)) {
        err = SystemError(error_number, path);
        return false;
    }
    path_ = path;
    target_ = target.path;
    temp_path_ = tmp_path;
    calls_ = &calls;
    return true;
}

bool StagedSave::Commit(FileError& err) {
    if (!Staged()) {
        err = SystemError(ENOENT, path_);
        return false;
    }
    if (calls_->Rename(temp_path_.c_str(), target_.c_str()) != 0) {
        const int e = errno;
        Discard();
        err = SystemError(e, path_);
        return false;
    }
    temp_path_.clear();
    SyncFolder(DirName(target_));
    return true;
}

void StagedSave::Discard() {
    if (temp_path_.empty()) return;
    ::unlink(temp_path_.c_str());
    temp_path_.clear();
}

bool SaveFileSafely(const std::string& path, std::string_view contents, SaveCalls& calls, FileError& err) {
    StagedSave save;
    return save.Stage(path, contents, calls, err) && save.Commit(err);
}

bool CreateFileSafely(const std::string& path, std::string_view contents, SaveCalls& calls, FileError& err) {
    const std::string base = BaseName(path);
    if (base.empty()) {
        err = SystemError(path.empty() ? ENOENT : EISDIR, path);
        return false;
    }
    // Only a quick answer for the usual case: the placing below decides.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        err = SystemError(EEXIST, path);
        return false;
    }
    const std::string dir = DirName(path);
    std::string tmp_path;
    int error_number = 0;
    if (!WriteTemporary(dir, base, contents, nullptr, calls, tmp_path, error_number)) {
        err = SystemError(error_number, path);
        return false;
    }
    if (const int e = PlaceIfAbsent(tmp_path, path, calls); e != 0) {
        err = SystemError(e, path);
        return false;
    }
    SyncFolder(dir);
    return true;
}

bool CreateFileSafely(const std::string& path, std::string_view contents, FileError& err) {
    SaveCalls calls;
    return CreateFileSafely(path, contents, calls, err);
}

bool SaveFileSafely(const std::string& path, std::string_view contents, FileError& err) {
    SaveCalls calls;
    return SaveFileSafely(path, contents, calls, err);
}

}  // namespace korvanel

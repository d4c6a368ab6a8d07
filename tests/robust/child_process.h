#pragma once
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

// Child processes for the hostile-input tests: a program run with arguments
// that a shell could not pass (bytes that are not UTF-8), with a file size
// limit, or as an ordinary user when the tests run as root; and a function
// run as such a user. Every child has a deadline: one that hangs is killed
// and reported, so a hang fails a test instead of blocking the run.
namespace korvanel::testing {

// Generous: the guard is there to catch a hang, not to measure speed.
inline constexpr int kChildDeadlineSeconds = 60;

struct ChildOptions {
    bool unprivileged = false;      // run as "nobody" when we are root
    long file_size_limit = -1;      // RLIMIT_FSIZE in bytes; -1 for none
};

struct ChildResult {
    bool started = false;   // false when the child could not be set up
    bool hung = false;      // killed at the deadline
    int exit_status = -1;   // -1 unless it exited normally
    int signal = 0;         // the signal that ended it, if one did
    std::string out, err;
};

// The uid and gid that tests running as root switch to.
inline constexpr uid_t kNobodyUid = 65534;
inline constexpr gid_t kNobodyGid = 65534;

// True when permission bits bind us: we are not root, or being root we can
// become "nobody" in a child. When false, `why` says why not.
bool CanRunUnprivileged(std::string& why);

// Copies `program` into `dir`, both made readable and executable by all, so
// that a child switched to "nobody" can start it: a build under a folder only
// root may enter (a clone in /root, mode 0700) cannot be reached after the
// switch. Returns the copy's path, or "" with `why` set when the copy cannot
// be made or does not start as "nobody" (`program --help` must succeed).
// Under LeakSanitizer its suppressions file is copied there too, and
// LSAN_OPTIONS of this process (and so of its children) names the copy.
std::string CopyForAnyUser(const std::string& program, const std::string& dir, std::string& why);

// Runs `argv[0]` with the arguments, collecting its output. When the program
// cannot be started, `started` is false and `err` gives the reason.
ChildResult RunProgram(const std::vector<std::string>& argv, const ChildOptions& options = {});

// Runs `body` in a forked child under `options`; its return value comes back
// as `out` (empty meaning success by convention of the callers).
ChildResult RunInChild(const std::function<std::string()>& body, const ChildOptions& options = {});

}  // namespace korvanel::testing

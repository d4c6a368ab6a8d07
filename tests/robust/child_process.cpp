/*
 * Runs a program or a function in a forked child and reports its output, exit status or signal,
 * and whether it hung. RunProgram and RunInChild give Spawn a closure that calls PrepareChild and
 * then does the work; Spawn forks, and Collect gathers the output and reaps the child in the
 * parent. CanRunUnprivileged and CopyForAnyUser use these two to find out, before the real tests,
 * whether a child can work as "nobody".
 */
#include "child_process.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace korvanel::testing {

namespace {

// Sets up the child's side; false (with errno set) when it cannot.
bool PrepareChild(const ChildOptions& o) {
    // A negative limit means none, while 0 is a real limit. Ignoring the signal survives execv, so
    // a started program inherits it too.
    if (o.file_size_limit >= 0) {
        // Past the limit a write fails with EFBIG, as on a full disk, instead
        // of the signal ending the process.
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit lim{static_cast<rlim_t>(o.file_size_limit), static_cast<rlim_t>(o.file_size_limit)};
        if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) return false;
    }
    // Without root there is nothing to give up, so the option then changes nothing. The user id
    // goes last: once it is dropped, the process may no longer change its groups.
    if (o.unprivileged && ::geteuid() == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobodyGid) != 0 || ::setuid(kNobodyUid) != 0) return false;
    }
    return true;
}

// The monotonic clock keeps a change of the system time from moving the deadline.
double Now() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Reads both pipes to their end and reaps the child, killing it at the
// deadline.
void Collect(pid_t pid, int out_fd, int err_fd, ChildResult& r) {
    const double deadline = Now() + kChildDeadlineSeconds;
    int fds[2] = {out_fd, err_fd};
    std::string* sinks[2] = {&r.out, &r.err};
    // Both pipes are polled together: reading one to its end first could block for ever on a child
    // stuck writing to the other, full one. The end comes when the last writer closes, so a
    // grandchild that keeps a pipe open also runs into the deadline.
    while (fds[0] >= 0 || fds[1] >= 0) {
        // A finished pipe has fd -1, which poll skips, leaving its revents at 0.
        pollfd p[2] = {{fds[0], POLLIN, 0}, {fds[1], POLLIN, 0}};
        // Worked out anew each round, so output or interruptions do not extend the time. Less than
        // a millisecond left truncates to 0 and counts as hung.
        const int left_ms = static_cast<int>((deadline - Now()) * 1000);
        if (left_ms <= 0) {
            r.hung = true;
            break;
        }
        if (::poll(p, 2, left_ms) < 0 && errno != EINTR) break;
        for (int i = 0; i < 2; ++i) {
            // Any event leads to a read, not just POLLIN: a hang-up without data shows as a read
            // of 0 bytes, which closes the pipe below.
            if (fds[i] < 0 || p[i].revents == 0) continue;
            char buf[65536];
            const ssize_t n = ::read(fds[i], buf, sizeof buf);
            if (n > 0) {
                sinks[i]->append(buf, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                ::close(fds[i]);
                fds[i] = -1;
            }
        }
    }
    for (int fd : fds) {
        if (fd >= 0) ::close(fd);
    }
    int status = 0;
    if (r.hung) {
        ::kill(pid, SIGKILL);
    } else {
        // The pipes closed; a child that still does not end is hung too.
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (Now() > deadline) {
                r.hung = true;
                ::kill(pid, SIGKILL);
                break;
            }
            ::usleep(10000);
        }
        // The child was reaped in the loop above, so this path must return before the second
        // waitpid.
        if (!r.hung) {
            if (WIFEXITED(status)) r.exit_status = WEXITSTATUS(status);
            if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
            return;
        }
    }
    ::waitpid(pid, &status, 0);
    // Just the killed child gets here; the blocking wait above reaps it, and the signal is set
    // without decoding status.
    r.signal = SIGKILL;
}

// Forks with stdout and stderr on pipes; `child` runs in the child and never
// returns.
ChildResult Spawn(const std::function<void()>& child) {
    ChildResult r;
    int out[2], err[2];
    // The close-on-exec flag shuts the original pipe ends in a started program; the copies made by
    // dup2 do not carry it and stay open as stdout and stderr.
    if (::pipe2(out, O_CLOEXEC) != 0) return r;
    if (::pipe2(err, O_CLOEXEC) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return r;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        // The closures leave through _exit, which skips exit handlers and stdio buffers copied
        // from the parent by the fork.
        child();
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    if (pid < 0) {
        ::close(out[0]);
        ::close(err[0]);
        return r;
    }
    r.started = true;
    // The parent's write ends are closed by now; with one still open, the reads would never see
    // the end of the output.
    Collect(pid, out[0], err[0], r);
    return r;
}

// Stands for failed set-up or a failed exec, and the callers then clear started. Programs and
// bodies run here must not use this status themselves.
constexpr int kSetupFailed = 126;

}  // namespace

bool CanRunUnprivileged(std::string& why) {
    if (::geteuid() != 0) return true;
    ChildOptions o;
    o.unprivileged = true;
    // An empty result with exit status 0 means the switch worked; a failed set-up ends with
    // kSetupFailed instead.
    const ChildResult r = RunInChild([] { return std::string(::geteuid() == kNobodyUid ? "" : "still root"); }, o);
    if (r.exit_status == 0 && r.out.empty()) return true;
    why = "running as root and cannot switch to uid " + std::to_string(kNobodyUid) + " in a child";
    return false;
}

// Returns the path of the copy, or an empty string with the reason in why.
std::string CopyForAnyUser(const std::string& program, const std::string& dir, std::string& why) {
    namespace fs = std::filesystem;
    const fs::path copy = fs::path(dir) / fs::path(program).filename();
    std::error_code ec;
    fs::copy_file(program, copy, fs::copy_options::overwrite_existing, ec);
    // The folder needs read and search rights for others too, or the copy inside could not be
    // reached. Each step runs only while ec is clear, so the first error is the one reported.
    if (!ec) fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec, ec);
    if (!ec) fs::permissions(copy, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec, ec);
    if (ec) {
        why = "cannot copy " + program + " to " + dir + ": " + ec.message();
        return "";
    }
    // Under LeakSanitizer the program reads its suppressions file at exit;
    // one "nobody" cannot read fails the run. The copy's folder gets one too.
    if (const char* lsan = std::getenv("LSAN_OPTIONS")) {
        std::string options = lsan;
        const std::string key = "suppressions=";
        const std::size_t at = options.find(key);
        if (at != std::string::npos) {
            // With "suppressions=/a/l.txt:x=1", from is 13 and to is 21, which cuts out
            // "/a/l.txt"; without a colon the path runs to the end.
            const std::size_t from = at + key.size();
            const std::size_t to = options.find(':', from);
            const fs::path supp = options.substr(from, to == std::string::npos ? std::string::npos : to - from);
            const fs::path supp_copy = fs::path(dir) / supp.filename();
            fs::copy_file(supp, supp_copy, fs::copy_options::overwrite_existing, ec);
            if (!ec) fs::permissions(supp_copy, fs::perms::owner_read | fs::perms::owner_write |
                                                    fs::perms::group_read | fs::perms::others_read, ec);
            if (ec) {
                why = "cannot copy the LeakSanitizer suppressions " + supp.string() + ": " + ec.message();
                return "";
            }
            // Just the path is swapped and the other options stay. The variable is then set in
            // this process, so children started later inherit it.
            options.replace(from, supp.string().size(), supp_copy.string());
            ::setenv("LSAN_OPTIONS", options.c_str(), 1);
        }
    }
    // The copy must also start as "nobody" (a temporary folder mounted
    // noexec would stop it); the exec error says why not.
    ChildOptions o;
    o.unprivileged = true;
    const ChildResult r = RunProgram({copy.string(), "--help"}, o);
    // The program must accept --help and exit with 0 for the copy to count as usable.
    if (!r.started || r.exit_status != 0) {
        why = r.err.empty() ? "the copy " + copy.string() + " does not start as nobody" : r.err;
        while (!why.empty() && why.back() == '\n') why.pop_back();
        return "";
    }
    return copy.string();
}

// argv must not be empty, and argv[0] must be a path, since execv does not search PATH. Failures
// before the program starts are written to the stderr pipe and so arrive in err.
ChildResult RunProgram(const std::vector<std::string>& argv, const ChildOptions& options) {
    ChildResult r = Spawn([&] {
        if (!PrepareChild(options)) {
            const std::string msg = std::string("child set-up failed: ") + std::strerror(errno) + "\n";
            [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, msg.data(), msg.size());
            ::_exit(kSetupFailed);
        }
        std::vector<char*> args;
        // The pointers refer to the caller's strings, which the forked child has its own copy of;
        // execv needs the closing null pointer.
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        const std::string msg = "cannot start " + argv[0] + ": " + std::strerror(errno) + "\n";
        [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, msg.data(), msg.size());
        ::_exit(kSetupFailed);
    });
    if (r.exit_status == kSetupFailed) r.started = false;
    return r;
}

// The body works on the child's copy of memory, so its changes are lost to the caller and its
// result comes back as text in out. Stdio output it leaves unflushed is dropped by _exit.
ChildResult RunInChild(const std::function<std::string()>& body, const ChildOptions& options) {
    ChildResult r = Spawn([&] {
        if (!PrepareChild(options)) ::_exit(kSetupFailed);
        const std::string result = body();
        [[maybe_unused]] const ssize_t n = ::write(STDOUT_FILENO, result.data(), result.size());
        ::_exit(0);
    });
    if (r.exit_status == kSetupFailed) r.started = false;
    return r;
}

}  // namespace korvanel::testing

// korvanel-cli against hostile files and texts, run as a user runs it: each
// bad input ends the program at once with one clear line and status 1,
// creates no output, and leaves every earlier file as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "core/text/display_text.h"
#include "hostile_sources.h"

namespace korvanel {
namespace {

namespace fs = std::filesystem;
using testing::ChildOptions;
using testing::ChildResult;
using testing::HostileSource;
using testing::Listing;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

ChildResult Cli(std::vector<std::string> args, const ChildOptions& options = {},
               const std::string& program = KORVANEL_CLI) {
    args.insert(args.begin(), program);
    return testing::RunProgram(args, options);
}

// korvanel-cli for the cases that run as "nobody" when the tests run as root:
// a copy where that user can start it, or "" with the reason in `why_not`.
class CliForNobody {
public:
    CliForNobody() {
        if (!testing::CanRunUnprivileged(why_not_)) return;
        path_ = ::geteuid() == 0 ? testing::CopyForAnyUser(KORVANEL_CLI, dir_.path().string(), why_not_)
                                 : std::string(KORVANEL_CLI);
    }
    bool usable() const { return !path_.empty(); }
    const std::string& why_not() const { return why_not_; }
    ChildResult Run(const std::vector<std::string>& args, const ChildOptions& options) const {
        return Cli(args, options, path_);
    }

private:
    TempDir dir_;
    std::string path_;
    std::string why_not_;
};

std::vector<std::string> Lines(const std::string& s) {
    std::vector<std::string> lines;
    std::stringstream ss(s);
    for (std::string l; std::getline(ss, l);) lines.push_back(l);
    return lines;
}

// A message of one line as the program shows text: valid UTF-8, no control
// byte but its line end.
bool IsShownLine(const std::string& err) {
    return !err.empty() && err.back() == '\n' && DisplayText(err.substr(0, err.size() - 1)) + "\n" == err;
}

std::string Expected(const std::string& message, const std::string& path, int line = 0) {
    std::string text = "korvanel-cli: " + message + " (" + DisplayText(path);
    if (line > 0) text += ", line " + std::to_string(line);
    return text + ")\n";
}

TEST(HostileCliTest, ParameterFilesThatCannotBeRead) {
    TempDir dir;
    const auto sources = testing::MakeHostileSources(dir);
    fs::create_directory(dir / "out");
    ::chmod((dir / "out").c_str(), 0777);  // so a wrong write would succeed even as nobody
    const CliForNobody as_nobody;
    for (const HostileSource& s : sources) {
        ChildOptions options;
        if (s.needs_permission_bits) {
            if (!as_nobody.usable()) {
                std::cout << "[ SKIPPED  ] " << s.what << ": " << as_nobody.why_not() << '\n';
                continue;
            }
            options.unprivileged = true;
        }
        const std::vector<std::string> args{"--param", s.path, "--write-param", dir / "out/new.param", "--csv",
                                            dir / "out/new.csv", "--derived"};
        const ChildResult r = options.unprivileged ? as_nobody.Run(args, options) : Cli(args, options);
        ASSERT_TRUE(r.started) << s.what << ": " << r.err;
        EXPECT_FALSE(r.hung) << s.what;
        EXPECT_EQ(r.exit_status, 1) << s.what;
        EXPECT_EQ(r.err, Expected(s.message, s.path, s.line)) << s.what;
        EXPECT_EQ(r.out, "") << s.what;
        EXPECT_TRUE(Listing(dir / "out").empty()) << s.what;
    }
    testing::ReleaseHostileSources(dir);
}

// Every kind of output file against targets it may not replace.
TEST(HostileCliTest, OutputTargetsThatCannotBeWritten) {
    TempDir dir;
    ::chmod(dir.path().c_str(), 0777);
    const std::string old_file = testing::DefaultParameterFileText();
    fs::create_directory(dir / "ro");
    WriteBytes(dir / "ro/old.param", old_file);
    ::chmod((dir / "ro").c_str(), 0555);
    WriteBytes(dir / "readonly.param", old_file);
    ::chmod((dir / "readonly.param").c_str(), 0444);
    WriteBytes(dir / "design.param", old_file);
    ::chmod((dir / "design.param").c_str(), 0666);
    ::mkfifo((dir / "fifo.param").c_str(), 0666);
    fs::create_directory(dir / "folder.param");

    const struct {
        const char* what;
        std::string path;
        std::string message;
        ChildOptions options;
    } cases[] = {
        {"a new file in a folder without write permission", dir / "ro/new.param", "Access denied", {true}},
        {"a file in a folder without write permission", dir / "ro/old.param", "Access denied", {true}},
        {"a read-only file", dir / "readonly.param", "Access denied", {true}},
        // Room for half the file: the write itself fails midway.
        {"a file size limit reached mid-write", dir / "design.param", "File too large", {false, 300}},
        {"a FIFO without a reader", dir / "fifo.param", "Access denied", {}},
        {"a folder", dir / "folder.param", "Access denied", {}},
        {"the full device /dev/full", "/dev/full", "Access denied", {}},
        {"a missing folder", dir / "no/such/x.param", "File not found", {}},
    };
    const auto names = Listing(dir.path());
    const CliForNobody as_nobody;
    for (const auto& c : cases) {
        if (c.options.unprivileged && !as_nobody.usable()) {
            std::cout << "[ SKIPPED  ] " << c.what << ": " << as_nobody.why_not() << '\n';
            continue;
        }
        for (const char* output : {"--write-param", "--csv", "--png", "--svg"}) {
            const std::vector<std::string> args{"--set", "Vbx=50", "--show", "all", output, c.path};
            const ChildResult r = c.options.unprivileged ? as_nobody.Run(args, c.options) : Cli(args, c.options);
            ASSERT_TRUE(r.started) << c.what << ": " << r.err;
            EXPECT_FALSE(r.hung) << c.what << " " << output;
            EXPECT_EQ(r.exit_status, 1) << c.what << " " << output;
            EXPECT_EQ(r.err, Expected(c.message, c.path)) << c.what << " " << output;
        }
    }
    for (const std::string& kept : {dir / "ro/old.param", dir / "readonly.param", dir / "design.param"}) {
        EXPECT_EQ(ReadBytes(kept), old_file) << kept;
    }
    EXPECT_EQ(Listing(dir / "ro"), std::vector<std::string>{"old.param"});
    EXPECT_EQ(Listing(dir.path()), names);
    EXPECT_TRUE(fs::is_fifo(dir / "fifo.param"));
    ::chmod((dir / "ro").c_str(), 0755);
}

// A file name that is not UTF-8 works like any other, and messages about it
// stay readable.
TEST(HostileCliTest, NonUtf8FileName) {
    TempDir dir;
    const std::string path = dir / testing::kLatin1Name;
    ChildResult r = Cli({"--set", "Vbx=33.3", "--write-param", path, "--derived"});
    ASSERT_EQ(r.exit_status, 0) << r.err;
    const std::string derived = r.out;
    r = Cli({"--param", path, "--derived"});
    ASSERT_EQ(r.exit_status, 0) << r.err;
    EXPECT_EQ(r.out, derived);
    r = Cli({"--param", path + "x"});
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.err, Expected("File not found", path + "x"));
    EXPECT_TRUE(IsShownLine(r.err)) << r.err;
}

// Limits, in a file or typed, that are bytes of any kind: one readable line,
// the status of the fault, and nothing written.
TEST(HostileCliTest, LimitsThatCannotBeTaken) {
    TempDir dir;
    fs::create_directory(dir / "out");
    const std::string file = dir / "limits.param";
    WriteBytes(file, testing::DefaultParameterFileText() + "[limits]\nXmax=5\n\xFF\xFE caf\xE9\x01=5\n");
    const std::string out_param = dir / "out/new.param", out_csv = dir / "out/new.csv";
    const std::vector<std::vector<std::string>> runs = {
        {"--param", file},
        {"--reference", file},
        {"--limit", "Xmax=" + std::string(64 * 1024, '7')},  // a number, but past the largest double
        {"--limit", "\xFF\xFE=1"},
        {"--limit", "Xmax=\xE9"},
        {"--limit", "Xmax=\x01\x02"},
        {"--limit", "=5"},
    };
    for (std::vector<std::string> args : runs) {
        const std::string shown = DisplayText(args[1].substr(0, 20));
        const int status = args[0] == "--limit" ? 2 : 1;
        args.insert(args.begin(), {"--write-param", out_param, "--csv", out_csv});
        const ChildResult r = Cli(args);
        ASSERT_TRUE(r.started) << shown;
        EXPECT_FALSE(r.hung) << shown;
        EXPECT_EQ(r.exit_status, status) << shown;
        EXPECT_EQ(Lines(r.err).size(), 1u) << shown;
        EXPECT_TRUE(IsShownLine(r.err)) << shown << "\n" << r.err;
        EXPECT_EQ(r.out, "") << shown;
        if (status == 1) {
            const std::string head = Expected("Invalid input", file, 27);  // the message before its reason
            EXPECT_EQ(r.err.substr(0, head.size() - 1) + "\n", head) << r.err;
            EXPECT_EQ(r.err.substr(head.size() - 1),
                      ": unknown limit '\xEF\xBF\xBD\xEF\xBF\xBD caf\xEF\xBF\xBD\\x01' (Xmax, Vamp, Iamp, Pe, Vline)\n");
        }
        EXPECT_TRUE(Listing(dir / "out").empty()) << shown;
    }
}

// Whatever is typed, the program computes, prints well-formed fields and a
// full table, and ends normally.
TEST(HostileCliTest, AnyTypedTextComputes) {
    const std::string texts[] = {
        std::string(64 * 1024, '7'),  // 64 kB of digits (the most one argument may hold is 128 kB)
        "\xFF\xFE\x80 caf\xE9",      // bytes that are not UTF-8
        "\x01\x02\x7F\t\r",          // control characters
        "nan", "-Inf", "1e999", "-1e-999", "-0", "4.9e-324", "1.7976931348623157e308",
    };
    for (const std::string& text : texts) {
        std::vector<std::string> args{"--compensator", "--lowup", "--zobel", "--derived", "--csv", "-"};
        for (const char* field : {"Sd", "Bl", "Rms", "Rbx", "Rlu1", "Rco1", "Cgy", "InputLevel"}) {
            args.push_back("--set");
            args.push_back(std::string(field) + "=" + text);
        }
        const ChildResult r = Cli(args);
        const std::string shown = text.substr(0, 20);
        ASSERT_TRUE(r.started) << shown;
        EXPECT_FALSE(r.hung) << shown;
        EXPECT_EQ(r.exit_status, 0) << shown << '\n' << r.err;
        EXPECT_EQ(r.err, "") << shown;
        const auto lines = Lines(r.out);
        ASSERT_EQ(lines.size(), 12u + 1002u) << shown;
        for (std::size_t i = 0; i < 12; ++i) {
            EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), '\t'), 2) << lines[i];
        }
        for (std::size_t i = 12; i < lines.size(); ++i) {
            ASSERT_EQ(std::count(lines[i].begin(), lines[i].end(), ','), 25) << shown << ": " << lines[i];
        }
    }
}

}  // namespace
}  // namespace korvanel

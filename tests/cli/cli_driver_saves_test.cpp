/*
 * Starts korvanel-cli as separate processes and checks what they leave on disk. The first test
 * lets ten runs save one driver name at the same time, then matches the single winner's exit
 * status with the value stored in the library. The second works in a private home folder and
 * compares a snapshot of the whole tree before and after each failing run, then lets one run
 * succeed. The fixture changes the environment of the test process itself, which the started
 * programs inherit, and puts it back afterwards.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/drivers/driver_library.h"
#include "support/run_cli.h"
#include "support/temp_dir.h"

// POSIX leaves this declaration to the program. It has to stand at global scope to name the C
// library's variable, which Start passes on so that the child gets this process's environment.
extern char** environ;

// What a run writes into the driver library: exactly one of several runs
// saving one new name wins, and a run that fails writes nothing at all.
namespace korvanel {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::RunCli;
using testing::TempDir;

// Protects a path from the shell, as RunCli takes its arguments as one text that may hold
// redirections. The path must not contain a single quote itself.
std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// Every path under `root` with its contents, so a comparison shows any file
// or folder made, removed or changed.
std::vector<std::string> Tree(const fs::path& root) {
    std::vector<std::string> entries;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        std::string entry = fs::relative(e.path(), root).string();
        if (e.is_regular_file()) entry += " = " + ReadBytes(e.path().string());
        entries.push_back(entry);
    }
    // Directory iteration has no fixed order, so two snapshots of the same tree could differ
    // without sorting.
    std::sort(entries.begin(), entries.end());
    return entries;
}

// korvanel-cli started without waiting for it, its standard error in a file.
pid_t Start(const std::vector<std::string>& args, const std::string& err_path) {
    std::vector<std::string> argv_text = {KORVANEL_CLI};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers refer to the strings in argv_text, which must not grow or change from here
    // until the process is started.
    for (std::string& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // The err files are used again in each round, and O_TRUNC removes the text of the round
    // before.
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    // posix_spawn returns an error number and may leave pid unspecified on failure, hence the
    // explicit -1. It does not search PATH, so KORVANEL_CLI has to be a path.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

TEST(CliDriverSavesTest, OfManyRunsSavingOneNewNameAtOnceExactlyOneWins) {
    constexpr int kRounds = 20;
    constexpr int kRuns = 10;
    TempDir dir;
    for (int round = 0; round < kRounds; ++round) {
        const std::string lib = dir / ("lib" + std::to_string(round));
        // Creates the library with its default driver first, so the runs compete only for the new
        // name and not for setting up the folder.
        ASSERT_EQ(RunCli("--drivers " + Quoted(lib) + " --list-drivers >/dev/null").status, 0);
        std::vector<pid_t> runs;
        for (int k = 1; k <= kRuns; ++k) {
            // Each run saves its own number as Bl, which later shows whose data was stored. All
            // are started before the first wait, so that they overlap.
            runs.push_back(Start({"--drivers", lib, "--set", "Bl=" + std::to_string(k), "--save-driver", "Once"},
                                 dir / ("err" + std::to_string(k))));
            ASSERT_GT(runs.back(), 0);
        }
        std::optional<int> winner;
        for (int k = 1; k <= kRuns; ++k) {
            int status = 0;
            ASSERT_EQ(::waitpid(runs[static_cast<std::size_t>(k - 1)], &status, 0), runs[static_cast<std::size_t>(k - 1)]);
            // A run killed by a signal has no exit status to judge, so it fails the test here.
            ASSERT_TRUE(WIFEXITED(status));
            const std::string err = ReadBytes(dir / ("err" + std::to_string(k)));
            if (WEXITSTATUS(status) == 0) {
                // The message is evaluated only when the check fails, and then winner holds the
                // earlier run, so it can be read.
                EXPECT_FALSE(winner) << "round " << round << ": runs " << *winner << " and " << k << " both saved";
                winner = k;
                EXPECT_EQ(err, "");
            } else {
                EXPECT_EQ(WEXITSTATUS(status), 2) << "round " << round << ": " << err;
                EXPECT_NE(err.find("a driver named \"Once\" is already in the library"), std::string::npos) << err;
            }
        }
        ASSERT_TRUE(winner) << "round " << round << ": nobody saved";
        DriverLibrary library(lib);
        FileError ferr;
        ASSERT_TRUE(library.Load(ferr));
        ASSERT_NE(library.Find("Once"), nullptr);
        // Catches a losing run that overwrote the winner's file: if run 7 reported success, the
        // stored Bl must be 7.
        EXPECT_EQ(library.Find("Once")->driver.Bl, *winner) << "round " << round;
        // The full listing also shows temporary files left behind by the losers.
        EXPECT_EQ(testing::Listing(lib),
                  (std::vector<std::string>{DriverFileName(DefaultDriver().name), DriverFileName("Once")}));
    }
}

// Runs in a home of their own, the library where the environment says.
class CliLibrarySandboxTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* var : kVars) {
            const char* v = std::getenv(var);
            // nullopt marks a variable that was not set, so TearDown can remove it again instead
            // of setting it to an empty text.
            saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
        }
        fs::create_directory(dir_ / "home");
        fs::create_directory(dir_ / "data");
        ::unsetenv("KORVANEL_DRIVERS");
        ::setenv("HOME", (dir_ / "home").c_str(), 1);
    }
    void TearDown() override {
        for (std::size_t i = 0; i < std::size(kVars); ++i) {
            if (saved_[i]) {
                ::setenv(kVars[i], saved_[i]->c_str(), 1);
            } else {
                ::unsetenv(kVars[i]);
            }
        }
    }
    static constexpr const char* kVars[] = {"KORVANEL_DRIVERS", "HOME", "XDG_DATA_HOME"};
    std::vector<std::optional<std::string>> saved_;
    TempDir dir_;
};

TEST_F(CliLibrarySandboxTest, AFailingRunLeavesNoLibraryBehindAndASucceedingOneStartsIt) {
    const struct {
        std::string args;
        int status;
    } failing[] = {
        {"--driver nosuch", 2},
        {"--drivers " + Quoted(dir_ / "newlib") + " --list-drivers --reference " + Quoted(dir_ / "nosuch.param"), 1},
        {"--list-drivers --measurement " + Quoted(dir_ / "nosuch.frd"), 1},
        {"--list-drivers --set Re=-1 --save-driver New", 2},
        // Fails at the very end, after the listing and every check.
        {"--list-drivers --csv " + Quoted(dir_ / "nodir/x.csv"), 1},
        {"--save-driver New --csv " + Quoted(dir_ / "nodir/x.csv"), 1},
    };
    for (const bool xdg : {false, true}) {
        if (xdg) {
            ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
        // Taken once for each pass, so anything a failing run leaves behind also shows up in the
        // comparisons after it.
        const std::vector<std::string> before = Tree(dir_.path());
        for (const auto& c : failing) {
            const auto r = RunCli(c.args + " >/dev/null");
            EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
            EXPECT_EQ(Tree(dir_.path()), before) << c.args << (xdg ? " (XDG_DATA_HOME)" : "");
        }
    }
    // As before: the first run that succeeds writes the default driver.
    const auto r = RunCli("--list-drivers");
    // XDG_DATA_HOME is still set from the second pass of the loop, so the library is expected
    // under data and nothing under the home folder.
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(DefaultDriver().name), std::string::npos) << r.out;
    EXPECT_EQ(testing::Listing(dir_ / "data/korvanel/drivers"),
              std::vector<std::string>{DriverFileName(DefaultDriver().name)});
    EXPECT_FALSE(fs::exists(dir_ / "home/.local"));
}

}  // namespace
}  // namespace korvanel

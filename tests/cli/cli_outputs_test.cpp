/*
 * Runs korvanel-cli in a folder that already holds old outputs and a driver library, and compares
 * the folder before and after. The fixture prepares both anew for each test and blocks one library
 * entry, so that saving that driver fails. The failing cases take a snapshot, run and compare; the
 * successful run starts from the same folder and checks that the old files are replaced and that
 * nothing unexpected appears beside them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/drivers/driver_library.h"
#include "support/run_cli.h"
#include "support/temp_dir.h"

// A run's files change together or not at all: a run that fails, however
// late, leaves every file as it was and no temporary file behind.
namespace korvanel {
namespace {

namespace fs = std::filesystem;
using testing::Listing;
using testing::ReadBytes;
using testing::RunCli;
using testing::TempDir;
using testing::WriteBytes;

// Quotes a path so that spaces in it do not split it, as RunCli takes all arguments in one string.
// The path itself must hold no single quote.
std::string OutArg(const std::string& s) { return "'" + s + "'"; }

// Every file under `root` with its bytes: what a failed run must not change.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    // Keyed by path relative to the root, so two snapshots compare equal whatever order the
    // iterator visits the entries in. Folders get an entry too, which makes a stray empty folder
    // show up as a difference.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(e.path(), root).string();
        files[name] = e.is_regular_file() ? ReadBytes(e.path().string()) : "<folder>";
    }
    return files;
}

class CliOutputsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The old contents are known and only 5 bytes long, so a file that was emptied, removed or
        // rewritten is easy to tell from an untouched one.
        for (const char* name : {"a.csv", "d.cir", "w.param", "p.png"}) WriteBytes(dir_ / name, "KEEP\n");
        // A library whose save of "Once" fails: a folder holds its file's name.
        ASSERT_EQ(RunCli("--drivers " + OutArg(dir_ / "lib") + " --list-drivers").status, 0);
        ::mkdir((dir_ / ("lib/" + DriverFileName("Once"))).c_str(), 0777);
    }
    // GoogleTest builds a new fixture object for each test, so each one starts with its own
    // folder.
    TempDir dir_;
};

// The cases fail in one of two ways: a target that cannot be written, or a driver that cannot be
// saved. Each also names at least one output that could have been written, which is the file a run
// without staging would have changed.
TEST_F(CliOutputsTest, AFailingRunChangesNoFile) {
    const std::string lib = " --drivers " + OutArg(dir_ / "lib");
    const struct {
        const char* what;
        std::string args;
        const char* message;
    } cases[] = {
        {"an export into a missing folder",
         "--csv " + OutArg(dir_ / "a.csv") + " --export Spl=" + OutArg(dir_ / "nodir/x.csv"),
         "File not found"},
        {"a netlist library into a missing folder",
         "--netlist " + OutArg(dir_ / "d.cir") + " --netlist-lib " + OutArg(dir_ / "nodir/x.lib"), "File not found"},
        {"a picture over a folder", "--write-param " + OutArg(dir_ / "w.param") + " --svg " + OutArg(dir_ / "lib"),
         "Access denied"},
        // The driver is saved first at the end, when every other file is staged.
        {"a driver the library cannot take",
         lib + " --csv " + OutArg(dir_ / "a.csv") + " --png " + OutArg(dir_ / "p.png") + " --write-param " +
             OutArg(dir_ / "w.param") + " --netlist " + OutArg(dir_ / "d.cir") + " --export Spl=" +
             OutArg(dir_ / "new.frd") +
             " --save-driver Once",
         "--save-driver"},
        {"a step family's export and picture, then the driver",
         lib + " --step Vbx=20:80:3 --export Spl=" + OutArg(dir_ / "a.csv") + " --show Spl --png " +
             OutArg(dir_ / "p.png") + " --save-driver Once",
         "--save-driver"},
        {"a time response's rows into a missing folder",
         "--csv " + OutArg(dir_ / "a.csv") + " --time step --duration 0.01 --export-time " +
             OutArg(dir_ / "nodir/t.csv"),
         "File not found"},
        {"a time response's rows, then the driver",
         lib + " --time step --duration 0.01 --export-time " + OutArg(dir_ / "a.csv") + " --save-driver Once",
         "--save-driver"},
        {"a tolerance spread's export, then the driver",
         lib + " --tolerance Cms=15 --samples 20 --export Spl=" + OutArg(dir_ / "a.csv") + " --save-driver Once",
         "--save-driver"},
    };
    for (const auto& c : cases) {
        // Taken again for each case, since they share one folder: a change made by one case is
        // then reported there and not again by those after it.
        const auto before = Snapshot(dir_.path());
        const auto r = RunCli(c.args);
        EXPECT_EQ(r.status, 1) << c.what << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << "\n" << r.err;
        // Byte for byte, nothing created: no output and no temporary file.
        EXPECT_EQ(Snapshot(dir_.path()), before) << c.what;
    }
}

TEST_F(CliOutputsTest, ASuccessfulRunWritesEveryOutput) {
    const auto r = RunCli("--drivers " + OutArg(dir_ / "lib") + " --csv " + OutArg(dir_ / "a.csv") + " --png " +
                          OutArg(dir_ / "p.png") + " --svg " + OutArg(dir_ / "s.svg") + " --write-param " +
                          OutArg(dir_ / "w.param") + " --netlist " + OutArg(dir_ / "d.cir") + " --netlist-lib " +
                          OutArg(dir_ / "d.lib") + " --export Spl=" + OutArg(dir_ / "spl.frd") +
                          " --save-driver Twice");
    ASSERT_EQ(r.status, 0) << r.err;
    // The exact listing also proves that no temporary file is left behind after success.
    EXPECT_EQ(Listing(dir_.path()),
              (std::vector<std::string>{"a.csv", "d.cir", "d.lib", "lib", "p.png", "s.svg", "spl.frd", "w.param"}));
    for (const char* name : {"a.csv", "d.cir", "d.lib", "p.png", "s.svg", "spl.frd", "w.param"}) {
        const std::string bytes = ReadBytes(dir_ / name);
        // Real output is far longer than the 5 bytes written by SetUp, so the size catches an
        // empty or cut-off file and the next check an old one.
        EXPECT_GT(bytes.size(), 100u) << name;
        EXPECT_NE(bytes, "KEEP\n") << name;
    }
    // A PNG file starts with the byte 0x89 followed by the letters "PNG", hence the offset of 1.
    EXPECT_EQ(ReadBytes(dir_ / "p.png").substr(1, 3), "PNG");
    // "Once" is the folder made by SetUp and stays in place; only "Twice" comes from this run's
    // --save-driver.
    EXPECT_EQ(Listing(dir_ / "lib"), (std::vector<std::string>{DriverFileName(DefaultDriver().name),
                                                                DriverFileName("Once"), DriverFileName("Twice")}));
}

}  // namespace
}  // namespace korvanel

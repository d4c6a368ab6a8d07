/*
 * Runs the command-line program against a driver library in a temporary folder and checks what it
 * leaves behind. The fixture seeds that folder with one driver before each test; a test then
 * passes the folder with --drivers, or names another through the environment, and reads the
 * results back from output text, parameter files or the library itself. Because the program does
 * its own reading and writing, a DriverLibrary held here must be loaded again after a run to see
 * the change. Exit status 0 means done, 2 a usage error and 1 a file error.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <bit>
#include <cstdint>
#include <filesystem>

#include "core/drivers/driver_file.h"
#include "core/drivers/driver_library.h"
#include "core/drivers/thiele_small.h"
#include "core/files/parameter_file.h"
#include "support/run_cli.h"
#include "support/temp_dir.h"

// Every test names its own library folder: none may touch the user's.
namespace korvanel {
namespace {

namespace fs = std::filesystem;
using testing::Lines;
using testing::ReadBytes;
using testing::RunCli;
using testing::TempDir;
using testing::WriteBytes;

// RunCli takes one command string, so single quotes keep a value with spaces or a double quote,
// such as Awkward 8", together as one argument. The value must not contain a single quote itself.
std::string Q(const std::string& s) { return "'" + s + "'"; }

// Values no short text gives, so a driver typed through its field texts alone
// would come out a unit in the last place off.
Driver Awkward() {
    Driver d;
    d.name = "Awkward 8\"";
    d.maker = "Acme";
    d.note = "hand-made";
    // The sum is 0.30000000000000004, one step above the double that the text 0.3 gives, so a
    // round trip through a shortened text shows up.
    d.Sd = 0.1 + 0.2;
    d.Bl = 28.284271247461902;
    d.Re = 1.0 / 3;
    d.Le = 0.12345678901234567e-3;
    d.Cms = 2.0 / 3 * 1e-3;
    d.Mms = 0.0123456789012345678;
    d.Rms = 1.7976931348623157e2;
    d.Xmax = 4.5;
    // Zero stands for no limit; the first test expects it to arrive as 0 in the design's limits.
    d.Pe = 0;
    return d;
}

class CliDriversTest : public ::testing::Test {
protected:
    // A failed ASSERT here also keeps the test body from running, so no test goes on with an
    // unseeded library.
    void SetUp() override {
        std::string error;
        DriverLibrary lib(dir_ / "lib");
        ASSERT_TRUE(lib.Save(Awkward(), false, error)) << error;
    }
    std::string Lib() const { return "--drivers " + Q(dir_ / "lib"); }
    // Returns the contents of the files, not their names, so an edit inside a file changes the
    // result. They are sorted because a directory iterator promises no order, and two snapshots
    // must compare equal when nothing changed.
    std::vector<std::string> LibraryFiles() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_ / "lib")) names.push_back(ReadBytes(e.path().string()));
        std::sort(names.begin(), names.end());
        return names;
    }
    // Each test gets a new fixture object and with it a new folder, so what one test saves is not
    // seen by the next.
    TempDir dir_;
};

TEST_F(CliDriversTest, DriverLandsInTheDesignBitForBit) {
    const std::string param = dir_ / "out.param";
    const auto r = RunCli(Lib() + " --driver " + Q(Awkward().name) + " --write-param " + Q(param));
    ASSERT_EQ(r.status, 0) << r.err;
    ParameterFileContents contents;
    FileError err;
    ASSERT_TRUE(LoadParameterFile(param, contents, err)) << err.UserText();
    const Driver want = Awkward();
    // One index serves both arrays, so the order of kDriverFields must match the first entries of
    // contents.values.
    for (std::size_t i = 0; i < std::size(kDriverFields); ++i) {
        // The bits are compared rather than the numbers: a plain == would let 0.0 pass for -0.0.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(contents.values[i]),
                  std::bit_cast<std::uint64_t>(DriverValue(want, kDriverFields[i])))
            << Info(kDriverFields[i]).name;
    }
    EXPECT_EQ(contents.limits[Limit::Xmax], 4.5);
    EXPECT_EQ(contents.limits[Limit::Pe], 0);
    // --limit comes after the driver's limits, --set after its values.
    const auto later = RunCli(Lib() + " --driver " + Q(want.name) +
                              " --limit Xmax=7 --set Re=8 --write-param " + Q(param));
    ASSERT_EQ(later.status, 0) << later.err;
    ASSERT_TRUE(LoadParameterFile(param, contents, err));
    // Index 2 is Re, which --set replaced with 8, while index 0, Sd, was not named and must still
    // be the driver's own value.
    EXPECT_EQ(contents.values[2], 8);
    EXPECT_EQ(contents.values[0], want.Sd);
    EXPECT_EQ(contents.limits[Limit::Xmax], 7);
}

TEST_F(CliDriversTest, DataSheetIsSavedAsWorkedOutAndListed) {
    // Keys are written in mixed case on purpose: QMS and qms must name the same quantity. Vbx
    // belongs to the box, so setting it must leave no trace in the saved driver.
    const auto r = RunCli(Lib() + " --ts fs=25,QMS=5,qes=0.4,vas=100,re=6.2,le=1,sd=530,xmax=6,pe=150"
                                  " --set Vbx=30 --save-driver 'Sheet 10' --list-drivers");
    ASSERT_EQ(r.status, 0) << r.err;
    DataSheet sheet;
    // The command line takes data-sheet units and DataSheet takes others: 100 dm3 becomes 0.1, 1
    // mH becomes 0.001 and 530 cm2 becomes 0.053, while Xmax stays in mm. The drivers are compared
    // with == below, so these divisions have to give the very same doubles as the program's.
    sheet.fs = 25, sheet.Qms = 5, sheet.Qes = 0.4, sheet.Vas = 100 / 1000.0, sheet.Re = 6.2, sheet.Le = 1 / 1000.0,
    sheet.Sd = 530 / 10000.0, sheet.Xmax = 6, sheet.Pe = 150;
    Driver want;
    std::string error;
    ASSERT_TRUE(DriverFromDataSheet(sheet, want, error)) << error;
    want.name = "Sheet 10";
    DriverLibrary lib(dir_ / "lib");
    FileError err;
    ASSERT_TRUE(lib.Load(err));
    ASSERT_NE(lib.Find("Sheet 10"), nullptr);
    EXPECT_EQ(lib.Find("Sheet 10")->driver, want);
    // The listing is read before the save; an existing library is not started again.
    EXPECT_EQ(Lines(r.out), (std::vector<std::string>{
                                "name\tmaker\tfs (Hz)\tQts\tVas (dm3)\tRe (Ohm)\tSd (cm2)\tXmax (mm)",
                                "Awkward 8\"\tAcme\t55.476\t0.0016681\t8403.4\t0.33333\t3000\t4.5"}));

    // --replace stores the new values and keeps what was written about the driver.
    const auto again = RunCli(Lib() + " --driver 'Awkward 8\"' --set Re=7 --save-driver 'Awkward 8\"' --replace");
    ASSERT_EQ(again.status, 0) << again.err;
    // The second run changed the files after lib had read them, so the folder is loaded again
    // before the driver is looked up.
    ASSERT_TRUE(lib.Load(err));
    const Driver& replaced = lib.Find("Awkward 8\"")->driver;
    EXPECT_EQ(replaced.Re, 7);
    EXPECT_EQ(replaced.maker, "Acme");
    EXPECT_EQ(replaced.note, "hand-made");
    EXPECT_EQ(replaced.Xmax, 4.5);
}

TEST_F(CliDriversTest, BrokenFilesAreNamedOnStandardErrorAndTheListingStillRuns) {
    // The stray word stands on the third line, which is the line number the message has to give.
    WriteBytes(dir_ / "lib/bad.json", "{\n  \"korvanel-driver\": 1,\n  oops\n}\n");
    WriteBytes(dir_ / "lib/readme.txt", "hello");
    const auto r = RunCli(Lib() + " --list-drivers");
    EXPECT_EQ(r.status, 0);
    // Two lines are the heading and the seeded driver; the unusable files add no row and do not
    // change the exit status.
    EXPECT_EQ(Lines(r.out).size(), 2u);
    const auto err = Lines(r.err);
    ASSERT_EQ(err.size(), 2u) << r.err;
    EXPECT_NE(err[0].find("bad.json, line 3"), std::string::npos) << err[0];
    EXPECT_NE(err[1].find("readme.txt"), std::string::npos) << err[1];
    EXPECT_EQ(ReadBytes(dir_ / "lib/readme.txt"), "hello");
}

TEST_F(CliDriversTest, NewLibraryStartsWithTheDefaultDriverWhereTheEnvironmentSays) {
    // Neither env nor drivers exists yet, so the program has to create both levels.
    const std::string folder = dir_ / "env/drivers";
    ::setenv("KORVANEL_DRIVERS", folder.c_str(), 1);
    // No --drivers is given, so the folder can only come from the variable. It is cleared before
    // the first ASSERT, because a failed ASSERT returns at once and would leave it set for later
    // tests.
    const auto r = RunCli("--list-drivers");
    ::unsetenv("KORVANEL_DRIVERS");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(Lines(r.out).size(), 2u);
    // rfind with position 0 matches at the start only, so this asks whether the first row begins
    // with the default driver's name and a tab.
    EXPECT_EQ(Lines(r.out)[1].rfind(DefaultDriver().name + "\t", 0), 0u) << r.out;
    EXPECT_EQ(testing::Listing(folder), (std::vector<std::string>{DriverFileName(DefaultDriver().name)}));
}

TEST_F(CliDriversTest, UsageErrorsWriteNothing) {
    const std::string param = dir_ / "out.param";
    const std::vector<std::string> before = LibraryFiles();
    // Each pair holds arguments and a piece of the expected message. The long name is one byte
    // over the 200 allowed. The Qts case contradicts itself: Qms 5 and Qes 0.4 give 5 * 0.4 / 5.4
    // = 0.37, not the 0.3 stated.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"--driver nobody", "no driver named \"nobody\""},
        {"--save-driver 'Awkward 8\"'", "already in the library"},
        {"--driver ''", "needs a driver name"},
        {"--save-driver " + std::string(201, 'x'), "200 bytes"},
        {"--replace", "--replace goes with --save-driver"},
        {"--ts fs=25,colour=red", "KEY one of"},
        {"--ts fs=25,fs=26", "fs is given twice"},
        {"--ts fs=abc", "not a number"},
        {"--ts fs=25,qms=5,qes=0.4,re=6.2,le=1,sd=530", "missing Vas"},
        {"--save-driver New --ts fs=25,qms=5,qes=0.4,qts=0.3,vas=100,re=6.2,le=1,sd=530", "Qts disagrees"},
        {"--ts fs=25,qms=5,qes=0.4,vas=-100,re=6.2,le=1,sd=530", "Vas must be a positive"},
        {"--drivers ''", "needs a folder"},
        {"--set Re=-1 --save-driver New", "Re_ohm must be"},
    };
    for (const auto& [args, message] : cases) {
        // Valid outputs are requested along with each bad argument, so a refusal that came too
        // late would leave a file behind.
        const auto r = RunCli(Lib() + " " + args + " --write-param " + Q(param) +
                              " --csv " + Q(dir_ / "out.csv"));
        EXPECT_EQ(r.status, 2) << args << "\n" << r.err;
        EXPECT_NE(r.err.find(message), std::string::npos) << args << "\n" << r.err;
        EXPECT_FALSE(fs::exists(param)) << args;
        EXPECT_FALSE(fs::exists(dir_ / "out.csv")) << args;
        EXPECT_EQ(LibraryFiles(), before) << args;
    }
}

TEST_F(CliDriversTest, LibraryThatCannotBeReadIsAFileError) {
    // A plain file stands where a folder is expected. A path below it cannot be created either,
    // unlike the missing folder in the environment test, so both cases must fail with status 1.
    WriteBytes(dir_ / "plain", "x");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {dir_ / "plain", "the driver library: Not a folder ("},
        {dir_ / "plain/sub", "the driver library: Path not found ("},
    };
    for (const auto& [folder, message] : cases) {
        const auto r = RunCli("--drivers " + Q(folder) + " --list-drivers");
        EXPECT_EQ(r.status, 1) << folder;
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    EXPECT_EQ(ReadBytes(dir_ / "plain"), "x");
}

}  // namespace
}  // namespace korvanel

#include <gtest/gtest.h>

#include <string>

#include "core/drivers/driver_library.h"
#include "support/run_cli.h"
#include "support/temp_dir.h"

// What korvanel-cli prints from files and arguments reaches a terminal: no
// control byte may pass (an ESC sequence from a shared driver file would be
// obeyed), nor invalid UTF-8, and a message stays on its one line.
namespace korvanel {
namespace {

using testing::Lines;
using testing::RunCli;
using testing::TempDir;
using testing::WriteBytes;

std::string TextArg(const std::string& s) { return "'" + s + "'"; }

// Whether `text` holds a control byte but for the tabs and line ends the
// output's own format puts there.
bool HasStrayControl(const std::string& text) {
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\n' && c != '\t') || u == 0x7F) return true;
    }
    return false;
}

const std::string kReplacementChar = "\xEF\xBF\xBD";

TEST(CliTextTest, DriverNamesFromTheLibraryAreListedEscaped) {
    TempDir dir;
    Driver d = DefaultDriver();
    d.name = "Evil\x1b]0;owned\x07 8";
    d.maker = "Acme\r\nLine\tTwo";
    std::string error;
    ASSERT_TRUE(DriverLibrary(dir / "lib").Save(d, false, error)) << error;
    const auto r = RunCli("--drivers " + TextArg(dir / "lib") + " --list-drivers");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(HasStrayControl(r.out)) << r.out;
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    EXPECT_EQ(lines[1].rfind("Evil\\x1b]0;owned\\x07 8\tAcme\\r\\nLine\\tTwo\t", 0), 0u) << lines[1];
}

TEST(CliTextTest, MessagesShowArgumentsAndFileTextEscapedOnOneLine) {
    TempDir dir;
    ASSERT_EQ(RunCli("--write-param " + TextArg(dir / "bad.param")).status, 0);
    WriteBytes(dir / "bad.param", testing::ReadBytes(dir / "bad.param") + "[limits]\nXmax=\x1b[2J5\n");
    const struct {
        std::string args;
        int status;
        std::string shown;  // in the message, as it must appear
    } cases[] = {
        {TextArg("--bogus\x1b[2J"), 2, "unknown option '--bogus\\x1b[2J'"},
        {TextArg("--no\nsuch"), 2, "unknown option '--no\\nsuch'"},
        {TextArg("--caf\xe9"), 2, "unknown option '--caf" + kReplacementChar + "'"},
        {"--ts " + TextArg("fs=2\a5"), 2, "fs=2\\x075 is not a number"},
        {"--drivers " + TextArg(dir / "lib") + " --driver " + TextArg("X\x1b[31m"), 2,
         "no driver named \"X\\x1b[31m\""},
        {"--param " + TextArg(dir / "no\x07pe.param"), 1, "(" + dir / "no\\x07pe.param" + ")"},
    };
    for (const auto& c : cases) {
        const auto r = RunCli(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        EXPECT_FALSE(HasStrayControl(r.err)) << c.args << "\n" << r.err;
        EXPECT_EQ(Lines(r.err).size(), 1u) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.shown), std::string::npos) << c.args << "\n" << r.err;
    }
    // A quoted line of a file, too.
    const auto r = RunCli("--param " + TextArg(dir / "bad.param"));
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(HasStrayControl(r.err)) << r.err;
    EXPECT_NE(r.err.find("): Xmax: '\\x1b[2J5' is not a number"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace korvanel

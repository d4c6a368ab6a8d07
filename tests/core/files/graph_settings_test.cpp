/*
 * Checks the small settings file that holds five graph positions, one number to a line.
 * ParseGraphSettings turns text into positions, and LoadGraphSettings and SaveGraphSettings are
 * tested around it with real files. Positions are stored as they are read, so a bad line leaves
 * the earlier ones changed and the later ones alone. Saving must replace the old file whole or not
 * at all, which a SaveCalls class with a failing write puts to the test.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "core/files/graph_settings_file.h"
#include "support/temp_dir.h"

namespace korvanel {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// 9 appears in none of the texts parsed here, so a 9 in a result means that the position was not
// assigned.
constexpr GraphPositions kUntouched{9, 9, 9, 9, 9};

TEST(GraphSettingsTest, ReadsPositionsLineByLine) {
    // Numbers are read as 32-bit and cut to signed 16-bit: 32768 becomes -32768, 65535 becomes -1
    // and 65536 becomes 0. The prefixes are $, x and 0x for hexadecimal, & for octal (&17 is 15)
    // and % for binary (%101 is 5). Blank lines are skipped, text after a blank is ignored, and
    // nothing past the fifth number is looked at.
    const struct {
        const char* text;
        GraphPositions positions;
    } cases[] = {
        {"2\n0\n10\n3\n4\n", {2, 0, 10, 3, 4}},
        {"5\n-3\n8\n0\n-12\n", {5, -3, 8, 0, -12}},  // outside the controls' ranges, kept as read
        {"65539\n", {3, 0, 0, 0, 0}},                 // low 16 bits; a short file reads 0
        {"", {0, 0, 0, 0, 0}},
        {"  7 \n  7 \n\t7\t\n7\n7", {7, 7, 7, 7, 7}},
        {"1\r2\r3\r4\r5\r", {1, 2, 3, 4, 5}},
        {"1\r\n2\r\n\r\n3 remark\r\n4\n5\n6\nrubbish\n", {1, 2, 3, 4, 5}},
        {"$10\nx1F\n0x7fff\n&17\n%101\n", {16, 31, 32767, 15, 5}},
        {"-$10\n+0X1f\n32768\n-32768\n65535\n", {-16, 31, -32768, -32768, -1}},
        {"2147483647\n-2147483648\n+0\n0065536\n-65537\n", {-1, 0, 0, 0, -1}},
    };
    for (const auto& c : cases) {
        GraphPositions positions = kUntouched;
        int line = 0;
        EXPECT_TRUE(ParseGraphSettings(c.text, positions, line)) << c.text;
        EXPECT_EQ(positions, c.positions) << c.text;
    }
}

TEST(GraphSettingsTest, BadTokenStopsAndKeepsTheEarlierLines) {
    const struct {
        const char* text;
        int line;
        GraphPositions positions;
    } cases[] = {
        {"1\n2\n7.5\n4\n5\n", 3, {1, 2, 9, 9, 9}},
        {"7.5\n", 1, kUntouched},
        {"1\n\n\n2x\n", 4, {1, 9, 9, 9, 9}},
        {"2147483648\n", 1, kUntouched},  // beyond the signed 32-bit range
        {"-2147483649\n", 1, kUntouched},
        {"$\n", 1, kUntouched},
        {"0x\n", 1, kUntouched},
        {"&8\n", 1, kUntouched},
        {"%102\n", 1, kUntouched},
        {"$-5\n", 1, kUntouched},
        {"-\n", 1, kUntouched},
        {"1e3\n", 1, kUntouched},
    };
    for (const auto& c : cases) {
        GraphPositions positions = kUntouched;
        int line = 0;
        EXPECT_FALSE(ParseGraphSettings(c.text, positions, line)) << c.text;
        EXPECT_EQ(line, c.line) << c.text;
        EXPECT_EQ(positions, c.positions) << c.text;
    }
}

TEST(GraphSettingsTest, FileRoundTripAndErrors) {
    TempDir dir;
    const std::string path = GraphSettingsPath(dir.path().string());
    EXPECT_EQ(path, dir / "LogGraph.settings");
    // Without a folder the bare name is returned, which is then relative to the current directory.
    EXPECT_EQ(GraphSettingsPath(), "LogGraph.settings");
    FileError err;

    // No file yet: nothing changes and the caller learns why.
    GraphPositions positions = kUntouched;
    EXPECT_FALSE(LoadGraphSettings(path, positions, err));
    // The error number lets a caller tell a missing file from a damaged one.
    EXPECT_EQ(err.error_number, ENOENT);
    EXPECT_EQ(positions, kUntouched);

    ASSERT_TRUE(SaveGraphSettings(path, {2, 0, 10, 3, 4}, err)) << err.UserText();
    EXPECT_EQ(ReadBytes(path), "2\n0\n10\n3\n4\n");
    // The two ends of the signed 16-bit range must survive the round trip.
    ASSERT_TRUE(SaveGraphSettings(path, {-32768, 32767, 4, -1, 12}, err)) << err.UserText();
    EXPECT_EQ(ReadBytes(path), "-32768\n32767\n4\n-1\n12\n");
    ASSERT_TRUE(LoadGraphSettings(path, positions, err)) << err.UserText();
    EXPECT_EQ(positions, (GraphPositions{-32768, 32767, 4, -1, 12}));

    WriteBytes(path, "1\n2\n7.5\n");
    // Reset first, or positions left from the load above would hide which ones this load assigned.
    positions = kUntouched;
    EXPECT_FALSE(LoadGraphSettings(path, positions, err));
    EXPECT_EQ(err.UserText(), "Invalid input (" + path + ", line 3)");
    // The load keeps the two good lines, just as the parser does.
    EXPECT_EQ(positions, (GraphPositions{1, 2, 9, 9, 9}));

    // Saving over a folder of that name would destroy it.
    TempDir other;
    std::filesystem::create_directory(other / "LogGraph.settings");
    EXPECT_FALSE(SaveGraphSettings(GraphSettingsPath(other.path().string()), {1, 2, 3, 4, 5}, err));
    EXPECT_EQ(err.message, "Access denied");
    EXPECT_TRUE(std::filesystem::is_directory(other / "LogGraph.settings"));
    EXPECT_FALSE(LoadGraphSettings(GraphSettingsPath(other.path().string()), positions, err));
    EXPECT_EQ(err.message, "Access denied");
}

// A full disk while writing leaves the previous settings whole.
TEST(GraphSettingsTest, FailedSaveKeepsTheOldFile) {
    // Write is private here but still gets called, because access is checked against SaveCalls,
    // through which the save makes the call.
    class DiskFull : public SaveCalls {
        ssize_t Write(int, const void*, std::size_t) override {
            errno = ENOSPC;
            return -1;
        }
    } disk_full;
    TempDir dir;
    const std::string path = dir / "LogGraph.settings";
    WriteBytes(path, "2\n0\n10\n3\n4\n");
    FileError err;
    EXPECT_FALSE(SaveGraphSettings(path, {1, 1, 1, 1, 1}, disk_full, err));
    EXPECT_EQ(err.message, "Disk Full");
    EXPECT_EQ(ReadBytes(path), "2\n0\n10\n3\n4\n");
    // One directory entry means that no temporary file stayed beside the settings.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

}  // namespace
}  // namespace korvanel

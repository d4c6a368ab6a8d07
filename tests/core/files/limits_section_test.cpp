#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "core/files/limits_section.h"
#include "core/files/parameter_file.h"
#include "support/temp_dir.h"
#include "support/special_values.h"

namespace korvanel {
namespace {

using testing::kInf;

// Gives 0.5, 1.5, 2.5 and so on. The values all differ, so a swapped or shifted line would be
// noticed, and they are exact in binary, so they can be compared with ==.
ParameterValues SomeValues() {
    ParameterValues values{};
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = 0.5 + static_cast<double>(i);
    return values;
}

// The 24 lines of SomeValues(), as a file without limits holds them.
const std::string kLines = FormatParameterFile(SomeValues());

// Limits that are not listed keep the state of a default Limits; if one is listed twice, the later
// value wins.
Limits Make(std::initializer_list<std::pair<Limit, double>> set) {
    Limits limits;
    for (const auto& [id, value] : set) limits[id] = value;
    return limits;
}

using testing::SameBits;

TEST(LimitsSectionTest, FileBytesWithAndWithoutLimits) {
    // Nothing set, or only values that are no limit: the 600 bytes as ever.
    for (const Limits& none : {Limits{}, Make({{Limit::Xmax, -3}, {Limit::Pe, std::nan("")}, {Limit::Vamp, kInf}})}) {
        // A negative number, a NaN and an infinity count as not set when writing. With no limit
        // left, even the tag is omitted, so the text equals that of a file without limits.
        const std::string text = FormatParameterFile(SomeValues(), none);
        EXPECT_EQ(text.size(), 600u);
        EXPECT_EQ(text, kLines);
    }
    // Set in any order, written in the table's order after the unchanged lines.
    const Limits set = Make({{Limit::Vline, 2}, {Limit::Vamp, 20 * std::sqrt(2.0)}, {Limit::Xmax, 5}});
    // Vamp needs 17 significant digits to give back the same double, while whole numbers are
    // written without a decimal point.
    EXPECT_EQ(FormatParameterFile(SomeValues(), set), kLines + "[limits]\nXmax=5\nVamp=28.284271247461902\nVline=2\n");
}

TEST(LimitsSectionTest, AwkwardValuesReadBackBitForBit) {
    // These strain the number format: 0.1 + 0.2 is not the double nearest to 0.3, 1/3 has no
    // finite decimal form, and the largest and the smallest positive double mark the ends of the
    // range. For the smallest, strtod may report ERANGE although the result is right.
    const Limits written = Make({{Limit::Xmax, 0.1 + 0.2},
                                 {Limit::Vamp, std::numeric_limits<double>::max()},
                                 {Limit::Iamp, std::numeric_limits<double>::denorm_min()},
                                 {Limit::Pe, 1.0 / 3.0},
                                 {Limit::Vline, 1e22}});
    ParameterFileContents read;
    int line = 0;
    std::string reason;
    ASSERT_TRUE(ParseParameterFile(FormatParameterFile(SomeValues(), written), read, line, reason)) << reason;
    EXPECT_TRUE(read.has_limits);
    for (const LimitInfo& info : LimitInfos()) {
        // Compares bits, so a value that is off by one in the last place fails.
        EXPECT_TRUE(SameBits(read.limits[info.id], written[info.id])) << info.name;
    }
    EXPECT_EQ(read.values, SomeValues());
}

TEST(LimitsSectionTest, SectionsThatRead) {
    const struct {
        const char* what;
        std::string text;
        bool has_limits;
        Limits limits;
    } cases[] = {
        {"no section", kLines, false, {}},
        {"old trailing text", kLines + "garbage\n1,5\n", false, {}},
        {"a tag in the 24th line's remark", kLines.substr(0, 599) + " [limits]\nXmax=x\n", false, {}},
        {"empty section", kLines + "[limits]\n", true, {}},
        {"CR LF, blanks and blank lines", kLines + "\r\n \t[limits] \r\n\r\n Xmax = 5 \r\n\r\n", true,
         Make({{Limit::Xmax, 5}})},
        {"lone CR, no end after the last", kLines + "[limits]\rPe=80\rIamp=1e1", true,
         Make({{Limit::Pe, 80}, {Limit::Iamp, 10}})},
        {"empty value and 0 are not set", kLines + "[limits]\nXmax=\nVamp=0\nVline=-0\nIamp=2.5\n", true,
         Make({{Limit::Iamp, 2.5}})},
        {"after old remarks", kLines + "remark\n[limits]\nXmax=4\n", true, Make({{Limit::Xmax, 4}})},
    };
    for (const auto& c : cases) {
        const std::string& text = c.text;
        ParameterFileContents read;
        read.limits[Limit::Xmax] = 99;  // replaced whole, section or not
        int line = 0;
        std::string reason;
        ASSERT_TRUE(ParseParameterFile(text, read, line, reason)) << c.what << ": line " << line << ": " << reason;
        // This flag is what tells an empty section from a missing one, as the limits are the same
        // in both.
        EXPECT_EQ(read.has_limits, c.has_limits) << c.what;
        EXPECT_EQ(read.limits, c.limits) << c.what;
        EXPECT_EQ(read.values, SomeValues()) << c.what;
    }
}

TEST(LimitsSectionTest, RefusalsNameLineAndReasonAndChangeNothing) {
    const struct {
        const char* what;
        // A string and not a char pointer, because some cases contain a NUL byte, at which a
        // pointer's text would end.
        std::string after;
        int line;
        std::string reason;
    } cases[] = {
        {"unknown name", "[limits]\nXmax=5\nSd=3\n", 27, "unknown limit 'Sd' (Xmax, Vamp, Iamp, Pe, Vline)"},
        {"name in another case", "[limits]\nxmax=5\n", 26, "unknown limit 'xmax' (Xmax, Vamp, Iamp, Pe, Vline)"},
        {"repeated name", "[limits]\nPe=5\n\nPe=\n", 28, "Pe is given twice"},
        {"missing '='", "[limits]\nXmax 5\n", 26, "expected NAME=VALUE, got 'Xmax 5'"},
        {"unit after the value", "[limits]\nXmax=5mm\n", 26, "Xmax: '5mm' is not a number"},
        {"comma decimal", "[limits]\nVamp=2,5\n", 26, "Vamp: '2,5' is not a number"},
        {"exponent without digits", "[limits]\nVamp=1e\n", 26, "Vamp: '1e' is not a number"},
        {"negative", "[limits]\nIamp=-2\n", 26, "Iamp: '-2' is negative"},
        {"NaN", "[limits]\nPe=nan\n", 26, "Pe: 'nan' is not a finite number"},
        {"Inf", "[limits]\nVline=+Inf\n", 26, "Vline: '+Inf' is not a finite number"},
        {"junk after the section, CR LF", "[limits]\r\nXmax=5\r\n\r\nend\r\n", 28, "expected NAME=VALUE, got 'end'"},
        {"a second tag", "[limits]\nXmax=5\n[limits]\n", 27, "expected NAME=VALUE, got '[limits]'"},
        // Only space and tab are blank: a control byte is part of what it touches.
        {"NUL before the value", "[limits]\nXmax=" + std::string(1, '\0') + "5\n", 26,
         "Xmax: '" + std::string(1, '\0') + "5' is not a number"},
        {"form feed after the name", "[limits]\nPe\f=80\n", 26, "unknown limit 'Pe\f' (Xmax, Vamp, Iamp, Pe, Vline)"},
        {"ESC after the value", "[limits]\nVamp=2\x1b\n", 26, "Vamp: '2\x1b' is not a number"},
        {"long junk is cut short", "[limits]\n" + std::string(60, 'x') + "\n", 26,
         "expected NAME=VALUE, got 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...'"},
    };
    for (const auto& c : cases) {
        ParameterFileContents read;
        read.values.fill(7.0);
        read.limits[Limit::Xmax] = 3;
        // Taken after the marks 7.0 and 3 are set, so the comparison below also catches a parse
        // that resets its output before failing.
        const ParameterFileContents before = read;
        int line = 0;
        std::string reason;
        EXPECT_FALSE(ParseParameterFile(kLines + c.after, read, line, reason)) << c.what;
        EXPECT_EQ(line, c.line) << c.what;
        EXPECT_EQ(reason, c.reason) << c.what;
        EXPECT_EQ(read.values, before.values) << c.what;
        EXPECT_EQ(read.limits, before.limits) << c.what;
    }
}

TEST(LimitsSectionTest, LoadNamesFileLineAndReason) {
    testing::TempDir dir;
    const std::string path = dir / "box.param";
    testing::WriteBytes(path, kLines + "[limits]\nXmax=5\nVamp=-1\n");
    ParameterFileContents read;
    FileError err;
    ASSERT_FALSE(LoadParameterFile(path, read, err));
    EXPECT_EQ(err.UserText(), "Invalid input (" + path + ", line 27): Vamp: '-1' is negative");
    EXPECT_EQ(read.limits, Limits{});

    // A control byte in the file is named, escaped, not shown raw.
    testing::WriteBytes(path, kLines + "[limits]\nXmax=" + std::string(1, '\0') + "5\n");
    ASSERT_FALSE(LoadParameterFile(path, read, err));
    // The parser's reason holds the raw byte, as the test above shows; it is escaped for the
    // user's text. The NUL becomes \x00 and the 5 after it is the file's own character.
    EXPECT_EQ(err.UserText(), "Invalid input (" + path + ", line 26): Xmax: '\\x005' is not a number");
    EXPECT_EQ(read.limits, Limits{});

    // A fault in the 24 values keeps its old message.
    testing::WriteBytes(path, kLines.substr(0, 25) + "x\n");
    ASSERT_FALSE(LoadParameterFile(path, read, err));
    EXPECT_EQ(err.UserText(), "Invalid input (" + path + ", line 2)");

    // The section saved with the design opens again.
    const Limits limits = Make({{Limit::Pe, 120}});
    ASSERT_TRUE(SaveParameterFile(path, ParameterSet{}, limits, err)) << err.UserText();
    // The same object is used again after three refused loads, so its contents must now come from
    // this file.
    ASSERT_TRUE(LoadParameterFile(path, read, err)) << err.UserText();
    EXPECT_TRUE(read.has_limits);
    EXPECT_EQ(read.limits, limits);
}

}  // namespace
}  // namespace korvanel

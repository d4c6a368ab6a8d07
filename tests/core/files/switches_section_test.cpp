#include <gtest/gtest.h>

#include <string>

#include "core/files/limits_section.h"
#include "core/files/parameter_file.h"
#include "core/files/switches_section.h"
#include "support/temp_dir.h"

namespace korvanel {
namespace {

ParameterValues SwitchFileValues() {
    ParameterValues values{};
    // Gives 0.25, 3.25 and so on up to 69.25. They all differ, so swapped lines would show, and
    // they are exact in binary, so the tests can compare with ==.
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = 0.25 + static_cast<double>(i) * 3;
    return values;
}

// The 24 lines of SwitchFileValues(), as every file holds them first.
const std::string kSwitchFileLines = FormatParameterFile(SwitchFileValues());

// The other limits stay as constructed, and the formatter leaves them out: XmaxOf(5) gives a
// [limits] section with the single line Xmax=5.
Limits XmaxOf(double xmax) {
    Limits limits;
    limits[Limit::Xmax] = xmax;
    return limits;
}

TEST(SwitchesSectionTest, WrittenAfterTheUnchangedLinesAndBeforeTheLimits) {
    // The members are Compensator, LowUp, Zobel and an index into the ranges, counted from 0: 6 is
    // 100-10000. The default index is written as 1-1000.
    const DesignSwitches switches{true, false, true, 6};
    const std::string text = FormatParameterFile(SwitchFileValues(), switches, XmaxOf(5));
    EXPECT_EQ(text.substr(0, 600), kSwitchFileLines);
    EXPECT_EQ(text.substr(600), "[switches]\nCompensator=1\nLowUp=0\nZobel=1\nRange=100-10000\n[limits]\nXmax=5\n");
    // Without limits the switches still go with the design.
    EXPECT_EQ(FormatParameterFile(SwitchFileValues(), DesignSwitches{}, Limits{}),
              kSwitchFileLines + "[switches]\nCompensator=0\nLowUp=0\nZobel=0\nRange=1-1000\n");
    // A reader that stops after the 24 values sees the file it always saw,
    // and one that skips to the limits, as earlier versions do, its limits.
    ParameterValues values{};
    int line = 0;
    ASSERT_TRUE(ParseParameterFile(text, values, line)) << line;
    EXPECT_EQ(values, SwitchFileValues());
    LimitsSectionResult limits;
    std::string reason;
    ASSERT_TRUE(ParseLimitsSection(text.substr(600), 25, limits, line, reason)) << reason;
    EXPECT_EQ(limits.limits, XmaxOf(5));
}

TEST(SwitchesSectionTest, EverySwitchAndRangeReadsBack) {
    for (std::size_t range = 0; range < kRanges.size(); ++range) {
        for (unsigned bits = 0; bits < 8; ++bits) {
            // The three low bits stand for the switches in member order: 5, binary 101, turns on
            // Compensator and Zobel and leaves LowUp off. Each combination is written with and
            // without a [limits] section, since the end of the switches differs.
            const DesignSwitches written{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, range};
            for (const Limits& limits : {Limits{}, XmaxOf(3.5)}) {
                ParameterFileContents read;
                int line = 0;
                std::string reason;
                ASSERT_TRUE(ParseParameterFile(FormatParameterFile(SwitchFileValues(), written, limits), read, line, reason))
                    << reason;
                EXPECT_TRUE(read.has_switches);
                EXPECT_EQ(read.switches, written) << range << " " << bits;
                EXPECT_EQ(read.limits, limits);
                EXPECT_EQ(read.values, SwitchFileValues());
            }
        }
    }
}

TEST(SwitchesSectionTest, SectionsThatRead) {
    const DesignSwitches none{};
    // A tag counts only when it stands alone on its line, apart from blanks around it: "remark
    // [switches]" opens nothing. Blanks around names and values are dropped as well. A switch that
    // is not named is off and a range that is not named is the default one, so an empty section
    // equals no section except for has_switches.
    const struct {
        const char* what;
        std::string after;
        bool has_switches;
        DesignSwitches switches;
        Limits limits;
    } cases[] = {
        {"no section", "", false, none, {}},
        {"old trailing text", "remark\n1,5\n", false, none, {}},
        {"limits alone, after remarks", "remark\n[limits]\nXmax=2\n", false, none, XmaxOf(2)},
        {"after remarks, then limits", "remark [switches]\n[switches]\nZobel=1\n[limits]\nXmax=2\n", true,
         {false, false, true, kDefaultRangeIndex}, XmaxOf(2)},
        {"CR LF, blanks and blank lines", "\r\n \t[switches] \r\n\r\n LowUp = 1 \r\nRange= 10-100\r\n\r\n", true,
         {false, true, false, 2}, {}},
        {"lone CR, no end after the last", "[switches]\rCompensator=1\rRange=1000-10000", true,
         {true, false, false, 7}, {}},
        {"empty section: off, the layout's range", "[switches]\n", true, none, {}},
        {"explicit zeros", "[switches]\nCompensator=0\nLowUp=0\nZobel=0\nRange=1-1000\n", true, none, {}},
    };
    for (const auto& c : cases) {
        ParameterFileContents read;
        // Starts from values that no case expects, so that a switch left over from before the call
        // would show.
        read.switches = DesignSwitches{true, true, true, 5};  // replaced whole, section or not
        int line = 0;
        std::string reason;
        ASSERT_TRUE(ParseParameterFile(kSwitchFileLines + c.after, read, line, reason)) << c.what << ": line " << line << ": "
                                                                              << reason;
        EXPECT_EQ(read.has_switches, c.has_switches) << c.what;
        EXPECT_EQ(read.switches, c.switches) << c.what;
        EXPECT_EQ(read.limits, c.limits) << c.what;
        EXPECT_EQ(read.values, SwitchFileValues()) << c.what;
    }
}

TEST(SwitchesSectionTest, RefusalsNameLineAndReasonAndChangeNothing) {
    const char* const ranges = "1-100, 1-1000, 10-100, 10-1000, 10-10000, 100-1000, 100-10000, 1000-10000";
    const struct {
        const char* what;
        std::string after;
        int line;
        std::string reason;
    } cases[] = {
        {"unknown name", "[switches]\nZobel=1\nXmax=3\n", 27, "unknown switch 'Xmax' (Compensator, LowUp, Zobel, Range)"},
        {"name in another case", "[switches]\nzobel=1\n", 26, "unknown switch 'zobel' (Compensator, LowUp, Zobel, Range)"},
        {"repeated name", "[switches]\nLowUp=1\n\nLowUp=1\n", 28, "LowUp is given twice"},
        {"repeated range", "[switches]\nRange=1-100\nRange=1-100\n", 27, "Range is given twice"},
        {"missing '='", "[switches]\nZobel 1\n", 26, "expected NAME=VALUE, got 'Zobel 1'"},
        {"switch of 2", "[switches]\nCompensator=2\n", 26, "Compensator: '2' is not 0 or 1"},
        {"switch as a word", "[switches]\nZobel=on\n", 26, "Zobel: 'on' is not 0 or 1"},
        {"empty switch", "[switches]\nLowUp=\n", 26, "LowUp: '' is not 0 or 1"},
        {"switch with a sign", "[switches]\nLowUp=+1\n", 26, "LowUp: '+1' is not 0 or 1"},
        {"range not one of the eight", "[switches]\nRange=1-10000\n", 26,
         std::string("Range: '1-10000' is not a range (") + ranges + ")"},
        {"range with blanks inside", "[switches]\r\nRange=10 - 100\r\n", 26,
         std::string("Range: '10 - 100' is not a range (") + ranges + ")"},
        {"vertical tab before the switch", "[switches]\nZobel=\v1\n", 26, "Zobel: '\v1' is not 0 or 1"},
        {"a second tag", "[switches]\nZobel=1\n[switches]\n", 27, "expected NAME=VALUE, got '[switches]'"},
        {"junk in the section, CR LF", "[switches]\r\nZobel=1\r\nend\r\n", 27, "expected NAME=VALUE, got 'end'"},
        {"switches after the limits", "[limits]\nXmax=5\n[switches]\nZobel=1\n", 27, "[switches] goes before [limits]"},
        {"a switch in the limits", "[switches]\n[limits]\nZobel=1\n", 27,
         "unknown limit 'Zobel' (Xmax, Vamp, Iamp, Pe, Vline)"},
    };
    for (const auto& c : cases) {
        ParameterFileContents read;
        // The 24 value lines are good in these cases, yet 7.0 must survive: nothing may be stored
        // until the sections have been read too. The limits and switches are set away from their
        // defaults, so that a reset would show as well as an overwrite.
        read.values.fill(7.0);
        read.limits[Limit::Pe] = 3;
        read.switches = DesignSwitches{true, false, true, 4};
        const ParameterFileContents before = read;
        int line = 0;
        std::string reason;
        EXPECT_FALSE(ParseParameterFile(kSwitchFileLines + c.after, read, line, reason)) << c.what;
        EXPECT_EQ(line, c.line) << c.what;
        EXPECT_EQ(reason, c.reason) << c.what;
        EXPECT_EQ(read.values, before.values) << c.what;
        EXPECT_EQ(read.limits, before.limits) << c.what;
        EXPECT_EQ(read.switches, before.switches) << c.what;
        EXPECT_FALSE(read.has_switches) << c.what;
    }
}

TEST(SwitchesSectionTest, SavedWithTheDesignAndLoadNamesFileAndLine) {
    testing::TempDir dir;
    const std::string path = dir / "box.param";
    const DesignSwitches switches{false, true, true, 3};
    FileError err;
    ASSERT_TRUE(SaveParameterFile(path, ParameterSet{}, switches, XmaxOf(4), err)) << err.UserText();
    ParameterFileContents read;
    ASSERT_TRUE(LoadParameterFile(path, read, err)) << err.UserText();
    EXPECT_TRUE(read.has_switches && read.has_limits);
    EXPECT_EQ(read.switches, switches);
    // The sections only add to the file: its first 600 bytes are what the overload without
    // switches and limits writes.
    EXPECT_EQ(testing::ReadBytes(path).substr(0, 600), FormatParameterFile(FileValues(ParameterSet{})));

    testing::WriteBytes(path, kSwitchFileLines + "[switches]\nZobel=yes\n");
    // The same read object is used again on purpose: after the failed load it must still hold the
    // switches of the good one. The message adds the path to the line and reason that the parser
    // gives.
    ASSERT_FALSE(LoadParameterFile(path, read, err));
    EXPECT_EQ(err.UserText(), "Invalid input (" + path + ", line 26): Zobel: 'yes' is not 0 or 1");
    EXPECT_EQ(read.switches, switches);
}

}  // namespace
}  // namespace korvanel

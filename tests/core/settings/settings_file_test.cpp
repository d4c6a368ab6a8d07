// The settings file's lines: what is read, what is refused and where, and
// what is written back.
#include <gtest/gtest.h>

#include "core/settings/settings_file.h"

namespace korvanel {
namespace {

TEST(SettingsFile, ReadsEntriesInOrderAndWritesThemBack) {
    SettingsEntries entries;
    int line = 0;
    std::string detail;
    // The text has a blank line, a value that itself contains = and no final newline. The line is
    // split at its first = only, and writing back drops the blank line and ends each entry with a
    // newline.
    const std::string text = "legend=0\n\nfuture_option=some text=with =\nrecalculate_as_you_type=1";
    ASSERT_TRUE(ParseSettingsText(text, entries, line, detail)) << detail;
    EXPECT_EQ(entries, (SettingsEntries{{"legend", "0"}, {"future_option", "some text=with ="},
                                        {"recalculate_as_you_type", "1"}}));
    EXPECT_EQ(FormatSettingsText(entries), "legend=0\nfuture_option=some text=with =\nrecalculate_as_you_type=1\n");
    // The entries still hold the first text here, so this also shows that a successful parse
    // replaces them instead of adding to them.
    ASSERT_TRUE(ParseSettingsText("", entries, line, detail));
    EXPECT_TRUE(entries.empty());
}

TEST(SettingsFile, RefusesABadLineAndSaysWhich) {
    struct Bad {
        const char* text;
        int line;
        const char* detail;
    };
    // Lines are counted from 1, and a repeated key is reported at its second place. Values are not
    // trimmed, so a blank before the 1 is refused. A carriage return is reported as a control
    // character even on legend, ahead of the 0 or 1 rule.
    const Bad cases[] = {
        {"legend", 1, "expected key=value"},
        {"legend=1\n=1", 2, "the key is missing"},
        {"Legend=1", 1, "a key is lower-case letters, digits and _"},
        {"my key=1", 1, "a key is lower-case letters, digits and _"},
        {"legend=yes", 1, "legend must be 0 or 1"},
        {"recalculate_as_you_type= 1", 1, "recalculate_as_you_type must be 0 or 1"},
        {"legend=1\r\n", 1, "the value holds a control character"},
        {"x=a\tb", 1, "the value holds a control character"},
        {"legend=1\nother=2\nlegend=0\n", 3, "legend appears twice"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.text);
        // Filled beforehand to show that a refused text leaves the caller's entries as they were,
        // even when earlier lines were good.
        SettingsEntries entries{{"kept", "1"}};
        int line = 0;
        std::string detail;
        EXPECT_FALSE(ParseSettingsText(c.text, entries, line, detail));
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(detail, c.detail);
        EXPECT_EQ(entries, (SettingsEntries{{"kept", "1"}}));
    }
}

}  // namespace
}  // namespace korvanel

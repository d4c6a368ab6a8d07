/*
 * Runs ParseProgramArguments over a table of argument lists and checks its result, its error text
 * and the fields it fills in.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_arguments.h"

namespace korvanel::app {
namespace {

TEST(ProgramArgumentsTest, OptionsAndTheFileToOpen) {
    const struct {
        std::vector<std::string> args;
        bool ok, help, version;
        const char* file;
    } cases[] = {
        {{}, true, false, false, ""},
        {{"design.param"}, true, false, false, "design.param"},
        {{"--help"}, true, true, false, ""},
        {{"-h", "design.param"}, true, true, false, "design.param"},
        {{"--version"}, true, false, true, ""},
        {{"--", "-odd.param"}, true, false, false, "-odd.param"},  // a name that starts with "-"
        {{"-"}, true, false, false, "-"},
        {{"--verbose"}, false, false, false, ""},
        {{"a.param", "b.param"}, false, false, false, "a.param"},
    };
    for (const auto& c : cases) {
        ProgramArguments out;
        std::string error;
        // The first row has no arguments, so the label must not read args[0] there.
        EXPECT_EQ(ParseProgramArguments(c.args, out, error), c.ok) << (c.args.empty() ? "" : c.args[0]);
        // A message must be present exactly when parsing fails.
        EXPECT_EQ(error.empty(), c.ok) << error;
        // The fields are compared only after a success, so the file given in a failing row is not
        // checked.
        if (!c.ok) continue;
        EXPECT_EQ(out.help, c.help);
        EXPECT_EQ(out.version, c.version);
        EXPECT_EQ(out.file, c.file);
    }
}

}  // namespace
}  // namespace korvanel::app

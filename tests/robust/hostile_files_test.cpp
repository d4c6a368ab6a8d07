// The file layer against everything a file dialog can return that is not a
// readable parameter file: each read is refused at once with its message,
// and the form, the fields and the graph positions stay exactly as they were.
#include <gtest/gtest.h>

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "child_process.h"
#include "core/files/graph_settings_file.h"
#include "core/files/parameter_file.h"
#include "core/form/main/memory_fields.h"
#include "core/form/main/parameter_apply.h"
#include "core/form/main/parameter_form.h"
#include "core/text/display_text.h"
#include "guard.h"
#include "hostile_sources.h"

namespace korvanel {
namespace {

using testing::ChildOptions;
using testing::HostileSource;
using testing::RunInChild;
using testing::TempDir;

// What a user sees of a form: the values bit for bit and every text.
struct FormState {
    ParameterSet params;
    std::vector<std::string> texts;

    FormState(const ParameterForm& form, const MemoryInputFields& fields) : params(form.Params()) {
        for (const auto& f : InputFields()) texts.push_back(fields.Text(f.id));
        for (const auto& d : DerivedFields()) texts.push_back(form.DerivedText(d.id));
    }
    bool operator==(const FormState& o) const {
        return std::memcmp(&params, &o.params, sizeof params) == 0 && texts == o.texts;
    }
};

// Every way the program reads a file, on one source. Returns what went
// wrong, empty when all is well; runs in a child where permissions matter.
std::string CheckRefused(const HostileSource& s) {
    std::string problems;
    auto expect = [&](bool ok, const std::string& what) {
        if (!ok) problems += s.what + ": " + what + "\n";
    };
    auto check_error = [&](const FileError& err, const char* reader) {
        expect(err.message == s.message, std::string(reader) + " says '" + err.message + "'");
        expect(err.line == s.line, std::string(reader) + " line " + std::to_string(err.line));
        const std::string text = err.UserText();
        expect(DisplayText(text) == text, std::string(reader) + " message is not UTF-8");
        expect(text.find(DisplayText(s.path)) != std::string::npos, std::string(reader) + " message lacks the name");
    };

    ParameterValues values;
    values.fill(-7.5);
    FileError err;
    expect(!LoadParameterFile(s.path, values, err), "parameter file read");
    check_error(err, "LoadParameterFile");
    for (double v : values) expect(v == -7.5, "values changed");

    // Opening into a form that holds a design of its own.
    ParameterForm form;
    MemoryInputFields fields(form);
    form.WriteDefaults(fields);
    fields.WriteText(InputField::Vbx, "55");
    fields.WriteText(InputField::Bl, "0");
    const FormState before(form, fields);
    const int runs = fields.handler_runs();
    err = FileError{};
    expect(!OpenParameterFile(s.path, form, fields, err), "file opened into the form");
    check_error(err, "OpenParameterFile");
    expect(FormState(form, fields) == before, "the form changed");
    expect(fields.handler_runs() == runs, "a field handler ran");

    const GraphPositions start{2, 0, 10, 3, 4};
    GraphPositions positions = start;
    err = FileError{};
    expect(!LoadGraphSettings(s.path, positions, err), "graph settings read");
    check_error(err, "LoadGraphSettings");
    expect(positions == start, "graph positions changed");
    return problems;
}

class HostileFilesTest : public testing::HangGuardedTest {};

TEST_F(HostileFilesTest, EveryReaderRefusesAndChangesNothing) {
    TempDir dir;
    std::string why_not;
    const bool can_drop = testing::CanRunUnprivileged(why_not);
    for (const HostileSource& s : testing::MakeHostileSources(dir)) {
        if (!s.needs_permission_bits) {
            EXPECT_EQ(CheckRefused(s), "");
            continue;
        }
        if (!can_drop) {
            // Reported, not hidden: the case is skipped for this one reason.
            std::cout << "[ SKIPPED  ] " << s.what << ": " << why_not << '\n';
            continue;
        }
        ChildOptions as_nobody;
        as_nobody.unprivileged = true;
        const auto r = RunInChild([&] { return CheckRefused(s); }, as_nobody);
        ASSERT_TRUE(r.started) << s.what;
        EXPECT_FALSE(r.hung) << s.what;
        EXPECT_EQ(r.exit_status, 0) << s.what << '\n' << r.err;
        EXPECT_EQ(r.out, "");
    }
    testing::ReleaseHostileSources(dir);
}

// A name that is not UTF-8 is still a name: the file opens, saves and
// reopens under it.
TEST_F(HostileFilesTest, NonUtf8NameOpensAndSaves) {
    TempDir dir;
    const std::string path = dir / testing::kLatin1Name;
    ParameterForm form;
    MemoryInputFields fields(form);
    form.WriteDefaults(fields);
    fields.WriteText(InputField::Vbx, "33.3");
    FileError err;
    ASSERT_TRUE(SaveParameterFile(path, form.Params(), err)) << err.UserText();
    ParameterForm other;
    MemoryInputFields other_fields(other);
    other.WriteDefaults(other_fields);
    ASSERT_TRUE(OpenParameterFile(path, other, other_fields, err)) << err.UserText();
    EXPECT_EQ(other.Params().Vbx, form.Params().Vbx);
    EXPECT_EQ(other_fields.Text(InputField::Vbx), "33.3");
}

}  // namespace
}  // namespace korvanel

/*
 * Checks how the values of a parameter file get into a form, through ApplyParameterValues for
 * values in memory and OpenParameterFile for real files in a temporary folder. The tests start
 * from an AppliedForm filled with the defaults, edit it as a user would, and look at stored
 * numbers, derived texts and field texts. Where a whole design has to match, two Snapshots are
 * compared, taken before and after or from two forms. An open that fails must leave the form, its
 * fields and the limits as they were.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/files/parameter_file.h"
#include "core/form/main/memory_fields.h"
#include "core/form/main/parameter_apply.h"
#include "core/form/main/parameter_form.h"
#include "support/temp_dir.h"

namespace korvanel {
namespace {

using F = InputField;
using testing::TempDir;
using testing::WriteBytes;

// The form is declared before the fields because members are built in that order and the fields
// take the form in their constructor. The defaults go in through the fields, so the same change
// handling runs as for typed text.
struct AppliedForm {
    ParameterForm form;
    MemoryInputFields fields{form};
    AppliedForm() { form.WriteDefaults(fields); }
    void Set(F f, const std::string& text) { fields.WriteText(f, text); }
    const ParameterSet& P() const { return form.Params(); }
};

// Everything the user can see or the sweep can use.
struct Snapshot {
    // A copy, not a reference to the form's own set, so later edits to the form don't reach a
    // snapshot already taken.
    ParameterSet params;
    std::vector<std::string> field_texts;
    std::vector<std::string> derived_texts;

    // Both text lists follow the order of their field tables, so equal positions in two snapshots
    // belong to the same field.
    explicit Snapshot(const AppliedForm& f) : params(f.P()) {
        for (const auto& info : InputFields()) field_texts.push_back(f.fields.Text(info.id));
        for (const auto& d : DerivedFields()) derived_texts.push_back(f.form.DerivedText(d.id));
    }
    // Bit for bit, so that -0 against 0 or a NaN payload would show.
    bool SameParams(const Snapshot& o) const { return std::memcmp(&params, &o.params, sizeof params) == 0; }
};

// Leaves the field texts out, because a design that was saved and opened may show fewer digits
// than were typed while its numbers are identical. Tests that expect the texts to match as well
// compare field_texts themselves.
void ExpectSameDesign(const Snapshot& a, const Snapshot& b, const char* what) {
    EXPECT_TRUE(a.SameParams(b)) << what;
    EXPECT_EQ(a.derived_texts, b.derived_texts) << what;
}

TEST(ParameterApplyTest, OpeningTheDefaultsChangesNothing) {
    AppliedForm f;
    const Snapshot before(f);
    // Counted after the constructor has written the defaults, so only runs caused by applying the
    // values can make a difference.
    const int runs = f.fields.handler_runs();
    ApplyParameterValues(f.form, f.fields, FileValues(f.P()));
    // Each field shows its value as the shortest text, which is the default
    // text: no field changes, Rbx stays 0.011 and Rrbx 10022.73.
    EXPECT_EQ(f.fields.handler_runs(), runs);
    const Snapshot after(f);
    ExpectSameDesign(before, after, "defaults");
    EXPECT_EQ(after.field_texts, before.field_texts);
    EXPECT_EQ(f.fields.Text(F::Rbx), "0.011");
    EXPECT_EQ(f.form.DerivedText(DerivedField::Rrbx), "10022.73");
}

TEST(ParameterApplyTest, SaveAndOpenReproduceTheDesign) {
    TempDir dir;
    AppliedForm design;
    // The texts include an exponent, a negative zero and more digits than a double holds, so a
    // digit or sign lost in the file shows up in the bitwise comparison.
    const std::pair<F, const char*> edits[] = {
        {F::Sd, "123.456789012345"}, {F::Bl, "9.87"}, {F::Mms, "0.1"}, {F::Rms, "7"},
        {F::Vbx, "1e-3"}, {F::Rbx, "0.0123"}, {F::Rco1, "3.3"}, {F::Cgy, "-0"},
        {F::Cms, "0.333333333333333333"}, {F::Czo1, "1234.5"}, {F::InputLevel, "3"},
    };
    for (const auto& [field, text] : edits) design.Set(field, text);
    const Snapshot saved(design);
    const std::string path = dir / "design.param";
    FileError err;
    ASSERT_TRUE(SaveParameterFile(path, design.P(), err)) << err.UserText();

    AppliedForm opened;
    opened.Set(F::InputLevel, "3");  // not in the file: the form's own level stays
    ASSERT_TRUE(OpenParameterFile(path, opened.form, opened.fields, err)) << err.UserText();
    ExpectSameDesign(saved, Snapshot(opened), "fresh form");
    EXPECT_EQ(opened.fields.Text(F::Czo1), "1234.5");
    EXPECT_EQ(opened.fields.Text(F::Sd), "123.456789");  // ten digits at most; the value stays exact
    // Needs signbit, since -0 and 0 compare equal.
    EXPECT_TRUE(std::signbit(opened.P().Cgy));

    // Opening it again into the form that saved it changes nothing at all.
    ASSERT_TRUE(OpenParameterFile(path, design.form, design.fields, err)) << err.UserText();
    ExpectSameDesign(saved, Snapshot(design), "same form");
}

TEST(ParameterApplyTest, KeepsNonFiniteAndUnusualValuesAsRead) {
    AppliedForm f;
    f.Set(F::InputLevel, "4.5");
    // Starts from the form's present values in file order, so the lines not replaced below keep
    // the defaults.
    ParameterValues values = FileValues(f.P());
    // Finds a field's line by searching the file order instead of relying on a fixed index. It
    // returns a reference, so assigning to the result changes values itself. A field without a
    // line, such as InputLevel, would throw.
    const auto at = [&](F field) -> double& {
        for (std::size_t i = 0; i < kFileValueCount; ++i) {
            if (FileLineOrder()[i] == field) return values[i];
        }
        throw std::logic_error("not in the file");
    };
    at(F::Sd) = std::numeric_limits<double>::infinity();
    at(F::Le) = -std::numeric_limits<double>::infinity();
    at(F::Rco2) = std::numeric_limits<double>::quiet_NaN();
    at(F::Rbx) = 0.02;
    at(F::Bl) = 0;
    ApplyParameterValues(f.form, f.fields, values);
    EXPECT_EQ(f.fields.Text(F::Sd), "+Inf");
    EXPECT_EQ(f.fields.Text(F::Le), "-Inf");
    EXPECT_EQ(f.fields.Text(F::Rco2), "Nan");
    EXPECT_EQ(f.P().Sd, std::numeric_limits<double>::infinity());
    EXPECT_EQ(f.P().Le, -std::numeric_limits<double>::infinity());
    // NaN is unequal even to itself, so EXPECT_EQ could not check this.
    EXPECT_TRUE(std::isnan(f.P().Rco2));
    EXPECT_EQ(f.P().InputLevel, 4.5);
    // A Bl of 0 is taken as a typed 0 is: shown as 0, stored as 1, and
    // everything derived follows from the stored 1.
    EXPECT_EQ(f.fields.Text(F::Bl), "0");
    EXPECT_EQ(f.P().Bl, 1);
    // Rrbx is Bl squared over Rbx, here 1 / 0.02 = 50; with the default Bl of 10.5 and Rbx of
    // 0.011 it is 110.25 / 0.011 = 10022.73. Cmms is Mms divided twice by Bl, so a Bl of 1 leaves
    // it equal to Mms.
    EXPECT_EQ(f.P().Rrbx, 1 / 0.02);
    EXPECT_EQ(f.P().Cmms, f.P().Mms);
}

// A file with limits replaces all of them; one without leaves them alone.
TEST(ParameterApplyTest, OpenTakesTheFileLimitsOnlyWhenItHasThem) {
    TempDir dir;
    AppliedForm design;
    Limits saved;
    // A third has no finite decimal form, so the file must carry enough digits for the same double
    // to come back.
    saved[Limit::Vline] = 1.0 / 3.0;
    FileError err;
    ASSERT_TRUE(SaveParameterFile(dir / "with.param", design.P(), saved, err)) << err.UserText();
    ASSERT_TRUE(SaveParameterFile(dir / "plain.param", design.P(), err)) << err.UserText();

    AppliedForm opened;
    Limits limits;
    limits[Limit::Xmax] = 4;
    ASSERT_TRUE(OpenParameterFile(dir / "plain.param", opened.form, opened.fields, limits, err)) << err.UserText();
    EXPECT_EQ(limits[Limit::Xmax], 4);
    ASSERT_TRUE(OpenParameterFile(dir / "with.param", opened.form, opened.fields, limits, err)) << err.UserText();
    // Only Vline is set in saved, so equality also proves that the Xmax of 4 is gone.
    EXPECT_EQ(limits, saved);
}

TEST(ParameterApplyTest, FailedOpenChangesNothing) {
    TempDir dir;
    const std::string good = FormatParameterFile(ParameterValues{});
    WriteBytes(dir / "cut.param", good.substr(0, 23 * 25));
    WriteBytes(dir / "bad24.param", good.substr(0, 23 * 25) + "1,2\n");
    WriteBytes(dir / "comma.param", "4,66E-2\n");
    WriteBytes(dir / "limit.param", good + "[limits]\nXmax=5\nPe=-1\n");
    const struct {
        std::string path;
        const char* message;
        // Counts from 1; 0 stands for a failure that belongs to no line, such as a missing file or
        // a folder given as the path.
        int line;
    } cases[] = {
        {dir / "cut.param", "Invalid input", 24},
        {dir / "bad24.param", "Invalid input", 24},
        {dir / "comma.param", "Invalid input", 1},
        {dir / "limit.param", "Invalid input", 27},  // the good Xmax before it is not taken either
        {dir / "missing.param", "File not found", 0},
        {dir.path().string(), "Access denied", 0},
    };
    for (const auto& c : cases) {
        AppliedForm f;
        // Moves the form away from the defaults, so an open that failed but reset the form would
        // be noticed. The limit set below does the same for the limits.
        f.Set(F::Vbx, "55");
        Limits limits;
        limits[Limit::Iamp] = 12;
        const Limits limits_before = limits;
        const Snapshot before(f);
        const int runs = f.fields.handler_runs();
        FileError err;
        EXPECT_FALSE(OpenParameterFile(c.path, f.form, f.fields, limits, err)) << c.path;
        EXPECT_EQ(limits, limits_before) << c.path;
        EXPECT_EQ(err.message, c.message) << c.path;
        EXPECT_EQ(err.line, c.line) << c.path;
        // The equal count rules out even a write that was put back afterwards, which the snapshots
        // alone could not show.
        EXPECT_EQ(f.fields.handler_runs(), runs) << c.path;
        const Snapshot after(f);
        ExpectSameDesign(before, after, c.path.c_str());
        EXPECT_EQ(after.field_texts, before.field_texts) << c.path;
    }
}

}  // namespace
}  // namespace korvanel

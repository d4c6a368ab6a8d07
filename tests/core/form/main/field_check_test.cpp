// Which field texts are marked, and the words that say what the design takes
// instead; the graph's summary of the marked fields.
#include <gtest/gtest.h>

#include "core/form/main/field_check.h"
#include "core/form/main/parameter_form.h"

namespace korvanel {
namespace {

using K = FieldProblemKind;
using F = InputField;

struct Case {
    F field;
    const char* text;
    K kind;
    const char* message;  // "" for a text that is fine
};

const Case kCases[] = {
    {F::Bl, "10.5", K::None, ""},
    {F::Bl, "  7", K::None, ""},  // leading blanks are read past
    {F::Le, "1e-3", K::None, ""},
    {F::Le, "0", K::None, ""},  // no division by Le
    {F::Re, "abc", K::NotANumber, "'abc' is not a number: Re counts as 0"},
    {F::Bl, "abc", K::NotANumber, "'abc' is not a number: Bl counts as 0, which the model cannot divide by, so it takes 1"},
    // The reading takes the whole text or nothing: a decimal comma gives 0.
    {F::Mms, "9,8", K::NotANumber, "'9,8' is not a number: Mms counts as 0"},
    {F::Mms, "9 ", K::NotANumber, "'9 ' is not a number: Mms counts as 0"},
    {F::Rms, "x", K::NotANumber, "'x' is not a number: Rms counts as 0, which the model cannot divide by"},
    {F::Vbx, "", K::Empty, "The field is empty: Vol counts as 0"},  // its caption
    {F::Sd, "   ", K::Empty, "The field is empty: Sd counts as 0, which the model cannot divide by"},
    {F::Cms, "2e+", K::ReadInPart, "'2e+' is read only in part: Cms counts as 2"},
    {F::Cms, "2e", K::NotANumber, "'2e' is not a number: Cms counts as 0"},
    {F::Rms, "0", K::Zero, "Rms cannot be 0: the model divides by it"},
    {F::Rbx, "-0.0", K::Zero, "Rbx cannot be 0: the model divides by it"},
    {F::Rco1, "1e-999", K::Zero, "Rco1 cannot be 0: the model divides by it"},  // too small: 0
    {F::Rlu1, "0", K::Zero, "Rlu1 cannot be 0: the model divides by it"},
    {F::Rgy1, "0", K::Zero, "Rgy1 cannot be 0: the model divides by it"},
    {F::InputLevel, "0", K::Zero, "Input Level cannot be 0: the model divides by it"},
    {F::Rgy2, "0", K::None, ""},  // no gyrator then, but nothing divides by it
    {F::Bl, "0", K::Zero, "Bl cannot be 0: the model divides by it, so it takes 1"},
    {F::Re, "inf", K::NotFinite, "'inf' cannot be used: Re counts as +Inf"},
    {F::Re, "-1e999", K::NotFinite, "'-1e999' cannot be used: Re counts as -Inf"},
    {F::Cgy, "NaN", K::NotFinite, "'NaN' cannot be used: Cgy counts as Nan"},
};

TEST(FieldCheck, JudgesTheTextAsTheFieldReadsIt) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(Info(c.field).name) + " '" + c.text + "'");
        const FieldProblem p = CheckField(c.field, c.text);
        EXPECT_EQ(p.kind, c.kind);
        EXPECT_EQ(p.message, c.message);
    }
}

// The check says what the form stores, never something else.
TEST(FieldCheck, TheValueNamedIsTheOneTheFormStores) {
    for (const Case& c : kCases) {
        if (c.kind != K::NotANumber && c.kind != K::ReadInPart) continue;
        ParameterForm form;
        form.FieldChanged(c.field, c.text);
        const double stored = form.Params().Input(c.field);
        if (c.field == F::Bl) {
            EXPECT_EQ(stored, 1.0) << c.text;
        } else if (c.kind == K::NotANumber) {
            EXPECT_EQ(stored, 0.0) << c.text;
        } else {
            EXPECT_EQ(stored, Info(c.field).conversion.ToStored(2.0)) << c.text;
        }
    }
}

TEST(FieldCheck, LongTextsAreQuotedByTheirStart) {
    const std::string digits(300, '1');
    EXPECT_EQ(CheckField(F::Re, digits).message,
              "'111111111111111111111111\xE2\x80\xA6' is too long to be read: Re counts as 0");
    // Never cut inside a character: 23 letters, then a two-byte one across the cut.
    const std::string text = std::string(23, 'a') + "\xC3\xA9" + "bc";
    EXPECT_EQ(CheckField(F::Re, text).message,
              "'" + std::string(23, 'a') + "\xE2\x80\xA6' is not a number: Re counts as 0");
}

TEST(FieldCheck, NoteNamesUpToThreeFieldsInTableOrder) {
    FieldProblems problems{};
    EXPECT_EQ(MarkedFieldsNote(problems), "");
    problems[static_cast<std::size_t>(F::Bl)] = CheckField(F::Bl, "abc");
    EXPECT_EQ(MarkedFieldsNote(problems), "Bl: not a number \xE2\x80\x93 see the marked fields");
    problems[static_cast<std::size_t>(F::Rms)] = CheckField(F::Rms, "0");
    problems[static_cast<std::size_t>(F::Sd)] = CheckField(F::Sd, "");
    EXPECT_EQ(MarkedFieldsNote(problems),
              "Sd: empty; Bl: not a number; Rms: cannot be 0 \xE2\x80\x93 see the marked fields");
    problems[static_cast<std::size_t>(F::Cms)] = CheckField(F::Cms, "1e-");
    problems[static_cast<std::size_t>(F::Re)] = CheckField(F::Re, "inf");
    EXPECT_EQ(MarkedFieldsNote(problems),
              "Sd: empty; Bl: not a number; Re: not finite; 2 more \xE2\x80\x93 see the marked fields");
}

}  // namespace
}  // namespace korvanel

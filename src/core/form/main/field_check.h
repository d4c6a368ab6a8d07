#pragma once
#include <array>
#include <string>
#include <string_view>

#include "core/model/parameter_set.h"

// Which texts of the input fields the design cannot be trusted with, and what
// to tell the user about them. The fields' reading stays as it is (anything
// that is not a whole number counts as 0): a design file or a habit built on
// it keeps its meaning, and the user is shown what was taken instead.
namespace korvanel {

enum class FieldProblemKind {
    None,
    Empty,        // nothing typed: counts as 0
    NotANumber,   // "abc", "9,8", too long: counts as 0
    ReadInPart,   // "1e+": the reading drops the end
    Zero,         // 0 where the model divides by the value
    NotFinite,    // "inf", "nan", "1e999"
};

struct FieldProblem {
    FieldProblemKind kind = FieldProblemKind::None;
    std::string message;  // for the field's tooltip; "" when the text is fine
    bool operator==(const FieldProblem&) const = default;
};

// The verdict on `text` as field `f` reads it, e.g.
// "'abc' is not a number: Bl counts as 0".
FieldProblem CheckField(InputField f, std::string_view text);

// Whether the model divides by the field's value, so that 0 cannot be used.
bool IsDivisor(InputField f);

using FieldProblems = std::array<FieldProblem, kInputFieldCount>;

// The graph's one-line summary of the marked fields, e.g.
// "Bl: not a number – see the marked fields"; "" when none is marked.
std::string MarkedFieldsNote(const FieldProblems& problems);

}  // namespace korvanel

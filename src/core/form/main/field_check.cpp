#include "core/form/main/field_check.h"

#include <cmath>

#include "core/text/number_text.h"

namespace korvanel {

namespace {

// The longest text ParseEditValue reads at all.
constexpr std::size_t kMaxReadLength = 255;
// Longer texts are quoted by their start, so a tooltip stays one line.
constexpr std::size_t kMaxQuoted = 24;

std::string Quoted(std::string_view text) {
    std::string q = "'";
    if (text.size() > kMaxQuoted) {
        // Cut before a UTF-8 continuation byte's run ends, never inside a character.
        std::size_t cut = kMaxQuoted;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0u) == 0x80u) --cut;
        q.append(text.substr(0, cut));
        q += "\xE2\x80\xA6";  // an ellipsis
    } else {
        q.append(text);
    }
    q += "'";
    return q;
}

std::string CountsAs(InputField f, double shown) {
    return std::string(Info(f).label) + " counts as " + FormatShortest(shown);
}

// What follows a reading of 0 in a field the model divides by.
std::string ZeroConsequence(InputField f) {
    if (!IsDivisor(f)) return {};
    // The form replaces a force factor of 0 by 1 (the cone velocity is divided by it).
    if (f == InputField::Bl) return ", which the model cannot divide by, so it takes 1";
    return ", which the model cannot divide by";
}

}  // namespace

bool IsDivisor(InputField f) {
    switch (f) {
        case InputField::Sd:    // the box's compliance, Vbx / Sd / Sd
        case InputField::Bl:    // Cmms = Mms / Bl / Bl, the cone velocity
        case InputField::Rms:   // Rrms = Bl^2 / Rms
        case InputField::Rbx:   // Rrbx = Bl^2 / Rbx
        case InputField::Rco1:  // the compensator's gain, Rco2 / Rco1
        // The gyrator's branch Rgy1 + j w Lgy, Lgy = Rgy1 Cgy Rgy2, is 0 with
        // Rgy1, and the compensator's gain divides by it.
        case InputField::Rgy1:
        case InputField::Rlu1:  // the Low-Up filter's gain, over Rlu1
        case InputField::InputLevel:  // the amplifier current's phase, I / V
            return true;
        default:
            return false;
    }
}

FieldProblem CheckField(InputField f, std::string_view text) {
    // Named by the caption beside the field, as the user sees it ("Vol").
    const std::string name(Info(f).label);
    std::size_t start = 0;
    while (start < text.size() && text[start] == ' ') ++start;
    const std::string_view body = text.substr(start);
    if (body.empty()) return {FieldProblemKind::Empty, "The field is empty: " + name + " counts as 0" + ZeroConsequence(f)};
    double strict = 0.0, loose = 0.0;
    const bool whole = ParseNumberToken(body, true, strict);
    if (text.size() > kMaxReadLength || !ParseNumberToken(body, false, loose)) {
        std::string why = text.size() > kMaxReadLength ? " is too long to be read: " : " is not a number: ";
        return {FieldProblemKind::NotANumber, Quoted(text) + why + name + " counts as 0" + ZeroConsequence(f)};
    }
    const double v = ParseEditValue(text);
    if (!whole) {
        // An exponent without digits is read as no exponent at all.
        return {FieldProblemKind::ReadInPart, Quoted(text) + " is read only in part: " + CountsAs(f, v)};
    }
    if (!std::isfinite(v)) {
        return {FieldProblemKind::NotFinite, Quoted(text) + " cannot be used: " + CountsAs(f, v)};
    }
    if (IsDivisor(f) && Info(f).conversion.ToStored(v) == 0) {
        std::string message = name + " cannot be 0: the model divides by it";
        if (f == InputField::Bl) message += ", so it takes 1";
        return {FieldProblemKind::Zero, message};
    }
    return {};
}

std::string MarkedFieldsNote(const FieldProblems& problems) {
    constexpr std::size_t kNamed = 3;  // more would crowd the graph's corner
    std::string note;
    std::size_t marked = 0;
    for (const InputFieldInfo& info : InputFields()) {
        const FieldProblemKind kind = problems[static_cast<std::size_t>(info.id)].kind;
        if (kind == FieldProblemKind::None) continue;
        if (++marked > kNamed) continue;
        if (!note.empty()) note += "; ";
        note += std::string(info.label) + ": ";
        switch (kind) {
            case FieldProblemKind::Empty: note += "empty"; break;
            case FieldProblemKind::NotANumber: note += "not a number"; break;
            case FieldProblemKind::ReadInPart: note += "read only in part"; break;
            case FieldProblemKind::Zero: note += "cannot be 0"; break;
            case FieldProblemKind::NotFinite: note += "not finite"; break;
            case FieldProblemKind::None: break;
        }
    }
    if (marked == 0) return {};
    if (marked > kNamed) note += "; " + std::to_string(marked - kNamed) + " more";
    return note + " \xE2\x80\x93 see the marked fields";
}

}  // namespace korvanel

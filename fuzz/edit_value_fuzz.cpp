// Typing into the input fields: a series of (field, text) edits through the
// in-memory fields on a form that starts from the defaults. After every edit
// the stored value is what the text reads as, Bl is never 0, and every
// read-only field shows a well-formed number that is the stored value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/form/main/memory_fields.h"
#include "core/form/main/parameter_form.h"
#include "core/text/number_text.h"
#include "field_text.h"
#include "fuzz_check.h"
#include "number_reference.h"

namespace {

using korvanel::DerivedField;
using korvanel::InputField;
using korvanel::fuzz::IsInfOrNanWord;
using korvanel::fuzz::ReferenceDecimal;
using korvanel::fuzz::SameDouble;
using korvanel::fuzz::WellFormed;

void CheckParse(const std::string& text) {
    const double v = korvanel::ParseEditValue(text);
    if (text.size() > 255) {
        FUZZ_CHECK(v == 0.0 && !std::signbit(v), "a text over 255 characters reads as 0");
        return;
    }
    // A plain decimal that we accept reads as the C library rounds it.
    std::size_t lead = 0;
    while (lead < text.size() && text[lead] == ' ') ++lead;
    const std::string_view number = std::string_view(text).substr(lead);
    double token_value = 0.0;
    if (korvanel::ParseNumberToken(number, false, token_value) && !IsInfOrNanWord(number)) {
        FUZZ_CHECK(SameDouble(v, token_value), "field and token readings differ for '" + text + "'");
        // An exponent sign without digits counts as exponent 0; the C
        // library would stop before the "E", so leave that part out.
        std::string_view plain = number;
        while (!plain.empty() && (plain.back() == '+' || plain.back() == '-' || plain.back() == 'e' ||
                                  plain.back() == 'E')) {
            plain.remove_suffix(1);
        }
        double reference = 0.0;
        FUZZ_CHECK(ReferenceDecimal(plain, reference), "strtod refuses an accepted text");
        FUZZ_CHECK(SameDouble(v, reference), "reads " + korvanel::FormatCsv(v) + " for '" + text + "'");
    }
    // The shortest text of the value reads back as the value, or, when ten
    // significant digits do not suffice, as its nearest ten-digit neighbour:
    // half a unit of the tenth digit away, plus the rounding of that
    // neighbour to a double (half an ulp, under 1.2e-16 of it).
    const std::string shortest = korvanel::FormatShortest(v);
    FUZZ_CHECK(shortest.size() <= 40, shortest);
    const double back = korvanel::ParseEditValue(shortest);
    FUZZ_CHECK(SameDouble(back, v) ||
                   (std::isfinite(v) && std::fabs(back - v) <= std::fabs(v) * 5e-10 + std::fabs(back) * 1.2e-16),
               "'" + shortest + "' does not read back as " + korvanel::FormatCsv(v));
    FUZZ_CHECK(WellFormed(korvanel::Format62(v), 6, 2), korvanel::Format62(v));
    FUZZ_CHECK(WellFormed(korvanel::Format53(v), 5, 3), korvanel::Format53(v));
}

// A read-only field shows either its layout text (never computed yet) or
// the value stored for it, times its display factor, as "%6.2f".
void CheckShown(const korvanel::ParameterForm& form, DerivedField f, double shown_value) {
    const std::string& text = form.DerivedText(f);
    if (text == korvanel::Info(f).control) return;
    FUZZ_CHECK(WellFormed(text, 6, 2), std::string(korvanel::Info(f).name) + " shows '" + text + "'");
    FUZZ_CHECK(text == korvanel::Format62(shown_value),
               std::string(korvanel::Info(f).name) + " shows '" + text + "', holds " + korvanel::FormatCsv(shown_value));
}

void CheckForm(const korvanel::ParameterForm& form, InputField edited, const std::string& text) {
    const korvanel::ParameterSet& p = form.Params();
    FUZZ_CHECK(p.Bl != 0.0, "Bl is 0");
    const double parsed = korvanel::ParseEditValue(text);
    const double expected = edited == InputField::Bl && parsed == 0.0
                                ? 1.0
                                : korvanel::Info(edited).conversion.ToStored(parsed);
    FUZZ_CHECK(SameDouble(p.Input(edited), expected), std::string(korvanel::Info(edited).name) + " stored wrongly");
    CheckShown(form, DerivedField::Lcms, p.Lcms * 1000);
    CheckShown(form, DerivedField::Cmms, p.Cmms * 1000);
    CheckShown(form, DerivedField::Rrms, p.Rrms);
    CheckShown(form, DerivedField::Cbx, p.Cbx * 1000);
    CheckShown(form, DerivedField::Lcbx, p.Lcbx * 1000);
    CheckShown(form, DerivedField::Rrbx, p.Rrbx);
    CheckShown(form, DerivedField::Lgy, p.Lgy);
    CheckShown(form, DerivedField::DipFreq, p.DipFreq);
    for (DerivedField f : {DerivedField::Ctot, DerivedField::Lctot}) {
        const std::string& t = form.DerivedText(f);
        FUZZ_CHECK(t == korvanel::Info(f).control || WellFormed(t, 6, 2), t);
    }
    for (DerivedField f : {DerivedField::Qtc, DerivedField::Qcomp}) {
        const std::string& t = form.DerivedText(f);
        FUZZ_CHECK(t == korvanel::Info(f).control || WellFormed(t, 5, 3), t);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    korvanel::fuzz::InputReader in(data, size);
    korvanel::ParameterForm form;
    korvanel::MemoryInputFields fields(form);
    form.WriteDefaults(fields);
    // Records: a field byte, then the text up to a NUL.
    for (int edits = 0; !in.AtEnd() && edits < 64; ++edits) {
        const auto field = static_cast<InputField>(in.Byte() % korvanel::kInputFieldCount);
        const std::string text = in.Text();
        CheckParse(text);
        if (fields.Text(field) == text) continue;  // an equal text runs nothing
        fields.WriteText(field, text);
        CheckForm(form, field, text);
    }
    return 0;
}

/*
 * Shows the design's limits as editable texts and writes them back as one complete set.
 */
#include "core/form/dialogs/limits_form.h"

#include "core/form/common/typed_number.h"
#include "core/text/significant_text.h"

namespace korvanel {

LimitsForm::LimitsForm(DesignEditor& design) : design_(design) {
    const Limits& limits = design.DesignLimits();
    for (const LimitInfo& info : LimitInfos()) {
        // An unset limit becomes an empty text, which Apply reads back as unset.
        texts_[static_cast<std::size_t>(info.id)] = limits.IsSet(info.id) ? FormatRoundTrip(limits[info.id]) : "";
    }
}

std::string LimitsForm::PowerText() const {
    double v = 0.0, r = 0.0;
    if (!ReadPositive(Text(Limit::Vamp), v) || !ReadPositive(load_, r)) return "";
    // v is a sine's peak, hence the 2: 40 V into 8 Ohm gives 1600 / 16 = 100 W.
    return "= " + FormatSignificant(v * v / (2.0 * r), 4) + " W into " + FormatSignificant(r, 4) + " Ohm";
}

bool LimitsForm::Apply(std::string& error) {
    // Starts with no limits set, so a skipped field clears its limit. The design is untouched
    // until every field has passed.
    Limits limits;
    for (const LimitInfo& info : LimitInfos()) {
        const std::string_view typed = TrimBlanks(Text(info.id));
        double value = 0.0;
        if (typed.empty()) continue;
        // Zero is caught here because ReadPositive would refuse it.
        if (ParseNumberToken(typed, true, value) && value == 0.0) continue;
        if (!ReadPositive(typed, value)) {
            error = std::string(info.name) + " must be a positive number in " + std::string(info.unit) +
                    ", or empty (or 0) for no limit.";
            return false;
        }
        limits[info.id] = value;
    }
    design_.SetLimits(limits);
    return true;
}

}  // namespace korvanel

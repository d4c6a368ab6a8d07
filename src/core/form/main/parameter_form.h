#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "core/model/parameter_set.h"

// The change handling of the 25 input fields and the read-only fields it
// fills: parse, store in SI units, recompute every derived value that depends
// on the changed input, and show the results. Knows nothing of widgets.
namespace korvanel {

enum class DerivedField { Lcms, Cmms, Rrms, Cbx, Lcbx, Rrbx, Ctot, Lctot, Qtc, Lgy, DipFreq, Qcomp };
inline constexpr std::size_t kDerivedFieldCount = 12;

struct DerivedFieldInfo {
    DerivedField id;
    std::string_view name;     // "Lcms"
    std::string_view control;  // "TbxLcms"
    std::string_view unit;     // unit label beside the field; empty for none
};
// In layout order.
const std::array<DerivedFieldInfo, kDerivedFieldCount>& DerivedFields();
const DerivedFieldInfo& Info(DerivedField f);

// The input fields as the form logic sees them. Writing a text runs the
// field's change handling at once, and only when the text differs from the
// one shown, exactly as an edit field of the toolkit does.
class InputFieldsView {
public:
    virtual ~InputFieldsView() = default;
    virtual void WriteText(InputField f, const std::string& text) = 0;
    virtual std::string Text(InputField f) const = 0;
};

class ParameterForm {
public:
    ParameterForm();

    // The change handler of field f, given the field's current text.
    void FieldChanged(InputField f, std::string_view text);

    // Writes the 25 default texts, in table order, through the view.
    void WriteDefaults(InputFieldsView& fields) const;

    // Recomputes Ctot, Lctot, Qtc for display.
    void UpdateSpeakerBoxValues();
    // Recomputes Lgy and DipFreq (stored) and Qcomp (shown).
    void UpdateCompensatorValues();
    // Recomputes every derived value from the stored inputs and shows them.
    void RecomputeAll();

    const ParameterSet& Params() const { return params_; }
    ParameterSet& MutableParams() { return params_; }
    const std::string& DerivedText(DerivedField f) const { return derived_text_[static_cast<std::size_t>(f)]; }

    // Called after every write of a read-only field's text.
    std::function<void(DerivedField, const std::string&)> on_derived_text;

private:
    void Show(DerivedField f, std::string text);
    void RecomputeCmms();
    void RecomputeLcms();
    void RecomputeRrms();
    void RecomputeBox();  // Cbx and Lcbx
    void RecomputeRrbx();

    ParameterSet params_;
    std::array<std::string, kDerivedFieldCount> derived_text_;
};

}  // namespace korvanel

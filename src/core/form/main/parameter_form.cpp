/*
 * Turns the text of an input field into a stored value and brings the read-only values that depend
 * on it up to date. FieldChanged parses and converts, then picks the steps for that field; they
 * work on the shared parameter set and pass their results, in display units, through Show. Single
 * elements must be refreshed before UpdateSpeakerBoxValues, which reads them from the set.
 * RecomputeAll runs the whole chain for values put into the set directly.
 */
#include "core/form/main/parameter_form.h"

#include <cmath>

#include "core/model/derived_elements.h"
#include "core/model/math_helpers.h"
#include "core/text/number_text.h"

namespace korvanel {

namespace {

using D = DerivedField;
// Info indexes this table by enum value, so the rows must stay in the order of DerivedField.
const std::array<DerivedFieldInfo, kDerivedFieldCount> kDerived{{
    {D::Lcms, "Lcms", "TbxLcms", "mH"},
    {D::Cmms, "Cmms", "TbxCmms", "mF"},
    {D::Rrms, "Rrms", "TbxRrms", "Ohm"},
    {D::Cbx, "Cbx", "TbxCbx", "mm/N"},
    {D::Lcbx, "Lcbx", "TbxLcbx", "mH"},
    {D::Rrbx, "Rrbx", "TbxRrbx", "Ohm"},
    {D::Ctot, "Ctot", "TbxCtot", "mm/N"},
    {D::Lctot, "Lctot", "TbxLctot", "mH"},
    {D::Qtc, "Qtc", "TbxQtc", ""},
    {D::Lgy, "Lgy", "TbxLgy", "Henry"},
    {D::DipFreq, "DipFreq", "TbxDipFreq", "Hz"},
    {D::Qcomp, "Qcomp", "TbxQcomp", ""},
}};

}  // namespace

const std::array<DerivedFieldInfo, kDerivedFieldCount>& DerivedFields() { return kDerived; }
const DerivedFieldInfo& Info(DerivedField f) { return kDerived[static_cast<std::size_t>(f)]; }

ParameterForm::ParameterForm() {
    // Until a value is computed a read-only field shows its layout text.
    for (const auto& d : kDerived) derived_text_[static_cast<std::size_t>(d.id)] = std::string(d.control);
}

void ParameterForm::Show(DerivedField f, std::string text) {
    // Kept even when no listener is set, so the form also works without a window.
    derived_text_[static_cast<std::size_t>(f)] = text;
    if (on_derived_text) on_derived_text(f, text);
}

// Each guarded value keeps its previous value on a zero denominator and is
// shown again all the same.
void ParameterForm::RecomputeLcms() {
    RefreshLcms(params_);
    Show(D::Lcms, Format62(params_.Lcms * 1000));
}

void ParameterForm::RecomputeCmms() {
    RefreshCmms(params_);
    Show(D::Cmms, Format62(params_.Cmms * 1000));
}

void ParameterForm::RecomputeRrms() {
    RefreshRrms(params_);
    Show(D::Rrms, Format62(params_.Rrms * 1));
}

void ParameterForm::RecomputeBox() {
    RefreshBox(params_);
    Show(D::Cbx, Format62(params_.Cbx * 1000));
    Show(D::Lcbx, Format62(params_.Lcbx * 1000));
}

void ParameterForm::RecomputeRrbx() {
    RefreshRrbx(params_);
    Show(D::Rrbx, Format62(params_.Rrbx * 1));
}

void ParameterForm::FieldChanged(InputField f, std::string_view text) {
    const double v = ParseEditValue(text);
    params_.Input(f) = Info(f).conversion.ToStored(v);
    switch (f) {
        case InputField::Sd:
            RecomputeBox();
            UpdateSpeakerBoxValues();
            break;
        case InputField::Bl:
            // Replaced before the steps below, so they all calculate with 1 and not with the typed
            // 0.
            if (v == 0) params_.Bl = 1;
            RecomputeLcms();
            RecomputeCmms();
            RecomputeRrms();
            RecomputeBox();
            RecomputeRrbx();
            UpdateSpeakerBoxValues();
            break;
        case InputField::Re:
            UpdateSpeakerBoxValues();
            break;
        case InputField::Cms:
            RecomputeLcms();
            UpdateSpeakerBoxValues();
            break;
        case InputField::Mms:
            RecomputeCmms();
            UpdateSpeakerBoxValues();
            break;
        case InputField::Rms:
            RecomputeRrms();
            UpdateSpeakerBoxValues();
            break;
        case InputField::Vbx:
            RecomputeBox();
            UpdateSpeakerBoxValues();
            break;
        case InputField::Rbx:
            // UpdateSpeakerBoxValues does not read Rrbx, so nothing further follows.
            RecomputeRrbx();
            break;
        case InputField::Rco1:
        case InputField::Rco2:
        case InputField::Cco1:
        case InputField::Rgy1:
        case InputField::Rgy2:
        case InputField::Cgy:
            UpdateCompensatorValues();
            break;
        default:
            break;
    }
}

// Sets no parameter itself: the values arrive when the view reports the new texts to FieldChanged.
void ParameterForm::WriteDefaults(InputFieldsView& fields) const {
    for (const auto& info : InputFields()) fields.WriteText(info.id, std::string(info.default_text));
}

void ParameterForm::UpdateSpeakerBoxValues() {
    const ParameterSet& p = params_;
    if (p.Cbx + p.Cms == 0) return;
    // With Cbx and Cms both 0.001, ctot is 0.0005, shown as 0.5 mm/N; a Bl of 10 then makes lctot
    // 0.05, shown as 50 mH.
    const double ctot = p.Cbx * p.Cms / (p.Cbx + p.Cms);
    Show(D::Ctot, Format62(ctot * 1000));
    const double lctot = p.Bl * ctot * p.Bl;
    Show(D::Lctot, Format62(lctot * 1000));
    // One compliance of 0 gives a ctot of 0 and ends here: Ctot and Lctot show 0 while Qtc keeps
    // its earlier text.
    if (lctot == 0) return;
    const double qtc = ParallelReal(p.Re, p.Rrms) * std::sqrt(p.Cmms / lctot);
    Show(D::Qtc, Format53(qtc));
}

void ParameterForm::UpdateCompensatorValues() {
    ParameterSet& p = params_;
    RefreshCompensator(p);
    Show(D::Lgy, Format62(p.Lgy));
    // Each of these returns leaves the DipFreq and Qcomp texts as they were; the last two also
    // keep zero out of the divisions below.
    if (p.Lgy == 0) return;
    if (p.Cco1 == 0) return;
    if (p.Rco1 + p.Rgy1 == 0) return;
    Show(D::DipFreq, Format62(p.DipFreq));
    // Lgy 0.1 and Cco1 0.001 give a root of 10; over a resistance sum of 20 that is 0.5.
    const double qcomp = std::sqrt(p.Lgy / p.Cco1) / (p.Rco1 + p.Rgy1);
    Show(D::Qcomp, Format53(qcomp));
}

// Takes Bl as it stands, so a caller that stores values directly must replace a 0 beforehand.
void ParameterForm::RecomputeAll() {
    RecomputeLcms();
    RecomputeCmms();
    RecomputeRrms();
    RecomputeBox();
    RecomputeRrbx();
    UpdateSpeakerBoxValues();
    UpdateCompensatorValues();
}

}  // namespace korvanel

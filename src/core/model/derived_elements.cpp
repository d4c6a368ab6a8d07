/*
 * Recomputes the derived elements in place, each function writing its own results into the set;
 * none reads what another writes, so their order in RefreshDerived is free.
 */
#include "core/model/derived_elements.h"

#include <cmath>

#include "core/model/math_helpers.h"

namespace korvanel {

void RefreshLcms(ParameterSet& p) { p.Lcms = (p.Bl * p.Cms) * p.Bl; }

void RefreshCmms(ParameterSet& p) {
    if (p.Bl != 0) p.Cmms = (p.Mms / p.Bl) / p.Bl;
}

void RefreshRrms(ParameterSet& p) {
    if (p.Rms != 0) p.Rrms = (p.Bl * p.Bl) / p.Rms;
}

void RefreshBox(ParameterSet& p) {
    if (p.Sd != 0) p.Cbx = ((p.Vbx / p.Sd) / p.Sd) * 7.14e-6;
    // Needs the Cbx of the line above; with Sd at 0 it uses the one kept from before.
    p.Lcbx = (p.Bl * p.Cbx) * p.Bl;
}

void RefreshRrbx(ParameterSet& p) {
    if (p.Rbx != 0) p.Rrbx = (p.Bl * p.Bl) / p.Rbx;
}

void RefreshCompensator(ParameterSet& p) {
    p.Lgy = p.Rgy1 * p.Cgy * p.Rgy2;
    // Lgy is already updated here, even when DipFreq keeps its old value.
    if (p.Lgy == 0 || p.Cco1 == 0 || p.Rco1 + p.Rgy1 == 0) return;
    p.DipFreq = 1 / (2 * kPi * std::sqrt(p.Cco1 * p.Lgy));
}

void RefreshDerived(ParameterSet& p) {
    RefreshLcms(p);
    RefreshCmms(p);
    RefreshRrms(p);
    RefreshBox(p);
    RefreshRrbx(p);
    RefreshCompensator(p);
}

}  // namespace korvanel

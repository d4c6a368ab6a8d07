#pragma once
#include "core/model/parameter_set.h"

// The derived elements of a parameter set, from its inputs. The form shows
// them as the fields change; whoever changes inputs directly (a scaled copy
// of a design, a value stepped through a range) brings them back in step
// with the same formulas. Each guarded element keeps its previous value
// when its denominator is zero.
namespace korvanel {

void RefreshLcms(ParameterSet& p);
void RefreshCmms(ParameterSet& p);
void RefreshRrms(ParameterSet& p);
void RefreshBox(ParameterSet& p);  // Cbx and Lcbx
void RefreshRrbx(ParameterSet& p);
// Lgy and, where it is defined, the compensator's dip frequency.
void RefreshCompensator(ParameterSet& p);

// Every derived element the sweep reads.
void RefreshDerived(ParameterSet& p);

}  // namespace korvanel

#pragma once
#include <span>
#include <string>

#include "core/model/curve_store.h"
#include "core/model/extra_curves.h"
#include "core/variation/step_family.h"
#include "core/variation/tolerance_analysis.h"

// A variation's curves as tables for other tools, the same from the command
// line's --export and from the graph's "Export Curves As...": a step family
// one column per step, a spread its statistics per point.
namespace korvanel {

// The .csv text of `family` for `curves` and then `extras`: "f_Hz", then for
// each curve and each step the amplitude in physical units (graph units for
// an extra curve), headed "<NAME>=<value>_<unit>" ("Vbx=30_dB"; the value in
// the shortest text that reads back exactly, '/' in the unit as '_'), each
// prefixed "<CURVE>:" when the file holds more than one curve
// ("Spl:Vbx=30_dB"). Numbers with 9 significant digits.
std::string StepFamilyCsv(const StepFamily& family, std::span<const Curve> curves,
                          std::span<const ExtraCurve> extras = {});

// The .csv text of the spreads `result` holds of `curves` and then `extras`
// (those it does not hold are left out): one row per point, the frequency,
// then the amplitude's nominal, p5, p50, p95, min and max, then, for one of
// the twelve, the phase's likewise:
//   f_Hz,nominal,p5,p50,p95,min,max[,phase_nominal,...,phase_max]
// With more than one curve, a block per curve under "# <CURVE>". Numbers as
// FormatCsv writes them (17 digits, "nan" where a point has no spread).
std::string SpreadCsv(const ToleranceResult& result, std::span<const Curve> curves,
                      std::span<const ExtraCurve> extras = {});

}  // namespace korvanel

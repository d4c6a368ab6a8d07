#pragma once
#include <vector>

#include "core/model/parameter_set.h"

// The response the networks are to give the whole chain: a closed-box
// high-pass of order 2, or a measured or computed response read from a file.
namespace korvanel {

struct OptimizeTarget {
    bool from_file = false;
    double fc = 0.0, q = 0.0;                // closed-box high-pass of order 2
    std::vector<double> freq, level_db;      // from_file: an FRD's levels
    // The Spl is compared with the target shifted by a level: by default one
    // fitted to the band (the chain's gain left free), or this one, fixed, so
    // that what a flat response costs in level shows.
    bool level_fixed = false;
    double level = 0.0;                      // dB, with level_fixed
    // Or the level fitted to the start design, then fixed: the shape is
    // reached at the level the design plays now, not bought with tens of dB
    // of it. Overrides level_fixed and level.
    bool level_held = false;
};

// The target's level in dB at f: 20·log10|H(jω)| with H(s) = s²/(s² + s·ωc/Q + ωc²), or the file's
// level linear in log f; NaN outside a file's frequencies.
double TargetLevel(const OptimizeTarget& t, double f);

// The box's own cut-off from the fields' values (fc of the driver in its closed box, as the program's
// Qtc/Ctot computations imply: read parameter_form.cpp); the default target is 0.7 × this, Q 0.707.
double BoxCutoff(const ParameterSet& design);

// The target a designer starts from: 0.7 × BoxCutoff, Q 0.707.
OptimizeTarget DefaultTarget(const ParameterSet& design);

}  // namespace korvanel

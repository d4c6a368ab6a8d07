#pragma once
#include "core/fit/impedance_model.h"
#include "core/fit/measured_band.h"

// Where the solve starts: the classical reading of an impedance curve, its
// level below the peak, the peak and the width of the peak.
namespace korvanel {

// Re from the smallest magnitude below the peak; fs and Zmax at the peak;
// f1 < fs < f2 where the magnitude crosses sqrt(Zmax Re); Qms from them, and
// the motional elements that resonate at fs with that Qms and peak height;
// Le from the highest point.
FreeAirElements FreeAirStart(const MeasuredBand& band);

// The box elements that, in parallel with the driver's, move the resonance
// to the band's peak (Lcbx) and set its height (Rrbx). One that comes out
// non-positive is made large, where it barely matters.
BoxElements BoxStart(const MeasuredBand& band, const FreeAirElements& driver);

}  // namespace korvanel

#pragma once
#include <limits>
#include <vector>

// A measured impedance curve as the fit takes it, and the band it fits.
namespace korvanel {

struct ImpedanceData {
    std::vector<double> freq;       // Hz, increasing
    std::vector<double> magnitude;  // ohms
    std::vector<double> phase_deg;  // empty when unknown: the fit uses magnitudes only
};

// Inclusive at both ends; the whole data by default.
struct FitBand {
    double low = 0.0, high = std::numeric_limits<double>::infinity();
};

}  // namespace korvanel

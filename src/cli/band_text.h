#pragma once
#include <string>

namespace korvanel::cli {

// Reads "LOW-HIGH", two finite numbers split at the dash that is no
// exponent's sign ("1e-3-20" is 0.001 to 20). False when it is not that.
bool ParseBandText(const std::string& value, double& low, double& high);

}  // namespace korvanel::cli

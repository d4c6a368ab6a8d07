#pragma once
#include <string>
#include <string_view>

#include "core/model/frequency_range.h"

namespace korvanel {

// The band a dialog's two fields hold, over the sweep of `settings`: two
// frequencies in Hz above 0, the lower first, with a sweep point between
// them (inclusive). False with a one-line sentence to show when it is not.
bool ReadTypedBand(std::string_view low_text, std::string_view high_text, const SweepSettings& settings,
                   double& low, double& high, std::string& error);

}  // namespace korvanel

/*
 * Turns a typed band into two numbers without comparing them.
 */
#include "band_text.h"

#include <cmath>
#include <string_view>

#include "core/text/number_text.h"

namespace korvanel::cli {

bool ParseBandText(const std::string& value, double& low, double& high) {
    std::size_t dash = std::string::npos;
    // Starting at 1 keeps a leading minus as a sign: "-5-20" splits at index 2, into "-5" and
    // "20".
    for (std::size_t i = 1; i < value.size() && dash == std::string::npos; ++i) {
        if (value[i] == '-' && value[i - 1] != 'e' && value[i - 1] != 'E') dash = i;
    }
    return dash != std::string::npos && ParseNumberToken(std::string_view(value).substr(0, dash), true, low) &&
           ParseNumberToken(std::string_view(value).substr(dash + 1), true, high) && std::isfinite(low) &&
           std::isfinite(high);
}

}  // namespace korvanel::cli

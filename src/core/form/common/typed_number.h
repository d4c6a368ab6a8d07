#pragma once
#include <cmath>
#include <string_view>

#include "core/text/number_text.h"

// Numbers as a dialog's fields hold them: typed, maybe with blanks around.
namespace korvanel {

inline std::string_view TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A typed frequency, Q or value: finite and above 0.
inline bool ReadPositive(std::string_view typed, double& out) { return ParsePositiveNumber(TrimBlanks(typed), out); }

// A typed level in dB: any finite number.
inline bool ReadFinite(std::string_view typed, double& out) {
    return ParseNumberToken(TrimBlanks(typed), true, out) && std::isfinite(out);
}

}  // namespace korvanel

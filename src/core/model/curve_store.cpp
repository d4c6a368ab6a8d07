/*
 * Maps curves to their short names and back through one table, which must keep the order of Curve.
 */
#include "core/model/curve_store.h"

namespace korvanel {

namespace {
constexpr std::array<std::string_view, kCurveCount> kNames{
    "Zspkr", "ZspkrInBox", "Zzobel", "ZzobelSpkrBox", "LowUp", "Comp",
    "All", "ConeVelocity", "SpeakerX", "Spl", "AmpV", "AmpI"};
}

std::string_view CurveName(Curve c) { return kNames[static_cast<std::size_t>(c)]; }

// Matches the whole name, case included; `out` is untouched when nothing matches.
bool FindCurve(std::string_view name, Curve& out) {
    for (std::size_t i = 0; i < kCurveCount; ++i) {
        if (kNames[i] == name) {
            out = static_cast<Curve>(i);
            return true;
        }
    }
    return false;
}

}  // namespace korvanel

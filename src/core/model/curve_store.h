#pragma once
#include <array>
#include <cstddef>
#include <string_view>

#include "core/model/extra_curves.h"

// The twelve response curves of one sweep: an amplitude and a phase array of
// 1001 samples each. The order is the drawing order and the colour slot.
namespace korvanel {

enum class Curve { Zspkr, ZspkrInBox, Zzobel, ZzobelSpkrBox, LowUp, Comp, All, ConeVelocity, SpeakerX, Spl, AmpV, AmpI };
inline constexpr std::size_t kCurveCount = 12;
inline constexpr std::size_t kSweepPoints = 1001;

using Samples = std::array<double, kSweepPoints>;

struct CurveStore {
    std::array<Samples, kCurveCount> amplitude{};
    std::array<Samples, kCurveCount> phase{};
    double sweep_freq = 0.0;  // the frequency of the last point computed
    // Max SPL, Max Input and group delay; the sweep leaves them alone, the
    // headroom computation (core/headroom) fills them from the twelve.
    ExtraCurveArrays<kSweepPoints> extra{};

    Samples& Amp(Curve c) { return amplitude[static_cast<std::size_t>(c)]; }
    Samples& Phase(Curve c) { return phase[static_cast<std::size_t>(c)]; }
    const Samples& Amp(Curve c) const { return amplitude[static_cast<std::size_t>(c)]; }
    const Samples& Phase(Curve c) const { return phase[static_cast<std::size_t>(c)]; }
};

std::string_view CurveName(Curve c);
bool FindCurve(std::string_view name, Curve& out);

}  // namespace korvanel

#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/model/limits.h"

// The curves computed from a sweep beside the twelve: how loud the design
// plays and how much input it takes before its first limit, and the group
// delay of the acoustic output. They carry an amplitude only (no phase).
namespace korvanel {

enum class ExtraCurve { MaxSpl, MaxInput, GroupDelay };
inline constexpr std::size_t kExtraCurveCount = 3;

struct ExtraCurveInfo {
    ExtraCurve id;
    std::string_view name;     // "MaxSpl", as the command line names it
    std::string_view caption;  // "Max SPL"
    std::string_view unit;     // the graph's unit: "dB", "dBV", "ms"
};

const std::array<ExtraCurveInfo, kExtraCurveCount>& ExtraCurveInfos();
const ExtraCurveInfo& Info(ExtraCurve c);
bool FindExtraCurve(std::string_view name, ExtraCurve& out);

// Which extra curves are shown.
using ShownExtras = std::array<bool, kExtraCurveCount>;

// The binding limit of a point where none is (no limit set, or no finite ratio).
inline constexpr std::uint8_t kNoBindingLimit = 0xFF;

template <std::size_t N>
struct ExtraCurveArrays {
    // In graph units: Max SPL in dB, Max Input in dBV, group delay in ms.
    std::array<std::array<double, N>, kExtraCurveCount> amplitude{};
    // Per point, the limit reached first (a Limit's index), or kNoBindingLimit.
    std::array<std::uint8_t, N> binding{};
    // Max SPL and Max Input were computed: at least one limit was set.
    bool headroom = false;
    // The limits they were computed with (for the limit lines and the readout).
    Limits limits{};

    std::array<double, N>& Amp(ExtraCurve c) { return amplitude[static_cast<std::size_t>(c)]; }
    const std::array<double, N>& Amp(ExtraCurve c) const { return amplitude[static_cast<std::size_t>(c)]; }
    // Whether curve `c` holds values: the group delay always, the other two with a limit set.
    bool Available(ExtraCurve c) const { return c == ExtraCurve::GroupDelay || headroom; }
};

}  // namespace korvanel

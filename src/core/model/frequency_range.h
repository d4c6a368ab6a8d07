#pragma once
#include <array>
#include <cstdint>
#include <string_view>

// The eight sweep ranges of the "Frequencies" group and the network switches.
namespace korvanel {

struct FrequencyRange {
    std::string_view caption;  // "1-1000"
    std::int32_t freq_low;     // Hz
    std::int32_t decade_count;
};

inline constexpr std::array<FrequencyRange, 8> kRanges{{
    {"1-100", 1, 2},
    {"1-1000", 1, 3},
    {"10-100", 10, 1},
    {"10-1000", 10, 2},
    {"10-10000", 10, 3},
    {"100-1000", 100, 1},
    {"100-10000", 100, 2},
    {"1000-10000", 1000, 1},
}};
// "1-1000", checked in the layout.
inline constexpr std::size_t kDefaultRangeIndex = 1;

// What the sweep reads besides the parameter set. The range starts as the
// pair of the button checked in the layout, so no sweep ever runs at 0 Hz.
struct SweepSettings {
    std::int32_t freq_low = kRanges[kDefaultRangeIndex].freq_low;
    std::int32_t decade_count = kRanges[kDefaultRangeIndex].decade_count;
    bool use_compensator = false;
    bool use_low_up = false;
    bool use_zobel = false;
};

// The settings of range `index` (into kRanges) with the given switches.
SweepSettings SettingsForRange(std::size_t index, bool use_compensator, bool use_low_up, bool use_zobel);

// Index into kRanges of the caption, or -1.
int FindRange(std::string_view caption);

}  // namespace korvanel

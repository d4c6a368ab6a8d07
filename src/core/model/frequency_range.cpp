/*
 * Turns a row of the range table into sweep settings and finds a row by its exact caption.
 */
#include "core/model/frequency_range.h"

namespace korvanel {

// The index is not checked, so FindRange's -1 must be caught before this call.
SweepSettings SettingsForRange(std::size_t index, bool use_compensator, bool use_low_up, bool use_zobel) {
    SweepSettings s;
    s.freq_low = kRanges[index].freq_low;
    s.decade_count = kRanges[index].decade_count;
    s.use_compensator = use_compensator;
    s.use_low_up = use_low_up;
    s.use_zobel = use_zobel;
    return s;
}

int FindRange(std::string_view caption) {
    for (std::size_t i = 0; i < kRanges.size(); ++i) {
        if (kRanges[i].caption == caption) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace korvanel

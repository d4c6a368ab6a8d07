/*
 * Looks a caption up in kRanges by exact match, first match first.
 */
#include "frequency_range.h"

namespace korvanel {

int FindRange(std::string_view caption) {
    for (std::size_t i = 0; i < kRanges.size(); ++i) {
        if (kRanges[i].caption == caption) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace korvanel

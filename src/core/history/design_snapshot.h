#pragma once
#include <array>
#include <cstddef>
#include <string>

#include "core/model/frequency_range.h"
#include "core/model/limits.h"
#include "core/model/parameter_set.h"

// The design as the user made it, the unit of undo and of "changed since
// saved": the input fields' texts as typed (not the values parsed from them,
// so that undo brings back "4,7" and not "4.7"), the network switches, the
// checked range and the limits. Display settings (shown curves, colours,
// the graph's scales) are not part of it.
namespace korvanel {

struct DesignSnapshot {
    std::array<std::string, kInputFieldCount> fields{};
    bool compensator = false;
    bool low_up = false;
    bool zobel = false;
    std::size_t range = kDefaultRangeIndex;  // into kRanges
    Limits limits{};
    // The file the design belongs to ("" for none), which Save writes to:
    // undoing an Open brings back the file before it with its design.
    std::string file;
    bool operator==(const DesignSnapshot&) const = default;
};

}  // namespace korvanel

#pragma once
#include <array>
#include <string>

#include "core/model/curve_store.h"
#include "core/model/extra_curves.h"

// What a step family or a tolerance spread adds to the cursor's readout: a
// short range at the cursor, written onto the line of the curve it belongs
// to, so a family of forty steps or a spread of twelve curves makes no line
// of its own and the box stays a few lines high.
namespace korvanel {

struct ReadoutNotes {
    std::array<std::string, kCurveCount> curve;            // by slot; "" adds nothing
    std::array<std::string, kExtraCurveCount> extra;       // by ExtraCurve
    bool operator==(const ReadoutNotes&) const = default;
};

// The numbers' separator in a range, "70 … 85": an ellipsis, so a minus
// sign is never mistaken for it.
inline constexpr const char* kRangeDots = " \xE2\x80\xA6 ";  // in UTF-8

}  // namespace korvanel

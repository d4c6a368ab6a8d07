/*
 * Keeps one constant row of names and unit for each extra curve and finds rows by enum value or
 * exact name.
 */
#include "core/model/extra_curves.h"

namespace korvanel {

namespace {
// Rows stay in enum order, because Info uses the enum value as the index.
constexpr std::array<ExtraCurveInfo, kExtraCurveCount> kInfos{{
    {ExtraCurve::MaxSpl, "MaxSpl", "Max SPL", "dB"},
    {ExtraCurve::MaxInput, "MaxInput", "Max Input", "dBV"},
    {ExtraCurve::GroupDelay, "GroupDelay", "Group Delay", "ms"},
}};
}  // namespace

const std::array<ExtraCurveInfo, kExtraCurveCount>& ExtraCurveInfos() { return kInfos; }

const ExtraCurveInfo& Info(ExtraCurve c) { return kInfos[static_cast<std::size_t>(c)]; }

bool FindExtraCurve(std::string_view name, ExtraCurve& out) {
    for (const ExtraCurveInfo& info : kInfos) {
        if (info.name == name) {
            out = info.id;
            return true;
        }
    }
    return false;
}

}  // namespace korvanel

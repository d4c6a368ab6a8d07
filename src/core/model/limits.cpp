/*
 * Describes the design limits in one constant table, which the name lookup, the name list and the
 * test for set limits all walk.
 */
#include "core/model/limits.h"

#include <cmath>

namespace korvanel {

namespace {
// Rows stay in enum order: Info indexes with the enum value, and LimitNameList joins the names as
// they stand here.
constexpr std::array<LimitInfo, kLimitCount> kInfos{{
    {Limit::Xmax, "Xmax", "mm", "linear one-way peak excursion of the cone"},
    {Limit::Vamp, "Vamp", "V", "amplifier clip voltage (peak)"},
    {Limit::Iamp, "Iamp", "A", "amplifier current limit (peak)"},
    {Limit::Pe, "Pe", "W", "thermal power handling of the voice coil (sine, average)"},
    {Limit::Vline, "Vline", "V", "clip level of the equaliser stages (peak)"},
}};
}  // namespace

const std::array<LimitInfo, kLimitCount>& LimitInfos() { return kInfos; }

const LimitInfo& Info(Limit l) { return kInfos[static_cast<std::size_t>(l)]; }

bool FindLimit(std::string_view name, Limit& out) {
    for (const LimitInfo& info : kInfos) {
        if (info.name == name) {
            out = info.id;
            return true;
        }
    }
    return false;
}

std::string LimitNameList() {
    std::string names;
    for (const LimitInfo& info : kInfos) {
        if (!names.empty()) names += ", ";
        names += info.name;
    }
    return names;
}

bool Limits::IsSet(Limit l) const {
    // The comparison is false for a NaN as well as for zero and negatives; isfinite then rejects
    // positive infinity.
    const double v = (*this)[l];
    return v > 0.0 && std::isfinite(v);
}

bool Limits::AnySet() const {
    for (const LimitInfo& info : kInfos) {
        if (IsSet(info.id)) return true;
    }
    return false;
}

}  // namespace korvanel

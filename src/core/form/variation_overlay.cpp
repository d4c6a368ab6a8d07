/*
 * Keeps at most one variation in two optionals: each setter empties the other before storing its
 * own, so Family() and Tolerance() are never both non-null.
 */
#include "core/form/variation_overlay.h"

#include <utility>

namespace korvanel {

void VariationOverlay::SetFamily(StepFamily family) {
    // A pointer obtained earlier from Tolerance() is dangling after this.
    tolerance_.reset();
    family_ = std::move(family);
}

void VariationOverlay::SetTolerance(ToleranceResult result) {
    family_.reset();
    tolerance_ = std::move(result);
}

void VariationOverlay::Clear() {
    family_.reset();
    tolerance_.reset();
}

bool VariationOverlay::DropIfStale(const SweepSettings&) {
    return false;
}

void VariationOverlay::Draw(Canvas&, const GraphScales&, const ShownCurves&, const TraceColors&,
                            const ShownExtras&) const {}

std::vector<ReadoutLine> VariationOverlay::Readout(int, const ShownCurves&, const TraceColors&, bool,
                                                   const ShownExtras&) const {
    return {};
}

}  // namespace korvanel

#pragma once
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/graph/canvas.h"
#include "core/graph/cursor_readout.h"
#include "core/graph/graph_geometry.h"
#include "core/graph/graph_scales.h"
#include "core/graph/readout_notes.h"
#include "core/graph/tolerance_bands.h"
#include "core/graph/trace_colors.h"
#include "core/model/curve_store.h"
#include "core/model/extra_curves.h"
#include "core/model/frequency_range.h"
#include "core/variation/step_family.h"
#include "core/variation/tolerance_analysis.h"

// What the graph shows of a variation of the design: a value stepped through
// a family of curves, or the spread of the curves over the parts'
// tolerances. At most one at a time; it stays until cleared or until the
// curves are swept over another range or with other networks switched in.
// A change of the design's values keeps it: the family and the spread's own
// nominal then show the design as it was, the live curves as it is.
namespace korvanel {

// The graph's view of a spread: spans into `result`, which must outlive it.
struct ToleranceBandViews {
    std::vector<CurveSpreadView> curves;
    std::vector<ExtraSpreadView> extras;
    ToleranceBands Bands() const { return {curves, extras}; }
};
ToleranceBandViews BandViewsOf(const ToleranceResult& result);

class VariationOverlay {
public:
    VariationOverlay() = default;
    // The bands look into the spread held here.
    VariationOverlay(const VariationOverlay&) = delete;
    VariationOverlay& operator=(const VariationOverlay&) = delete;

    void SetFamily(StepFamily family);
    void SetTolerance(ToleranceResult result);
    void Clear();
    bool Empty() const { return !family_ && !tolerance_; }
    const StepFamily* Family() const { return family_ ? &*family_ : nullptr; }
    const ToleranceResult* Tolerance() const { return tolerance_ ? &*tolerance_ : nullptr; }

    // Forgets what was swept over another range or grid than `settings`, or
    // with other networks switched in. True when something was dropped.
    bool DropIfStale(const SweepSettings& settings);

    // What PlotCurves draws under the live curves: the family's steps (none
    // without a family) and the spread's bands (nullptr without a spread).
    std::span<const CurveStore> FamilySteps() const;
    const ToleranceBands* Bands() const { return tolerance_ ? &bands_ : nullptr; }

    // The family or the spread alone, as PlotCurves draws it under the live curves.
    void Draw(Canvas& canvas, const GraphScales& scales, const ShownCurves& show, const TraceColors& colors,
              const ShownExtras& extras, GraphGeometry geometry = {}) const;
    // What the cursor's readout adds to the shown curves' lines at sweep
    // point `index`: the family's range over its steps, or the spread's band.
    ReadoutNotes Notes(int index, const ShownCurves& show, const ShownExtras& extras) const;

    // "Export Curves As..." while a variation is shown: the family one column
    // per step, the spread its statistics per point (core/variation/
    // variation_export.h), of `curves` and `extras` as far as the variation
    // holds them; a .csv file only. False with a one-line message.
    bool Export(const std::string& path, bool csv, std::span<const Curve> curves, std::span<const ExtraCurve> extras,
                std::string& error) const;

private:
    std::optional<StepFamily> family_;
    std::optional<ToleranceResult> tolerance_;
    ToleranceBandViews views_;  // into tolerance_
    ToleranceBands bands_{};
};

}  // namespace korvanel

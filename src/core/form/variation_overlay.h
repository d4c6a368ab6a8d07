#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/graph/canvas.h"
#include "core/graph/cursor_readout.h"
#include "core/graph/graph_scales.h"
#include "core/graph/trace_colors.h"
#include "core/model/curve_store.h"
#include "core/model/extra_curves.h"
#include "core/model/frequency_range.h"
#include "core/variation/step_family.h"
#include "core/variation/tolerance_analysis.h"

// What the graph shows of a variation of the design: a value stepped through
// a family of curves, or the spread of the curves over the parts'
// tolerances. At most one at a time; it stays until cleared or until the
// curves are swept over another range.
namespace korvanel {

class VariationOverlay {
public:
    void SetFamily(StepFamily family);
    void SetTolerance(ToleranceResult result);
    void Clear();
    bool Empty() const { return !family_ && !tolerance_; }
    const StepFamily* Family() const { return family_ ? &*family_ : nullptr; }
    const ToleranceResult* Tolerance() const { return tolerance_ ? &*tolerance_ : nullptr; }

    // Forgets what was swept over another range or grid than `settings`.
    // True when something was dropped.
    bool DropIfStale(const SweepSettings& settings);

    // Drawn under the live curves (a family) or around them (a spread).
    void Draw(Canvas& canvas, const GraphScales& scales, const ShownCurves& show, const TraceColors& colors,
              const ShownExtras& extras) const;
    // The cursor's lines for sweep point `index`, after the live curves' own.
    std::vector<ReadoutLine> Readout(int index, const ShownCurves& show, const TraceColors& colors, bool white_bkgd,
                                     const ShownExtras& extras) const;

private:
    std::optional<StepFamily> family_;
    std::optional<ToleranceResult> tolerance_;
    SweepSettings settings_{};
};

}  // namespace korvanel

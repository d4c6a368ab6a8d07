/*
 * Holds the one variation shown with the live curves, a step family or a tolerance spread, and
 * draws, annotates and exports it. Both setters clear the old variation first, so at most one
 * optional is filled, and the other methods branch on which one. The bands are spans into the
 * stored spread, so spread, views and bands are set and cleared together.
 */
#include "core/form/graph/variation_overlay.h"

#include <utility>

#include "core/files/safe_save.h"
#include "core/graph/step_family.h"
#include "core/variation/variation_export.h"

namespace korvanel {

namespace {

SpreadSamples SamplesOf(const CurveSpread& s) { return {s.nominal, s.p5, s.p95, s.min, s.max}; }

// Two sweeps match only if start, decade count and all three switches are equal; the start is
// compared exactly, with no tolerance.
bool SameSweep(const SweepSettings& a, const SweepSettings& b) {
    return a.freq_low == b.freq_low && a.decade_count == b.decade_count && a.use_compensator == b.use_compensator &&
           a.use_low_up == b.use_low_up && a.use_zobel == b.use_zobel;
}

}  // namespace

ToleranceBandViews BandViewsOf(const ToleranceResult& result) {
    ToleranceBandViews v;
    for (const CurveSpreads& s : result.spreads) v.curves.push_back({s.curve, SamplesOf(s.amplitude), SamplesOf(s.phase)});
    for (const ExtraSpread& s : result.extra_spreads) v.extras.push_back({s.curve, SamplesOf(s.amplitude)});
    return v;
}

void VariationOverlay::SetFamily(StepFamily family) {
    Clear();
    family_ = std::move(family);
}

// The order matters: the result is moved into the member before the views are built, because spans
// into the parameter would dangle on return. The bands in turn look into views_, so they come
// last.
void VariationOverlay::SetTolerance(ToleranceResult result) {
    Clear();
    tolerance_ = std::move(result);
    views_ = BandViewsOf(*tolerance_);
    bands_ = views_.Bands();
}

void VariationOverlay::Clear() {
    family_.reset();
    tolerance_.reset();
    views_ = {};
    bands_ = {};
}

bool VariationOverlay::DropIfStale(const SweepSettings& settings) {
    // An empty optional counts as not stale, so with nothing held this returns false.
    const bool stale = (family_ && !SameSweep(family_->settings, settings)) ||
                       (tolerance_ && !SameSweep(tolerance_->settings, settings));
    if (stale) Clear();
    return stale;
}

std::span<const CurveStore> VariationOverlay::FamilySteps() const {
    if (!family_) return {};
    return family_->steps;
}

void VariationOverlay::Draw(Canvas& canvas, const GraphScales& scales, const ShownCurves& show,
                            const TraceColors& colors, const ShownExtras& extras, GraphGeometry geometry) const {
    if (family_) DrawStepFamily(canvas, scales, family_->steps, show, colors, extras, geometry);
    if (tolerance_) DrawToleranceBands(canvas, scales, bands_, show, colors, extras, geometry);
}

ReadoutNotes VariationOverlay::Notes(int index, const ShownCurves& show, const ShownExtras& extras) const {
    if (family_) return StepFamilyNotes(family_->steps, index, show, extras);
    if (tolerance_) return ToleranceNotes(bands_, index, show, extras);
    return {};
}

bool VariationOverlay::Export(const std::string& path, bool csv, std::span<const Curve> curves,
                              std::span<const ExtraCurve> extras, std::string& error) const {
    // With no variation there is nothing to write, and error is left untouched.
    if (Empty()) return false;
    if (!csv) {
        error = family_ ? "A step family is written one column per step" : "A tolerance spread is written as a table";
        error += ", to a .csv file only; Clear Variation first to export the design's curves as .frd or .zma.";
        return false;
    }
    std::vector<ExtraCurve> held_extras;
    std::string text;
    if (family_) {
        for (ExtraCurve x : extras) {
            // Availability is judged by the first step alone; a family without steps exports no
            // extras.
            if (!family_->steps.empty() && family_->steps.front().extra.Available(x)) held_extras.push_back(x);
        }
        text = StepFamilyCsv(*family_, curves, held_extras);
    } else {
        bool any = false;
        for (Curve c : curves) any = any || FindSpread(*tolerance_, c) != nullptr;
        for (ExtraCurve x : extras) any = any || FindSpread(*tolerance_, x) != nullptr;
        // One held curve is enough to go on: with three curves asked for and one in the spread,
        // the table is still written. Only when none is found does the export stop, before the
        // file is touched.
        if (!any) {
            error = "The tolerance spread holds none of the shown curves: show them and run Tolerances again.";
            return false;
        }
        text = SpreadCsv(*tolerance_, curves, extras);
    }
    FileError file_error;
    if (!SaveFileSafely(path, text, file_error)) {
        error = file_error.UserText();
        return false;
    }
    return true;
}

}  // namespace korvanel

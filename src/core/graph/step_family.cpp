/*
 * Draws one set of curves per step of a varied design value, and words the spread of those sets at
 * a chosen sweep point. Drawing makes two passes over the steps, first amplitude and phase, then
 * the extra curves on top, in colours that grow stronger toward the last step. The readout gathers
 * the steps' values at one index into a range and turns that into text.
 */
#include "core/graph/step_family.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/graph/extra_traces.h"
#include "core/graph/trace_drawing.h"
#include "core/model/curve_quantity.h"
#include "core/text/significant_text.h"

namespace korvanel {

namespace {

constexpr std::int32_t kLastIndex = static_cast<std::int32_t>(kSweepPoints) - 1;
constexpr int kExtraWidth = 2;
constexpr int kDigits = 4;

// The lowest and highest of the steps' values at one point; a NaN is no value.
class ValueRange {
public:
    void Add(double v) {
        // With a NaN, the results of std::min and std::max would depend on the argument order, so
        // it is dropped first. Infinities are kept and can become a bound.
        if (std::isnan(v)) return;
        low_ = any_ ? std::min(low_, v) : v;
        high_ = any_ ? std::max(high_, v) : v;
        any_ = true;
    }
    // "steps 84.12 … 88.31 dB", or "" without a value.
    std::string Note(std::string_view unit) const {
        if (!any_) return {};
        std::string s = "steps ";
        s += FormatSignificant(low_, kDigits);
        s += kRangeDots;
        s += FormatSignificant(high_, kDigits);
        s += ' ';
        s += unit;
        return s;
    }

private:
    bool any_ = false;
    double low_ = 0.0, high_ = 0.0;
};

}  // namespace

Color StepColor(Color full, bool white_bkgd, std::size_t index, std::size_t count) {
    // A count of 1 would divide by zero below, and an index past the end would make the unsigned
    // count - 1 - index wrap round, so such cases return here.
    if (count < 2 || index + 1 >= count) return full;
    // With 4 steps the shares are 0.75, 0.5, 0.25 and none, so a channel of 200 on black becomes
    // 50, 100, 150 and 200.
    const double share = kFirstStepDimming * static_cast<double>(count - 1 - index) / static_cast<double>(count - 1);
    const double bg = white_bkgd ? 255.0 : 0.0;
    const auto mix = [&](std::uint32_t v) {
        return static_cast<std::uint32_t>(std::lround(v + (bg - v) * share));
    };
    return mix(RedOf(full)) | (mix(GreenOf(full)) << 8) | (mix(BlueOf(full)) << 16);
}

void DrawStepFamily(Canvas& canvas, const GraphScales& scales, std::span<const CurveStore> steps,
                    const ShownCurves& show, const TraceColors& colors, const ShownExtras& extras,
                    GraphGeometry geometry) {
    const bool white = scales.WhiteBkgd();
    // Forty or more traces at a time: the quick lines keep the family's
    // drawing well under its sweeps; the live curves drawn over it stay exact.
    canvas.SetDraftLines(true);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        for (std::size_t slot = 0; slot < kCurveCount; ++slot) {
            if (!show[slot]) continue;
            const Color color = StepColor(colors.slot[slot], white, i, steps.size());
            DispAmplitudeTrace(canvas, scales, kLastIndex, color, steps[i].amplitude[slot], geometry);
            DispPhaseTrace(canvas, scales, kLastIndex, color, steps[i].phase[slot], geometry);
        }
    }
    // The phase traces are dashed, so the pen goes back to solid here, even when no extra curve
    // follows.
    canvas.SetPenStyle(PenStyle::Solid);
    canvas.SetPenWidth(kExtraWidth);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        for (const ExtraCurveInfo& info : ExtraCurveInfos()) {
            if (!extras[static_cast<std::size_t>(info.id)] || !steps[i].extra.Available(info.id)) continue;
            // i counts all steps, including those without values for this curve, so a step's extra
            // curves get the same share of dimming as its other curves.
            const Color color = StepColor(ExtraCurveColor(info.id), white, i, steps.size());
            DispAmplitudeTrace(canvas, scales, kLastIndex, color, steps[i].extra.Amp(info.id), geometry);
        }
    }
    canvas.SetPenWidth(1);
    canvas.SetDraftLines(false);
}

ReadoutNotes StepFamilyNotes(std::span<const CurveStore> steps, int index, const ShownCurves& show,
                             const ShownExtras& extras) {
    ReadoutNotes notes;
    if (index < 0 || index > kLastIndex) return notes;
    const auto at = static_cast<std::size_t>(index);
    for (std::size_t slot = 0; slot < kCurveCount; ++slot) {
        if (!show[slot]) continue;
        const Curve c = static_cast<Curve>(slot);
        ValueRange range;
        // Converting before comparing keeps the smaller physical value first, even if a conversion
        // were to reverse the order.
        for (const CurveStore& step : steps) range.Add(PhysicalAmplitude(c, step.amplitude[slot][at]));
        notes.curve[slot] = range.Note(QuantityOf(c).unit);
    }
    for (const ExtraCurveInfo& info : ExtraCurveInfos()) {
        const auto k = static_cast<std::size_t>(info.id);
        if (!extras[k]) continue;
        ValueRange range;
        for (const CurveStore& step : steps) {
            if (step.extra.Available(info.id)) range.Add(step.extra.Amp(info.id)[at]);
        }
        notes.extra[k] = range.Note(info.unit);
    }
    return notes;
}

}  // namespace korvanel

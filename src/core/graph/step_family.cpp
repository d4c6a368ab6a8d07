#include "core/graph/step_family.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/graph/extra_traces.h"
#include "core/graph/trace_drawing.h"
#include "core/model/curve_quantity.h"
#include "core/text/significant_text.h"

namespace korvanel {

namespace {

constexpr std::int32_t kLastIndex = static_cast<std::int32_t>(kSweepPoints) - 1;
constexpr int kExtraWidth = 2;
constexpr int kDigits = 4;

std::string StepLine(const std::string& label, double value, std::string_view unit) {
    std::string s = label;
    s += ": ";
    s += FormatSignificant(value, kDigits);
    s += ' ';
    s += unit;
    return s;
}

}  // namespace

Color StepColor(Color full, bool white_bkgd, std::size_t index, std::size_t count) {
    if (count < 2 || index + 1 >= count) return full;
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
    canvas.SetPenStyle(PenStyle::Solid);
    canvas.SetPenWidth(kExtraWidth);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        for (const ExtraCurveInfo& info : ExtraCurveInfos()) {
            if (!extras[static_cast<std::size_t>(info.id)] || !steps[i].extra.Available(info.id)) continue;
            const Color color = StepColor(ExtraCurveColor(info.id), white, i, steps.size());
            DispAmplitudeTrace(canvas, scales, kLastIndex, color, steps[i].extra.Amp(info.id), geometry);
        }
    }
    canvas.SetPenWidth(1);
    canvas.SetDraftLines(false);
}

std::vector<ReadoutLine> StepFamilyReadout(std::span<const CurveStore> steps, std::span<const std::string> labels,
                                           int index, const ShownCurves& show, const TraceColors& colors,
                                           bool white_bkgd, const ShownExtras& extras) {
    std::vector<ReadoutLine> lines;
    if (index < 0 || index > kLastIndex) return lines;
    const auto at = static_cast<std::size_t>(index);
    const std::size_t count = std::min(steps.size(), labels.size());
    for (std::size_t slot = 0; slot < kCurveCount; ++slot) {
        if (!show[slot]) continue;
        const Curve c = static_cast<Curve>(slot);
        for (std::size_t i = 0; i < count; ++i) {
            lines.push_back({StepLine(labels[i], PhysicalAmplitude(c, steps[i].amplitude[slot][at]), QuantityOf(c).unit),
                             StepColor(colors.slot[slot], white_bkgd, i, count)});
        }
    }
    for (const ExtraCurveInfo& info : ExtraCurveInfos()) {
        if (!extras[static_cast<std::size_t>(info.id)]) continue;
        for (std::size_t i = 0; i < count; ++i) {
            if (!steps[i].extra.Available(info.id)) continue;
            lines.push_back({StepLine(labels[i], steps[i].extra.Amp(info.id)[at], info.unit),
                             StepColor(ExtraCurveColor(info.id), white_bkgd, i, count)});
        }
    }
    return lines;
}

}  // namespace korvanel

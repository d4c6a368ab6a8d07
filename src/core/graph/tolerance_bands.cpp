#include "core/graph/tolerance_bands.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "core/graph/extra_traces.h"
#include "core/graph/phase_wrap.h"
#include "core/graph/trace_drawing.h"
#include "core/model/curve_quantity.h"
#include "core/text/significant_text.h"

namespace korvanel {

namespace {

constexpr std::int32_t kLastIndex = static_cast<std::int32_t>(kSweepPoints) - 1;
constexpr int kExtraWidth = 2;
constexpr int kDigits = 4;
constexpr const char* kDegree = "\xC2\xB0";  // in UTF-8

// The extremes a little toward the background, so the nominal stands out
// between them; less than a held reference's half-way blend.
Color ExtremeColor(Color c, bool white_bkgd) {
    const double bg = white_bkgd ? 255.0 : 0.0;
    const auto mix = [&](std::uint32_t v) {
        return static_cast<std::uint32_t>(std::lround(v + (bg - v) * kExtremeDimming));
    };
    return mix(RedOf(c)) | (mix(GreenOf(c)) << 8) | (mix(BlueOf(c)) << 16);
}

bool Holds(const SpreadSamples& s) {
    return s.nominal.size() >= kSweepPoints && s.p5.size() >= kSweepPoints && s.p95.size() >= kSweepPoints &&
           s.min.size() >= kSweepPoints && s.max.size() >= kSweepPoints;
}

// The band from p5 to p95 as polygons: along p95, then back along p5. A
// point without both ends, or a phase whose nominal or either edge wraps,
// ends a piece; a 95th percentile that wrapped alone is drawn a turn up.
void ShadeBand(Canvas& canvas, std::int32_t shift, std::int32_t span, const SpreadSamples& s, bool wraps,
               Color color, double opacity, const GraphGeometry& geometry) {
    if (!Holds(s)) return;
    std::vector<CanvasPoint> upper, lower;
    const auto finish = [&] {
        if (upper.size() >= 2) {
            upper.insert(upper.end(), lower.rbegin(), lower.rend());
            canvas.ShadeArea(upper, color, opacity);
        }
        upper.clear();
        lower.clear();
    };
    double previous_high = 0.0;
    for (std::size_t i = 0; i < kSweepPoints; ++i) {
        // The 95th percentile never lies below the 5th: below it, it has
        // wrapped on its own, and a turn up keeps the band its true width.
        double high = s.p95[i];
        if (wraps && high < s.p5[i]) high += 360.0;
        // A polygon across a wrap of the nominal or of either edge would
        // span the plot's height.
        if (wraps && i > 0 &&
            (PhaseWraps(s.nominal[i - 1], s.nominal[i]) || PhaseWraps(s.p5[i - 1], s.p5[i]) ||
             PhaseWraps(previous_high, high))) {
            finish();
        }
        previous_high = high;
        CanvasPoint hi, lo;
        const auto at = static_cast<std::int64_t>(i);
        if (!TracePoint(shift, span, kLastIndex, at, high, hi.x, hi.y, geometry) ||
            !TracePoint(shift, span, kLastIndex, at, s.p5[i], lo.x, lo.y, geometry)) {
            finish();
            continue;
        }
        upper.push_back(hi);
        lower.push_back(lo);
    }
    finish();
}

constexpr const char* kBandName = "p5\xE2\x80\x93p95 ";  // with an en dash, in UTF-8

std::string Range(double low, double high, std::string_view unit) {
    std::string s = FormatSignificant(low, kDigits);
    s += kRangeDots;
    s += FormatSignificant(high, kDigits);
    s += unit;
    return s;
}

std::string UnitAfterSpace(std::string_view unit) {
    std::string u = " ";
    u += unit;
    return u;
}

}  // namespace

void DrawToleranceBands(Canvas& canvas, const GraphScales& scales, const ToleranceBands& bands,
                        const ShownCurves& show, const TraceColors& colors, const ShownExtras& extras,
                        GraphGeometry geometry) {
    const bool white = scales.WhiteBkgd();
    const double opacity = white ? kBandOpacityWhite : kBandOpacityBlack;
    const auto curve_shown = [&](const CurveSpreadView& v) { return show[static_cast<std::size_t>(v.curve)]; };
    const auto extra_shown = [&](const ExtraSpreadView& v) { return extras[static_cast<std::size_t>(v.curve)]; };
    // In slot order, as the live traces: a later slot's band over an earlier one's.
    for (std::size_t slot = 0; slot < kCurveCount; ++slot) {
        for (const CurveSpreadView& v : bands.curves) {
            if (static_cast<std::size_t>(v.curve) != slot || !curve_shown(v)) continue;
            ShadeBand(canvas, scales.AmplitudeShift(), scales.AmplitudeSpan(), v.amplitude, false, colors.slot[slot],
                      opacity, geometry);
            ShadeBand(canvas, scales.PhaseShift(), scales.PhaseSpan(), v.phase, true, colors.slot[slot], opacity,
                      geometry);
        }
    }
    for (const ExtraSpreadView& v : bands.extras) {
        if (!extra_shown(v)) continue;
        ShadeBand(canvas, scales.AmplitudeShift(), scales.AmplitudeSpan(), v.amplitude, false,
                  ExtraCurveColor(v.curve), opacity, geometry);
    }
    // The extremes, then the nominals over every band and extreme.
    for (const bool nominal : {false, true}) {
        for (std::size_t slot = 0; slot < kCurveCount; ++slot) {
            for (const CurveSpreadView& v : bands.curves) {
                if (static_cast<std::size_t>(v.curve) != slot || !curve_shown(v)) continue;
                const Color color = colors.slot[slot];
                if (nominal) {
                    DispAmplitudeTrace(canvas, scales, kLastIndex, color, v.amplitude.nominal, geometry);
                    DispPhaseTrace(canvas, scales, kLastIndex, color, v.phase.nominal, geometry);
                    continue;
                }
                const Color dim = ExtremeColor(color, white);
                for (const auto& s : {v.amplitude.min, v.amplitude.max}) {
                    DispAmplitudeTrace(canvas, scales, kLastIndex, dim, s, geometry);
                }
                for (const auto& s : {v.phase.min, v.phase.max}) DispPhaseTrace(canvas, scales, kLastIndex, dim, s, geometry);
            }
        }
        canvas.SetPenWidth(nominal ? kExtraWidth : 1);
        for (const ExtraSpreadView& v : bands.extras) {
            if (!extra_shown(v)) continue;
            const Color color = ExtraCurveColor(v.curve);
            if (nominal) {
                DispAmplitudeTrace(canvas, scales, kLastIndex, color, v.amplitude.nominal, geometry);
            } else {
                DispAmplitudeTrace(canvas, scales, kLastIndex, ExtremeColor(color, white), v.amplitude.min, geometry);
                DispAmplitudeTrace(canvas, scales, kLastIndex, ExtremeColor(color, white), v.amplitude.max, geometry);
            }
        }
        canvas.SetPenWidth(1);
    }
    canvas.SetPenStyle(PenStyle::Solid);
}

ReadoutNotes ToleranceNotes(const ToleranceBands& bands, int index, const ShownCurves& show,
                            const ShownExtras& extras) {
    ReadoutNotes notes;
    if (index < 0 || index > kLastIndex) return notes;
    const auto i = static_cast<std::size_t>(index);
    for (const CurveSpreadView& v : bands.curves) {
        const auto slot = static_cast<std::size_t>(v.curve);
        if (slot >= kCurveCount || !show[slot] || !Holds(v.amplitude) || !Holds(v.phase)) continue;
        const Curve c = v.curve;
        std::string text = kBandName;
        text += Range(PhysicalAmplitude(c, v.amplitude.p5[i]), PhysicalAmplitude(c, v.amplitude.p95[i]),
                      UnitAfterSpace(QuantityOf(c).unit));
        text += ", ";
        text += Range(v.phase.p5[i], v.phase.p95[i], kDegree);
        notes.curve[slot] = std::move(text);
    }
    for (const ExtraSpreadView& v : bands.extras) {
        const auto k = static_cast<std::size_t>(v.curve);
        if (k >= kExtraCurveCount || !extras[k] || !Holds(v.amplitude)) continue;
        notes.extra[k] = kBandName + Range(v.amplitude.p5[i], v.amplitude.p95[i], UnitAfterSpace(Info(v.curve).unit));
    }
    return notes;
}

}  // namespace korvanel

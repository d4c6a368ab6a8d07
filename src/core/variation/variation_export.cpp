/*
 * Builds .csv text in memory from finished results: a step family as one wide table, a tolerance
 * run's spreads as one table per curve. Headings and cells are appended by separate code, so both
 * must go through curves, steps and statistics in the same order. The frequency opens each row,
 * and each later cell brings its own leading comma.
 */
#include "core/variation/variation_export.h"

#include "core/model/curve_quantity.h"
#include "core/model/frequency_grid.h"
#include "core/text/number_text.h"
#include "core/text/significant_text.h"

namespace korvanel {

namespace {

constexpr int kDigits = 9;

std::string ColumnUnit(std::string_view unit) {
    std::string u(unit);
    for (char& ch : u) {
        if (ch == '/') ch = '_';
    }
    return u;
}

// Adds one heading per entry of family.values, while the rows take one cell per entry of
// family.steps, so the two must run in parallel. Two curves with three steps give curve 1's three
// columns, then curve 2's three.
void AppendStepColumns(std::string& text, std::string_view curve, std::string_view unit, bool prefixed,
                       const StepFamily& family) {
    for (double v : family.values) {
        text += ',';
        if (prefixed) {
            text += curve;
            text += ':';
        }
        text += StepTargetName(family.target);
        text += '=';
        text += FormatRoundTrip(v);
        text += '_';
        text += ColumnUnit(unit);
    }
}

void AppendSpreadCells(std::string& text, const CurveSpread& s, std::size_t k) {
    // The same order as the names in kAmplitudeColumns and kPhaseColumns; a change here needs both
    // changed.
    for (const Samples* col : {&s.nominal, &s.p5, &s.p50, &s.p95, &s.min, &s.max}) {
        text += ',';
        text += FormatCsv((*col)[k]);
    }
}

void AppendBlockHeader(std::string& text, std::string_view name, bool blocks) {
    if (!blocks) return;
    text += "# ";
    text += name;
    text += '\n';
}

constexpr const char* kAmplitudeColumns = "f_Hz,nominal,p5,p50,p95,min,max";
// Starts with a comma because it is appended straight after the amplitude columns.
constexpr const char* kPhaseColumns = ",phase_nominal,phase_p5,phase_p50,phase_p95,phase_min,phase_max";

}  // namespace

std::string StepFamilyCsv(const StepFamily& family, std::span<const Curve> curves, std::span<const ExtraCurve> extras) {
    const bool prefixed = curves.size() + extras.size() > 1;
    std::string text = "f_Hz";
    for (Curve c : curves) AppendStepColumns(text, CurveName(c), QuantityOf(c).unit, prefixed, family);
    for (ExtraCurve c : extras) AppendStepColumns(text, Info(c).name, Info(c).unit, prefixed, family);
    text += '\n';
    // The rows' frequencies are worked out from this one set of settings, so the steps must all
    // have been swept on that grid.
    const SweepSettings& s = family.settings;
    for (std::size_t i = 0; i < kSweepPoints; ++i) {
        text += FormatSignificant(SweepFrequency(s.freq_low, s.decade_count, static_cast<int>(i)), kDigits, true);
        for (Curve c : curves) {
            for (const CurveStore& step : family.steps) {
                text += ',';
                text += FormatSignificant(PhysicalAmplitude(c, step.Amp(c)[i]), kDigits, true);
            }
        }
        for (ExtraCurve c : extras) {
            for (const CurveStore& step : family.steps) {
                text += ',';
                text += FormatSignificant(step.extra.Amp(c)[i], kDigits, true);
            }
        }
        text += '\n';
    }
    return text;
}

std::string SpreadCsv(const ToleranceResult& result, std::span<const Curve> curves, std::span<const ExtraCurve> extras) {
    // Counted before any text is written, since the first block must know whether others follow.
    // Three curves asked for with one held give a plain table without a "# " line; none held gives
    // an empty text.
    std::size_t held = 0;
    for (Curve c : curves) held += FindSpread(result, c) != nullptr ? 1 : 0;
    for (ExtraCurve c : extras) held += FindSpread(result, c) != nullptr ? 1 : 0;
    const bool blocks = held > 1;
    std::string text;
    for (Curve c : curves) {
        const CurveSpreads* s = FindSpread(result, c);
        if (s == nullptr) continue;
        AppendBlockHeader(text, CurveName(c), blocks);
        text += kAmplitudeColumns;
        text += kPhaseColumns;
        text += '\n';
        for (std::size_t k = 0; k < kSweepPoints; ++k) {
            text += FormatCsv(result.freq[k]);
            AppendSpreadCells(text, s->amplitude, k);
            AppendSpreadCells(text, s->phase, k);
            text += '\n';
        }
    }
    // An extra curve has no phase spread, so these tables have 7 columns where those above have
    // 13.
    for (ExtraCurve c : extras) {
        const ExtraSpread* s = FindSpread(result, c);
        if (s == nullptr) continue;
        AppendBlockHeader(text, Info(c).name, blocks);
        text += kAmplitudeColumns;
        text += '\n';
        for (std::size_t k = 0; k < kSweepPoints; ++k) {
            text += FormatCsv(result.freq[k]);
            AppendSpreadCells(text, s->amplitude, k);
            text += '\n';
        }
    }
    return text;
}

}  // namespace korvanel

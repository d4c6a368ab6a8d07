/*
 * Writes the stored curves as a comma-separated table, one row per sweep point, each row built as
 * a string before it goes to the stream.
 */
#include "core/files/csv_export.h"

#include <string>

#include "core/model/sweep.h"
#include "core/text/number_text.h"

namespace korvanel {

// Returns nothing, so a caller who must know of a failed write has to look at the state of `out`.
void WriteCurvesCsv(std::ostream& out, const CurveStore& curves, std::int32_t freq_low, std::int32_t decade_count) {
    std::string line = "i,f";
    for (std::size_t c = 0; c < kCurveCount; ++c) {
        const std::string name(CurveName(static_cast<Curve>(c)));
        line += "," + name + "_amp," + name + "_ph";
    }
    out << line << '\n';
    for (std::size_t i = 0; i < kSweepPoints; ++i) {
        line = std::to_string(i);
        line += ',';
        line += FormatCsv(SweepFrequency(freq_low, decade_count, static_cast<int>(i)));
        for (std::size_t c = 0; c < kCurveCount; ++c) {
            line += ',';
            // Written as stored, without the PhysicalAmplitude conversion the table in
            // curve_export.cpp applies.
            line += FormatCsv(curves.amplitude[c][i]);
            line += ',';
            line += FormatCsv(curves.phase[c][i]);
        }
        out << line << '\n';
    }
}

}  // namespace korvanel

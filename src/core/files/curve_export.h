#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/model/curve_store.h"
#include "core/model/frequency_range.h"

// Curves written for other tools: FRD (a frequency response), ZMA (an
// impedance) and CSV (any number of curves side by side), in physical units.
namespace korvanel {

enum class ExportFormat { Frd, Zma, Csv };

// From the path's extension, any case (".frd", ".zma", ".csv"); false for any other.
bool ExportFormatOf(std::string_view path, ExportFormat& out);

struct ExportSource {
    const CurveStore* curves = nullptr;
    SweepSettings settings;    // range and switches the curves were computed with
    std::string design_name;   // as the window title shows it
};

// "" when `curves` may be written as `format`, else the one-line reason: frd and zma take exactly
// one curve; zma only one of the four impedance curves, e.g.
// "Spl (Spl Spkr+box) is not an impedance; a .zma file holds an impedance curve".
// A CSV file takes one curve or more, each once.
//
// `extras` (Max SPL, Max Input, group delay) follow the curves: in a CSV file as columns of their
// own ("MaxSpl_dB,MaxSpl_limit" with the binding limit's name, "MaxInput_dBV", "GroupDelay_ms"),
// in an FRD file alone with a phase of 0, never in a ZMA file; an extra curve that holds no values
// (Max SPL and Max Input without a limit set) is a problem too.
std::string ExportProblem(ExportFormat format, const std::vector<Curve>& curves,
                          const std::vector<ExtraCurve>& extras = {}, const CurveStore* store = nullptr);

// The file's text. FRD/ZMA: "* " comment lines (program and version, the curve's caption and
// units, the design's name, the range, the switches), then one line per sweep point: frequency,
// physical amplitude, phase in degrees, single spaces. CSV: the header
// "f_Hz,Spl_dB,Spl_deg,..." then one row per point. Every number has 9 significant digits;
// non-finite samples are written as "Nan", "+Inf", "-Inf", never dropped.
// Precondition: ExportProblem(format, curves) is "" and source.curves is set.
std::string FormatExport(ExportFormat format, const ExportSource& source, const std::vector<Curve>& curves,
                         const std::vector<ExtraCurve>& extras = {});

// Checks, formats and saves through SaveFileSafely: whole or not at all.
// False with a one-line message in `error` (the problem above, or FileError::UserText()).
bool ExportCurves(const std::string& path, ExportFormat format, const ExportSource& source,
                  const std::vector<Curve>& curves, std::string& error, const std::vector<ExtraCurve>& extras = {});

}  // namespace korvanel

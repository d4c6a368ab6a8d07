#pragma once
#include <string>
#include <utility>
#include <vector>

#include "core/files/curve_export.h"
#include "drivers_option.h"
#include "fit_command.h"
#include "limit_option.h"
#include "netlist_option.h"
#include "optimize_command.h"
#include "time_option.h"
#include "tolerance_option.h"
#include "step_option.h"
#include "switch_options.h"
#include "core/graph/graph_scales.h"
#include "core/graph/trace_colors.h"
#include "core/model/frequency_range.h"
#include "core/model/parameter_set.h"

namespace korvanel::cli {

// One --export: the curves and the file they go to, in the format its extension names.
struct CurveExportRequest {
    std::vector<Curve> curves;
    std::vector<ExtraCurve> extras;  // Max SPL, Max Input, group delay, after the curves
    bool all = false;                // all=: the extras that can be computed join at run time
    ExportFormat format = ExportFormat::Csv;
    std::string path;
};

struct Options {
    std::string param_path;  // parameter file applied after the defaults, before the sets
    DriverOptions drivers;  // the library: drivers typed in after --param, the listing, the save
    std::vector<std::pair<InputField, std::string>> sets;  // applied in order
    std::vector<LimitSetting> limits;  // applied in order, after --param
    std::string write_param_path;  // where to save the resulting parameter set
    // The range and switches: the command line's, else the --param file's
    // once it is read (TakeFileSwitches), else the defaults.
    int range_index = static_cast<int>(kDefaultRangeIndex);
    bool use_compensator = false;
    bool use_low_up = false;
    bool use_zobel = false;
    SwitchesGiven switches_given;
    std::string csv_path;  // "-" for standard output
    std::vector<CurveExportRequest> exports;  // written in order
    NetlistOptions netlist;  // --netlist and --netlist-lib
    bool derived = false;
    std::string png_path;
    std::string svg_path;
    std::string reference_path;  // parameter file of a design drawn as the reference in the pictures
    std::vector<std::string> measurement_paths;  // measurement files drawn in the pictures, at most 4
    FitOptions fit;  // the fit run after --param and --set, before any output
    OptimizeOptions optimize;  // run after the fit, before any output
    bool step_active = false;  // --step: the curves once per value of `step`
    StepRequest step;
    ShownCurves show{};  // none: the grid alone
    ShownExtras show_extras{};
    bool headroom = false;  // --headroom: print the headroom over the band
    TimeOptions time;  // --time and --poles
    ToleranceOptions tolerance;  // --tolerance and its options: the spread over sampled designs
    bool white = false;
    bool legend = false;  // --legend: the graph window's legend over the pictures
    ScalePositions scale = kDefaultScalePositions;
    bool help = false;
    bool version = false;
};

// Parses the arguments after the program name. On a usage error returns
// false and puts a one-line message into `error`.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
// The checks that depend on the range and switches, which with --param wait
// until its file has been read: ParseOptions runs them only without one.
bool CheckSwitchedOptions(const Options& opt, std::string& error);

std::string UsageText();

}  // namespace korvanel::cli

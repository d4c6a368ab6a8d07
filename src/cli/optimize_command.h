#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "core/form/main/parameter_form.h"
#include "core/model/frequency_range.h"
#include "core/model/limits.h"
#include "core/optimize/network_optimizer.h"

// The command line's optimisation of the networks' values for a target
// response, typed into the input fields as a user types them.
namespace korvanel::cli {

struct OptimizeOptions {
    bool active = false;          // --optimize given
    OptimizeTarget target;        // fc, Q and level of "fc=HZ,qt=Q[,level=DB|hold]"; a file's filled by RunOptimize
    std::string target_path;      // the FRD file of the target, or empty
    bool free_given = false;
    std::vector<InputField> free; // --free; every component of the switched-in networks when not given
    ESeries series = ESeries::E24;
    bool band_given = false;
    double band_low = 0.0, band_high = 0.0;  // Hz; the sweep range when not given
    std::string band_text;        // as typed, for the messages
    bool tuned = false;           // --free, --series or --band given
    bool series_given = false;
    bool bounds_given = false;
    PartBounds bounds;            // --bounds; the defaults when not given
};

// Whether `arg` is one of --optimize, --free, --series, --band, --bounds (each takes a value).
bool IsOptimizeOption(const std::string& arg);

// Takes an optimisation option and its value. False with a one-line usage message in `error` when the
// value is malformed.
bool ParseOptimizeOption(const std::string& arg, const std::string& value, OptimizeOptions& options,
                         std::string& error);

// The checks that need every option: --free, --series, --band, --bounds without --optimize; no network
// switched in; a free name not of a switched-in network; a band empty or outside the sweep range;
// bounds that hold no value of the series. False with a one-line usage message.
// `band_wanted`: another option (--headroom, --yield, --sensitivity) takes --band too, so it may come
// without --optimize.
bool CheckOptimizeOptions(const OptimizeOptions& options, const SweepSettings& settings, std::string& error,
                          bool band_wanted = false);

// The lines of the help text for the optimisation options.
const char* OptimizeUsageText();

// Reads a file target, optimises the design in the form with the networks of `settings`, types the
// rounded values into `fields` (display unit, 9 significant digits) and writes the report lines to
// `report`: name, value, unit, tab-separated; with a limit set in `limits`, the report also gives
// max_level and start_max_level. False with a one-line message in `error`, nothing typed and nothing
// written, when the target file cannot be read or the optimisation fails.
bool RunOptimize(const OptimizeOptions& options, const SweepSettings& settings, const Limits& limits,
                 ParameterForm& form, InputFieldsView& fields, std::ostream& report, std::string& error);

}  // namespace korvanel::cli

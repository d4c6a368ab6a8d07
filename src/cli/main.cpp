#include <algorithm>
#include <iostream>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli_options.h"
#include "headroom_command.h"
#include "time_command.h"
#include "tolerance_command.h"
#include "core/files/base_name.h"
#include "core/files/csv_export.h"
#include "core/files/curve_export.h"
#include "core/files/safe_save.h"
#include "core/form/dialogs/fit_values.h"
#include "core/form/main/memory_fields.h"
#include "core/form/main/parameter_apply.h"
#include "core/form/main/parameter_form.h"
#include "core/graph/graph_geometry.h"
#include "core/graph/legend.h"
#include "core/graph/measurement_traces.h"
#include "core/graph/plot_curves.h"
#include "core/graph/reference_curves.h"
#include "core/headroom/headroom_curves.h"
#include "core/measure/measurement_file.h"
#include "core/model/limits.h"
#include "core/model/sweep.h"
#include "core/text/display_text.h"
#include "core/form/graph/variation_overlay.h"
#include "core/variation/step_family.h"
#include "core/variation/variation_export.h"
#include "render/picture_files.h"
#include "sound/sound_file.h"

namespace {

// The graph window's picture of the sweep, as the scale and display options
// set it up, into the PNG and SVG files asked for.
bool WritePictures(const korvanel::cli::Options& opt, const korvanel::CurveStore& curves,
                   const korvanel::SweepSettings& settings, const korvanel::ReferenceCurves* reference,
                   std::span<const korvanel::Measurement> measurements,
                   std::span<const korvanel::CurveStore> family, const korvanel::ToleranceResult* spread) {
    using namespace korvanel;
    GraphScales scales(opt.scale);
    scales.CbxWhiteBkgdClick(opt.white);
    const TraceColors colors = DefaultTraceColors();
    const ToleranceBandViews views = spread != nullptr ? BandViewsOf(*spread) : ToleranceBandViews{};
    const ToleranceBands bands = views.Bands();
    // The window's surface as it opens.
    const GraphGeometry geometry;
    const ShownTraces shown{&curves, settings.freq_low, settings.decade_count, opt.show, opt.show_extras, reference,
                            measurements.first(std::min(measurements.size(), kMaxMeasurements))};
    const std::string design = opt.param_path.empty() ? "Defaults" : DisplayText(BaseName(opt.param_path));
    const CurveLegend legend{shown, colors, LegendHeader(design, settings)};
    const render::DrawFunction draw = [&](Canvas& canvas) {
        PlotCurves(canvas, scales, curves, settings.freq_low, settings.decade_count, opt.show, colors, {}, reference,
                   measurements, opt.show_extras, family, spread != nullptr ? &bands : nullptr, geometry);
        if (opt.legend) DrawCurveLegend(canvas, scales, legend, geometry);
    };
    const int width = geometry.SurfaceWidth(), height = geometry.SurfaceHeight();
    std::string error;
    const bool ok = (opt.png_path.empty() || render::WritePng(opt.png_path, width, height, draw, error)) &&
                    (opt.svg_path.empty() || render::WriteSvg(opt.svg_path, width, height, draw, error));
    if (!ok) std::cerr << "korvanel-cli: " << error << '\n';
    return ok;
}

bool WriteCsv(const std::string& path, const korvanel::CurveStore& curves, const korvanel::SweepSettings& settings) {
    using namespace korvanel;
    if (path == "-") {
        WriteCurvesCsv(std::cout, curves, settings.freq_low, settings.decade_count);
        std::cout.flush();
        if (!std::cout) {
            std::cerr << "korvanel-cli: cannot write to standard output\n";
            return false;
        }
        return true;
    }
    // The whole table first, then a safe save: a failure midway leaves an
    // earlier file of that name as it was.
    std::ostringstream text;
    WriteCurvesCsv(text, curves, settings.freq_low, settings.decade_count);
    FileError err;
    if (!SaveFileSafely(path, text.str(), err)) {
        std::cerr << "korvanel-cli: " << err.UserText() << '\n';
        return false;
    }
    return true;
}

// The curves asked for by --export, named as the main window's title names
// the design: after its parameter file, or "Defaults".
bool WriteExports(const korvanel::cli::Options& opt, const korvanel::CurveStore& curves,
                  const korvanel::SweepSettings& settings, const korvanel::StepFamily* family) {
    using namespace korvanel;
    if (family != nullptr) {
        // One column per step: a table, always .csv (checked with the options).
        for (const cli::CurveExportRequest& e : opt.exports) {
            FileError err;
            const std::string text = StepFamilyCsv(*family, e.curves, cli::ExportedExtras(e, curves));
            if (!SaveFileSafely(e.path, text, err)) {
                std::cerr << "korvanel-cli: " << err.UserText() << '\n';
                return false;
            }
        }
        return true;
    }
    ExportSource source;
    source.curves = &curves;
    source.settings = settings;
    source.design_name = opt.param_path.empty() ? "Defaults" : DisplayText(BaseName(opt.param_path));
    for (const cli::CurveExportRequest& e : opt.exports) {
        std::string error;
        if (!ExportCurves(e.path, e.format, source, e.curves, error, cli::ExportedExtras(e, curves))) {
            std::cerr << "korvanel-cli: " << error << '\n';
            return false;
        }
    }
    return true;
}


// A design as the main window holds it: the form, its fields and its limits.
struct Design {
    korvanel::ParameterForm form;
    korvanel::MemoryInputFields fields{form};
    korvanel::Limits limits;
};

// The design of --reference: the defaults, then its file and its limits. Read before
// anything is written, so a file that cannot be read leaves no output.
bool OpenReference(const std::string& path, std::unique_ptr<Design>& out) {
    using namespace korvanel;
    auto design = std::make_unique<Design>();
    design->form.WriteDefaults(design->fields);
    FileError err;
    if (!OpenParameterFile(path, design->form, design->fields, design->limits, err)) {
        std::cerr << "korvanel-cli: " << err.UserText() << '\n';
        return false;
    }
    out = std::move(design);
    return true;
}

// The reference's sweep with the main design's range and switches.
std::unique_ptr<korvanel::ReferenceCurves> SweepReference(Design& design, const korvanel::SweepSettings& settings,
                                                          const std::string& path) {
    using namespace korvanel;
    design.form.UpdateCompensatorValues();
    auto curves = std::make_unique<CurveStore>();
    SweepCurves(design.form.Params(), settings, *curves);
    ComputeExtraCurves(design.form.Params(), settings, design.limits, *curves);
    return HoldReference(*curves, settings, BaseName(path));
}

// Every measurement of --measurement, read before anything is written.
bool ReadMeasurements(const std::vector<std::string>& paths, std::vector<korvanel::Measurement>& out) {
    using namespace korvanel;
    for (const std::string& path : paths) {
        Measurement m;
        FileError err;
        if (!ReadMeasurementFile(path, m, err)) {
            std::cerr << "korvanel-cli: " << err.UserText() << '\n';
            return false;
        }
        out.push_back(std::move(m));
    }
    return true;
}

// The fit of --fit-impedance or --fit-box, typed into the design's fields.
// Its report is kept in `report` until the outputs are written, so a refused
// fit, like a file that cannot be read, leaves no output at all.
bool RunFitOption(const korvanel::cli::FitOptions& fit, korvanel::ParameterForm& form,
                  korvanel::MemoryInputFields& fields, std::string& report) {
    using namespace korvanel;
    std::ostringstream text;
    std::string error;
    if (!cli::RunFitFiles(fit, form, fields, text, error)) {
        std::cerr << "korvanel-cli: " << error << '\n';
        return false;
    }
    report = text.str();
    return true;
}

// The optimisation of --optimize, typed into the design's fields; its report
// is kept until the outputs are written, as the fit's is.
bool RunOptimizeOption(const korvanel::cli::Options& opt, const korvanel::Limits& limits,
                       korvanel::ParameterForm& form, korvanel::MemoryInputFields& fields, std::string& report) {
    using namespace korvanel;
    const SweepSettings settings = SettingsForRange(static_cast<std::size_t>(opt.range_index), opt.use_compensator,
                                                    opt.use_low_up, opt.use_zobel);
    std::ostringstream text;
    std::string error;
    if (!cli::RunOptimize(opt.optimize, settings, limits, form, fields, text, error)) {
        std::cerr << "korvanel-cli: " << DisplayText(error) << '\n';
        return false;
    }
    report = text.str();
    return true;
}

int Run(const korvanel::cli::Options& given) {
    using namespace korvanel;
    ParameterForm form;
    MemoryInputFields fields(form);
    // The design's limits, as the main window keeps them beside the fields:
    // the --param file's when it has them, then every --limit. Saved with
    // the design, and what any computation against the limits takes.
    Limits limits;
    form.WriteDefaults(fields);
    FileError err;
    // The range and switches every step below uses: the file's where the
    // command line leaves them open.
    cli::Options opt = given;
    if (!opt.param_path.empty()) {
        DesignSwitches file_switches = cli::SwitchesOf(opt);
        if (!OpenParameterFile(opt.param_path, form, fields, limits, file_switches, err)) {
            std::cerr << "korvanel-cli: " << err.UserText() << '\n';
            return 1;
        }
        cli::TakeFileSwitches(file_switches, opt);
        std::string error;
        if (!cli::CheckSwitchedOptions(opt, error)) {
            std::cerr << "korvanel-cli: " << error << '\n';
            return 2;
        }
    }
    // The library is read, and every driver name checked, before anything is written.
    cli::DriverRun drivers(opt.drivers);
    if (const int status = drivers.Prepare(std::cerr); status != 0) return status;
    drivers.TypeInto(form, fields, limits);
    cli::ApplyLimitSettings(opt.limits, limits);
    // What needs a limit is a usage error without one, found before
    // anything is written.
    if (const std::string problem = cli::HeadroomProblem(opt, limits); !problem.empty()) {
        std::cerr << "korvanel-cli: " << problem << '\n';
        return 2;
    }
    std::unique_ptr<Design> reference_design;
    if (!opt.reference_path.empty() && !OpenReference(opt.reference_path, reference_design)) return 1;
    for (const auto& [field, text] : opt.sets) fields.WriteText(field, text);
    std::vector<Measurement> measurements;
    if (!ReadMeasurements(opt.measurement_paths, measurements)) return 1;
    std::string fit_report;
    if (opt.fit.mode != cli::FitMode::None && !RunFitOption(opt.fit, form, fields, fit_report)) return 1;

    std::string optimize_report;
    if (opt.optimize.active && !RunOptimizeOption(opt, limits, form, fields, optimize_report)) return 1;

    if (!drivers.CheckSave(form.Params(), limits, std::cerr)) return 2;
    // The design as its netlist takes it: checked before anything is written.
    const NetlistDesign netlist{form.Params(),
                                SettingsForRange(static_cast<std::size_t>(opt.range_index), opt.use_compensator,
                                                 opt.use_low_up, opt.use_zobel),
                                opt.param_path.empty() ? "Defaults" : DisplayText(BaseName(opt.param_path))};
    if (const std::string problem = cli::NetlistProblem(opt.netlist, netlist); !problem.empty()) {
        std::cerr << "korvanel-cli: " << problem << '\n';
        return 2;
    }
    // The time response's chain is built and its sound file read before
    // anything is written.
    cli::TimeRun time_run;
    form.UpdateCompensatorValues();
    sound::SndfileReader sound_reader;
    if (const int status = cli::PrepareTime(opt.time, form.Params(), netlist.settings, sound_reader, time_run, std::cerr);
        status != 0) {
        return status;
    }
    drivers.PrintList(std::cout, std::cerr);
    std::cout << fit_report << optimize_report;
    if (opt.derived) {
        for (const auto& d : DerivedFields()) {
            std::cout << d.name << '\t' << form.DerivedText(d.id) << '\t' << d.unit << '\n';
        }
    }
    if (!opt.write_param_path.empty() &&
        !SaveParameterFile(opt.write_param_path, form.Params(), cli::SwitchesOf(opt), limits, err)) {
        std::cerr << "korvanel-cli: " << err.UserText() << '\n';
        return 1;
    }
    if (!cli::WriteNetlists(opt.netlist, netlist, std::cerr)) return 1;
    const bool picture = !opt.png_path.empty() || !opt.svg_path.empty();
    if (!opt.csv_path.empty() || !opt.exports.empty() || picture || opt.headroom || opt.tolerance.active) {
        const SweepSettings settings = SettingsForRange(static_cast<std::size_t>(opt.range_index),
                                                        opt.use_compensator, opt.use_low_up, opt.use_zobel);
        form.UpdateCompensatorValues();
        auto curves = std::make_unique<CurveStore>();
        Sweeper sweeper;
        sweeper.Sweep(form.Params(), settings, *curves);
        ComputeExtraCurves(form.Params(), settings, limits, sweeper.Frequencies(), *curves);
        if (opt.headroom) cli::PrintHeadroom(opt, *curves, sweeper.Frequencies(), form.Params().InputLevel, std::cout);
        if (!opt.csv_path.empty() && !WriteCsv(opt.csv_path, *curves, settings)) return 1;
        StepFamily family;
        if (opt.step_active && (!opt.exports.empty() || picture)) {
            std::string error;
            TaskRunner runner(opt.tolerance.threads);
            if (!ComputeStepFamily(opt.step, form.Params(), limits, settings, runner, family, error)) {
                std::cerr << "korvanel-cli: " << error << '\n';
                return 2;
            }
        }
        ToleranceResult spread;
        if (opt.tolerance.active) {
            // The exports then hold the spread over the sampled designs, and the pictures show it.
            const int status = cli::RunToleranceCommand(opt, form.Params(), limits, std::cout, spread);
            if (status != 0) return status;
        } else if (!WriteExports(opt, *curves, settings, opt.step_active ? &family : nullptr)) {
            return 1;
        }
        std::unique_ptr<ReferenceCurves> reference;
        if (picture && reference_design) reference = SweepReference(*reference_design, settings, opt.reference_path);
        if (picture && !WritePictures(opt, *curves, settings, reference.get(), measurements, family.steps,
                                  opt.tolerance.active ? &spread : nullptr)) return 1;
    }
    if (const int status = cli::RunTime(opt.time, time_run, form.Params(), limits, std::cout, std::cerr); status != 0) {
        return status;
    }
    if (!drivers.Save(form.Params(), limits, std::cerr)) return 1;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    korvanel::cli::Options opt;
    std::string error;
    if (!korvanel::cli::ParseOptions(args, opt, error)) {
        std::cerr << "korvanel-cli: " << error << '\n';
        return 2;
    }
    if (opt.help) {
        std::cout << korvanel::cli::UsageText();
        return 0;
    }
    if (opt.version) {
        std::cout << "korvanel-cli " KORVANEL_VERSION "\n";
        return 0;
    }
    return Run(opt);
}

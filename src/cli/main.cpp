#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "complaint.h"
#include "cli_options.h"
#include "headroom_command.h"
#include "time_command.h"
#include "tolerance_command.h"
#include "core/files/base_name.h"
#include "core/files/csv_export.h"
#include "core/files/curve_export.h"
#include "core/files/output_batch.h"
#include "core/files/parameter_file.h"
#include "output_plan.h"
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
// set it up, staged for the PNG and SVG files asked for.
bool StagePictures(const korvanel::cli::Options& opt, korvanel::OutputBatch& outputs,
                   const korvanel::CurveStore& curves,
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
    for (const bool png : {true, false}) {
        const std::string& path = png ? opt.png_path : opt.svg_path;
        if (path.empty()) continue;
        std::string bytes, error;
        const bool encoded = png ? render::EncodePng(path, width, height, draw, bytes, error)
                                 : render::EncodeSvg(path, width, height, draw, bytes, error);
        FileError err;
        if (encoded && !outputs.Add(path, bytes, err)) error = err.UserText();
        if (!encoded || !error.empty()) {
            cli::Complain(std::cerr, error);
            return false;
        }
    }
    return true;
}

// The sweep's table: staged beside its target with the run's other files, or
// on standard output at once for "-".
bool StageCsv(const std::string& path, korvanel::OutputBatch& outputs, const korvanel::CurveStore& curves,
              const korvanel::SweepSettings& settings) {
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
    std::ostringstream text;
    WriteCurvesCsv(text, curves, settings.freq_low, settings.decade_count);
    FileError err;
    if (!outputs.Add(path, text.str(), err)) {
        cli::Complain(std::cerr, err.UserText());
        return false;
    }
    return true;
}

// The curves asked for by --export, named as the main window's title names
// the design: after its parameter file, or "Defaults".
bool StageExports(const korvanel::cli::Options& opt, korvanel::OutputBatch& outputs, const korvanel::CurveStore& curves,
                  const korvanel::SweepSettings& settings, const korvanel::StepFamily* family) {
    using namespace korvanel;
    if (family != nullptr) {
        // One column per step: a table, always .csv (checked with the options).
        for (const cli::CurveExportRequest& e : opt.exports) {
            FileError err;
            const std::string text = StepFamilyCsv(*family, e.curves, cli::ExportedExtras(e, curves));
            if (!outputs.Add(e.path, text, err)) {
                cli::Complain(std::cerr, err.UserText());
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
        const std::vector<ExtraCurve> extras = cli::ExportedExtras(e, curves);
        std::string error = ExportProblem(e.format, e.curves, extras, &curves);
        FileError err;
        if (error.empty() && !outputs.Add(e.path, FormatExport(e.format, source, e.curves, extras), err)) {
            error = err.UserText();
        }
        if (!error.empty()) {
            cli::Complain(std::cerr, error);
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

// The version, and the sweep kernel the program's sweeps take here, chosen
// as they choose it: on a sweep of the default design.
std::string VersionText() {
    using namespace korvanel;
    Design design;
    design.form.WriteDefaults(design.fields);
    design.form.UpdateCompensatorValues();
    SweepSettings settings;
    settings.use_compensator = settings.use_low_up = settings.use_zobel = true;
    auto curves = std::make_unique<CurveStore>();
    Sweeper sweeper;
    sweeper.Sweep(design.form.Params(), settings, *curves);
    return "korvanel-cli " KORVANEL_VERSION "\nsweep kernel: " + sweeper.Choice().Description() + "\n";
}

// The design of --reference: the defaults, then its file and its limits. Read before
// anything is written, so a file that cannot be read leaves no output.
bool OpenReference(const std::string& path, std::unique_ptr<Design>& out) {
    using namespace korvanel;
    auto design = std::make_unique<Design>();
    design->form.WriteDefaults(design->fields);
    FileError err;
    if (!OpenParameterFile(path, design->form, design->fields, design->limits, err)) {
        cli::Complain(std::cerr, err.UserText());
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
            cli::Complain(std::cerr, err.UserText());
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
        cli::Complain(std::cerr, error);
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
        cli::Complain(std::cerr, error);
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
            cli::Complain(std::cerr, err.UserText());
            return 1;
        }
        cli::TakeFileSwitches(file_switches, opt);
        std::string error;
        if (!cli::CheckSwitchedOptions(opt, error)) {
            cli::Complain(std::cerr, error);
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
        cli::Complain(std::cerr, problem);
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
    // Every output is staged beside its target as it is ready, and all take
    // their places together at the end: a run that fails anywhere leaves
    // every file as it was. A target that cannot be written is found now,
    // before the work that would fill it.
    OutputBatch outputs;
    if (!cli::CheckOutputTargets(opt, outputs, std::cerr)) return 1;
    // The design as its netlist takes it: checked before anything is written.
    const NetlistDesign netlist{form.Params(),
                                SettingsForRange(static_cast<std::size_t>(opt.range_index), opt.use_compensator,
                                                 opt.use_low_up, opt.use_zobel),
                                opt.param_path.empty() ? "Defaults" : DisplayText(BaseName(opt.param_path))};
    if (const std::string problem = cli::NetlistProblem(opt.netlist, netlist); !problem.empty()) {
        cli::Complain(std::cerr, problem);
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
    time_run.picture_header = netlist.design_name + ", " + TimeSignalCaption(opt.time.request);
    drivers.PrintList(std::cout, std::cerr);
    std::cout << fit_report << optimize_report;
    if (opt.derived) {
        for (const auto& d : DerivedFields()) {
            std::cout << d.name << '\t' << form.DerivedText(d.id) << '\t' << d.unit << '\n';
        }
    }
    if (!opt.write_param_path.empty() &&
        !outputs.Add(opt.write_param_path,
                     FormatParameterFile(FileValues(form.Params()), cli::SwitchesOf(opt), limits), err)) {
        cli::Complain(std::cerr, err.UserText());
        return 1;
    }
    if (!cli::StageNetlists(opt.netlist, netlist, outputs, std::cerr)) return 1;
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
        if (!opt.csv_path.empty() && !StageCsv(opt.csv_path, outputs, *curves, settings)) return 1;
        StepFamily family;
        if (opt.step_active && (!opt.exports.empty() || picture)) {
            std::string error;
            TaskRunner runner(opt.tolerance.threads);
            if (!ComputeStepFamily(opt.step, form.Params(), limits, settings, runner, family, error)) {
                cli::Complain(std::cerr, error);
                return 2;
            }
        }
        ToleranceResult spread;
        if (opt.tolerance.active) {
            // The exports then hold the spread over the sampled designs, and the pictures show it.
            const int status = cli::RunToleranceCommand(opt, form.Params(), limits, std::cout, outputs, spread);
            if (status != 0) return status;
        } else if (!StageExports(opt, outputs, *curves, settings, opt.step_active ? &family : nullptr)) {
            return 1;
        }
        std::unique_ptr<ReferenceCurves> reference;
        if (picture && reference_design) reference = SweepReference(*reference_design, settings, opt.reference_path);
        if (picture && !StagePictures(opt, outputs, *curves, settings, reference.get(), measurements, family.steps,
                                      opt.tolerance.active ? &spread : nullptr)) return 1;
    }
    // The time response's reports, and its rows staged with the other files.
    if (const int status = cli::RunTime(opt.time, time_run, form.Params(), limits, opt.white, outputs,
                                               std::cout, std::cerr);
        status != 0) {
        return status;
    }
    // The driver's save goes first: the library refuses a name another run
    // took meanwhile, and then no other file may change either.
    const ParameterSet& design = form.Params();
    // It also writes a library this run is the first to use: only a run
    // that succeeds starts one.
    int driver_status = 0;
    const auto save_driver = [&] {
        driver_status = drivers.Finish(design, limits, std::cerr);
        return driver_status == 0;
    };
    if (!outputs.Commit(save_driver, err)) {
        if (!err.message.empty()) cli::Complain(std::cerr, err.UserText());
        return driver_status != 0 ? driver_status : 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace korvanel;
    // Every sweeper reads the variable and goes on without a value it cannot
    // follow; the reason is said here, once.
    const KernelRequest kernel = KernelRequestOfEnvironment(
        [](const char* name) -> const char* { return std::getenv(name); }, ProcessorKernelSupport());
    if (!kernel.problem.empty()) std::cerr << "korvanel-cli: warning: " << kernel.problem << '\n';
    std::vector<std::string> args(argv + 1, argv + argc);
    korvanel::cli::Options opt;
    std::string error;
    if (!korvanel::cli::ParseOptions(args, opt, error)) {
        korvanel::cli::Complain(std::cerr, error);
        return 2;
    }
    if (opt.help) {
        std::cout << korvanel::cli::UsageText();
        return 0;
    }
    if (opt.version) {
        std::cout << VersionText();
        return 0;
    }
    return Run(opt);
}

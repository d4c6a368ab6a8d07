/*
 * Turns computed curves into the text of an export file and saves it. ExportProblem checks the
 * chosen curves against the format, FormatExport then lays out either a commented three-column
 * file for a single curve or a comma-separated table, and the finished text goes to SaveFileSafely
 * in one piece. The formatting functions check nothing themselves, so they may run only after
 * ExportProblem has answered with an empty string, as ExportCurves arranges. ExportFormatOf stands
 * apart: it reads a format off a path, while ExportCurves uses the format it is handed without
 * comparing it with the path.
 */
#include "core/files/curve_export.h"

#include <array>
#include <cstdint>

#include "core/files/safe_save.h"
#include "core/model/curve_quantity.h"
#include "core/model/frequency_grid.h"
#include "core/text/significant_text.h"

namespace korvanel {

namespace {

// Enough for every tool that reads these files back: single precision and more.
constexpr int kDigits = 9;

struct FormatInfo {
    ExportFormat format;
    std::string_view extension;  // lower case, without the dot
};
// Searched both ways, from format to extension and from extension to format. Entries must stay
// lower case, because ExportFormatOf folds only the path's letters.
constexpr std::array<FormatInfo, 3> kFormats{{
    {ExportFormat::Frd, "frd"},
    {ExportFormat::Zma, "zma"},
    {ExportFormat::Csv, "csv"},
}};

std::string_view ExtensionOf(ExportFormat format) {
    for (const FormatInfo& f : kFormats) {
        if (f.format == format) return f.extension;
    }
    // Reached only by a format that has no row in kFormats.
    return "";
}

// Independent of the locale, and bytes outside A-Z pass unchanged, so parts of UTF-8 letters are
// left alone.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The cast would turn a negative number into a huge one, so a single comparison covers both ends
// of the range.
bool IsKnownCurve(Curve c) { return static_cast<std::size_t>(c) < kCurveCount; }

// The word for what an amplitude in `unit` measures, for the comment line.
std::string_view MeasureOf(std::string_view unit) {
    // Compared with the exact spelling of the unit; one not listed here still gets a usable word
    // at the end.
    if (unit == "Ohm") return "impedance";
    if (unit == "dB") return "level";
    if (unit == "cm/s") return "velocity";
    if (unit == "mm") return "excursion";
    if (unit == "V") return "voltage";
    if (unit == "A") return "current";
    return "amplitude";
}

// A file name may hold line breaks; in a comment they would start a line the
// reading tool takes for data.
std::string OneLine(std::string_view text) {
    std::string line(text);
    for (char& c : line) {
        // Without the cast, a signed char would make UTF-8 bytes negative, hence below 0x20, and
        // accented letters would turn into spaces.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    }
    return line;
}

std::string RangeText(const SweepSettings& s) {
    // Each decade multiplies by ten: freq_low 10 with 3 decades gives "10-10000 Hz". The 64-bit
    // type leaves room where 32 bits would overflow, as with 1000000 and 4 decades.
    std::int64_t high = s.freq_low;
    for (std::int32_t d = 0; d < s.decade_count; ++d) high *= 10;
    return std::to_string(s.freq_low) + "-" + std::to_string(high) + " Hz";
}

const char* OnOff(bool on) { return on ? "on" : "off"; }

std::string Number(double v) { return FormatSignificant(v, kDigits, true); }

std::string Header(const ExportSource& source, std::string_view caption, std::string_view measure,
                   std::string_view unit, std::string_view phase) {
    const SweepSettings& s = source.settings;
    // KORVANEL_VERSION must be a macro for a string literal, since it is joined to its neighbours
    // at compile time. Every header line begins with *, which marks a comment in .frd and .zma
    // files.
    std::string text = "* Korvanel " KORVANEL_VERSION "\n";
    text += "* " + std::string(caption) + ": frequency in Hz, " + std::string(measure) + " in " + std::string(unit) +
            ", " + std::string(phase) + "\n";
    text += "* Design: " + OneLine(source.design_name) + "\n";
    text += "* Range: " + RangeText(s) + "\n";
    text += std::string("* Compensator ") + OnOff(s.use_compensator) + ", Low-Up " + OnOff(s.use_low_up) + ", Zobel " +
            OnOff(s.use_zobel) + "\n";
    return text;
}

std::string FormatSingle(const ExportSource& source, Curve c) {
    const CurveQuantity& q = QuantityOf(c);
    const SweepSettings& s = source.settings;
    std::string text = Header(source, q.caption, MeasureOf(q.unit), q.unit, "phase in degrees");
    const Samples& amp = source.curves->Amp(c);
    const Samples& phase = source.curves->Phase(c);
    for (std::size_t i = 0; i < kSweepPoints; ++i) {
        text += Number(SweepFrequency(s.freq_low, s.decade_count, static_cast<int>(i)));
        text += ' ';
        // Converted so that the number fits the unit named in the header; the phase goes out as
        // stored.
        text += Number(PhysicalAmplitude(c, amp[i]));
        text += ' ';
        text += Number(phase[i]);
        text += '\n';
    }
    return text;
}

std::string_view ExtraMeasure(ExtraCurve c) {
    switch (c) {
        case ExtraCurve::MaxSpl: return "highest level before the first limit";
        case ExtraCurve::MaxInput: return "highest input before the first limit";
        // Leaves the switch for the return below it, which also gives the function a value should
        // an enumerator be added without a case.
        case ExtraCurve::GroupDelay: break;
    }
    return "group delay";
}

// An extra curve has no phase; the column stays, as 0, for the tools that
// expect three.
std::string FormatSingleExtra(const ExportSource& source, ExtraCurve c) {
    const ExtraCurveInfo& info = Info(c);
    std::string text = Header(source, info.caption, ExtraMeasure(c), info.unit, "no phase (0)");
    const SweepSettings& s = source.settings;
    const Samples& amp = source.curves->extra.Amp(c);
    for (std::size_t i = 0; i < kSweepPoints; ++i) {
        text += Number(SweepFrequency(s.freq_low, s.decade_count, static_cast<int>(i)));
        text += ' ';
        // Extra curves skip PhysicalAmplitude: their samples are written directly under the unit
        // from Info.
        text += Number(amp[i]);
        text += " 0\n";
    }
    return text;
}

// A number at or above kLimitCount stands for no limit at that point; the test also keeps the cast
// to Limit within range.
std::string BindingName(std::uint8_t b) {
    return b < kLimitCount ? std::string(Info(static_cast<Limit>(b)).name) : std::string("none");
}

// Carries no comment lines, so the units go into the column headings. Curves come first, then
// extras, each in the caller's order; the heading loops and the row loops must stay in step or
// values end up under the wrong heading.
std::string FormatTable(const ExportSource& source, const std::vector<Curve>& curves,
                        const std::vector<ExtraCurve>& extras) {
    std::string text = "f_Hz";
    for (Curve c : curves) {
        std::string unit(QuantityOf(c).unit);
        for (char& ch : unit) {
            // "cm/s" becomes "cm_s" in the heading.
            if (ch == '/') ch = '_';
        }
        const std::string name(CurveName(c));
        text += "," + name + "_" + unit + "," + name + "_deg";
    }
    for (ExtraCurve c : extras) {
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a
        // chain of + here.
        text += ',';
        text += Info(c).name;
        text += '_';
        text += Info(c).unit;
        // MaxSpl takes two columns, the level and the name of the limit that binds there; the row
        // loop has the matching test.
        if (c == ExtraCurve::MaxSpl) {
            text += ',';
            text += Info(c).name;
            text += "_limit";
        }
    }
    text += '\n';
    const SweepSettings& s = source.settings;
    for (std::size_t i = 0; i < kSweepPoints; ++i) {
        text += Number(SweepFrequency(s.freq_low, s.decade_count, static_cast<int>(i)));
        for (Curve c : curves) {
            text += ',';
            text += Number(PhysicalAmplitude(c, source.curves->Amp(c)[i]));
            text += ',';
            text += Number(source.curves->Phase(c)[i]);
        }
        for (ExtraCurve c : extras) {
            text += ',';
            text += Number(source.curves->extra.Amp(c)[i]);
            if (c == ExtraCurve::MaxSpl) {
                text += ',';
                text += BindingName(source.curves->extra.binding[i]);
            }
        }
        text += '\n';
    }
    return text;
}

}  // namespace

// Leaves `out` alone when it returns false. "plots.v2/Bass.FRD" gives Frd, while "plots.frd/bass"
// gives nothing, because the folder part is cut off before the dot is looked for.
bool ExportFormatOf(std::string_view path, ExportFormat& out) {
    const std::size_t slash = path.rfind('/');
    const std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = base.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return false;  // ".frd" alone is a hidden file's name
    const std::string_view ext = base.substr(dot + 1);
    for (const FormatInfo& f : kFormats) {
        // Equal lengths keep the index below inside both strings, and also rule out the empty
        // extension of "bass.".
        if (ext.size() != f.extension.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < ext.size(); ++k) same = same && LowerAscii(ext[k]) == f.extension[k];
        if (same) {
            out = f.format;
            return true;
        }
    }
    return false;
}

// Answers with the first problem found, or "" when the export may go ahead. `store` may be null,
// which skips only the question whether an extra curve has been computed.
std::string ExportProblem(ExportFormat format, const std::vector<Curve>& curves,
                          const std::vector<ExtraCurve>& extras, const CurveStore* store) {
    const std::string ext(ExtensionOf(format));
    if (curves.empty() && extras.empty()) return "no curve chosen to export";
    for (std::size_t k = 0; k < extras.size(); ++k) {
        const std::string name(Info(extras[k]).name);
        // Looks back over the earlier entries only, so the second of a pair is the one reported.
        for (std::size_t j = 0; j < k; ++j) {
            if (extras[j] == extras[k]) return name + " is chosen more than once";
        }
        if (format == ExportFormat::Zma) return name + " is not an impedance; a .zma file holds an impedance curve";
        if (store != nullptr && !store->extra.Available(extras[k])) {
            return name + " needs a limit (one of " + LimitNameList() + "), and none is set";
        }
    }
    // Both kinds count together: one curve plus one extra for a .frd file is refused with "not 2".
    if (format != ExportFormat::Csv && curves.size() + extras.size() != 1) {
        return "a ." + ext + " file holds exactly one curve, not " + std::to_string(curves.size() + extras.size());
    }
    // Extras alone are settled by now, and front() further down needs at least one curve.
    if (curves.empty()) return "";
    for (std::size_t k = 0; k < curves.size(); ++k) {
        // Has to come before CurveName and QuantityOf are asked about the curve.
        if (!IsKnownCurve(curves[k])) return "unknown curve " + std::to_string(static_cast<int>(curves[k]));
        for (std::size_t j = 0; j < k; ++j) {
            if (curves[j] == curves[k]) return std::string(CurveName(curves[k])) + " is chosen more than once";
        }
    }
    if (format != ExportFormat::Csv && curves.size() != 1) {
        return "a ." + ext + " file holds exactly one curve, not " + std::to_string(curves.size());
    }
    // Looking at the first curve is enough: the test applies to .zma alone, which holds exactly
    // one by this point.
    const Curve c = curves.front();
    if (format == ExportFormat::Zma && !QuantityOf(c).impedance) {
        return std::string(CurveName(c)) + " (" + std::string(QuantityOf(c).caption) +
               ") is not an impedance; a .zma file holds an impedance curve";
    }
    return "";
}

// Outside Csv it relies on exactly one curve or extra being chosen; with both lists empty, front()
// would have nothing to return.
std::string FormatExport(ExportFormat format, const ExportSource& source, const std::vector<Curve>& curves,
                         const std::vector<ExtraCurve>& extras) {
    if (format == ExportFormat::Csv) return FormatTable(source, curves, extras);
    if (curves.empty()) return FormatSingleExtra(source, extras.front());
    return FormatSingle(source, curves.front());
}

bool ExportCurves(const std::string& path, ExportFormat format, const ExportSource& source,
                  const std::vector<Curve>& curves, std::string& error, const std::vector<ExtraCurve>& extras) {
    // Comes first because the check below reads the store when there is one, and the formatters
    // dereference it regardless.
    if (source.curves == nullptr) {
        error = "no curves computed yet";
        return false;
    }
    // Also clears any earlier text in `error` when the choice is valid, so it is empty after a
    // successful export.
    error = ExportProblem(format, curves, extras, source.curves);
    if (!error.empty()) return false;
    FileError err;
    if (!SaveFileSafely(path, FormatExport(format, source, curves, extras), err)) {
        error = err.UserText();
        return false;
    }
    return true;
}

}  // namespace korvanel

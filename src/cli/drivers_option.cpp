/*
 * Carries the driver options from their text to a run's fields, limits and library. The parsing
 * half fills DriverOptions, with ParseSheet turning --ts into a whole driver. DriverRun then needs
 * its calls in order: Prepare opens the library and confirms the names, TypeInto and PrintList
 * read from it, CheckSave judges the design's driver, and Finish stores it. Prepare and Finish
 * return an exit status: 0 for success, 1 when the library fails, 2 for a name that is missing or
 * taken.
 */
#include "drivers_option.h"

#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

#include "complaint.h"
#include "core/drivers/driver_file.h"
#include "core/drivers/thiele_small.h"
#include "core/files/file_error.h"
#include "core/form/dialogs/driver_rows.h"
#include "core/text/display_text.h"
#include "core/text/number_text.h"
#include "core/text/significant_text.h"

namespace korvanel::cli {

namespace {

constexpr int kListDigits = 5;

// The keys of --ts and how a value in its display unit becomes SI.
struct SheetKey {
    const char* key;
    double DataSheet::*member;
    UnitConversion conversion;
};
// Keys are in lower case because ParseSheet lowers the typed key before comparing. Borrowing a
// field's conversion makes a value here mean the same as one typed into that field.
const SheetKey kSheetKeys[] = {
    {"fs", &DataSheet::fs, {false, 1}},
    {"qms", &DataSheet::Qms, {false, 1}},
    {"qes", &DataSheet::Qes, {false, 1}},
    {"qts", &DataSheet::Qts, {false, 1}},
    {"vas", &DataSheet::Vas, Info(InputField::Vbx).conversion},  // L, as the box's volume
    {"re", &DataSheet::Re, Info(InputField::Re).conversion},
    {"le", &DataSheet::Le, Info(InputField::Le).conversion},
    {"sd", &DataSheet::Sd, Info(InputField::Sd).conversion},
    {"bl", &DataSheet::Bl, Info(InputField::Bl).conversion},
    {"xmax", &DataSheet::Xmax, {false, 1}},
    {"pe", &DataSheet::Pe, {false, 1}},
};
// A copy of the keys for the error message; a new row in kSheetKeys needs adding here too.
constexpr const char* kSheetKeyList = "fs, qms, qes, qts, vas, re, le, sd, bl, xmax, pe";

std::string Lower(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

// Reads the items one by one; out is written only when the whole list is good. In "fs=30,Qts=0.4"
// the first comma is at 5, giving "fs=30", and the next item starts at 6. A trailing comma leaves
// an empty item, which matches no key and is refused.
bool ParseSheet(const std::string& value, Driver& out, std::string& error) {
    DataSheet sheet;
    std::set<std::string> seen;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = value.find(',', start);
        const std::string item = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const std::size_t eq = item.find('=');
        // With no equals sign this is the whole item, so a bare "fs" would be found in the table;
        // the test of eq below still refuses it.
        const std::string key = Lower(item.substr(0, eq));
        const SheetKey* found = nullptr;
        for (const SheetKey& k : kSheetKeys) {
            if (key == k.key) found = &k;
        }
        if (eq == std::string::npos || found == nullptr) {
            error = "--ts expects KEY=VALUE items separated by commas, KEY one of " + std::string(kSheetKeyList) +
                    "; got '" + item + "'";
            return false;
        }
        // The set holds lowered keys, so "Qts=0.3,qts=0.4" counts as given twice.
        if (!seen.insert(key).second) {
            error = "--ts: " + key + " is given twice";
            return false;
        }
        double shown = 0;
        if (!ParseNumberToken(item.substr(eq + 1), true, shown) || !std::isfinite(shown)) {
            error = "--ts: " + key + "=" + item.substr(eq + 1) + " is not a number";
            return false;
        }
        sheet.*found->member = found->conversion.ToStored(shown);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    Driver d;
    // Keys not given keep the DataSheet's initial values, and DriverFromDataSheet decides whether
    // what is there will do. Its message lands in error and gets the option's name in front.
    if (!DriverFromDataSheet(sheet, d, error)) {
        error = "--ts: " + error;
        return false;
    }
    out = d;
    return true;
}

bool CheckName(const std::string& opt, const std::string& name, std::string& error) {
    if (name.empty()) {
        error = opt + " needs a driver name";
        return false;
    }
    if (name.size() > kMaxDriverNameBytes) {
        error = opt + ": the name is longer than " + std::to_string(kMaxDriverNameBytes) + " bytes";
        return false;
    }
    // An otherwise default driver carries the name through CheckDriverValues, so a name that check
    // refuses is already a usage error at the parse.
    Driver d;
    d.name = name;
    std::string reason;
    if (!CheckDriverValues(d, reason)) {
        error = opt + ": " + reason;
        return false;
    }
    return true;
}

// A cell of the tab-separated listing. The name and maker come from files
// that may be shared: their controls are shown escaped, so none reaches the
// terminal, and a tab or line break cannot break the columns.
std::string Cell(const std::string& text) { return DisplayText(text); }

std::string TakenMessage(const std::string& name) {
    return "--save-driver: a driver named \"" + name + "\" is already in the library (--replace replaces it)";
}

}  // namespace

bool IsDriverFlag(const std::string& arg) { return arg == "--list-drivers" || arg == "--replace"; }

// Every argument but --list-drivers sets replace, so IsDriverFlag has to be asked first.
void SetDriverFlag(const std::string& arg, DriverOptions& options) {
    (arg == "--list-drivers" ? options.list : options.replace) = true;
}

bool IsDriverOption(const std::string& arg) {
    return arg == "--drivers" || arg == "--driver" || arg == "--save-driver" || arg == "--ts";
}

bool ParseDriverOption(const std::string& arg, const std::string& value, DriverOptions& options, std::string& error) {
    if (arg == "--drivers") {
        if (value.empty()) {
            error = "--drivers needs a folder";
            return false;
        }
        options.folder = value;
        return true;
    }
    // A repeat overwrites the earlier name, so the last --driver or --save-driver counts.
    if (arg == "--driver" || arg == "--save-driver") {
        if (!CheckName(arg, value, error)) return false;
        (arg == "--driver" ? options.use : options.save) = value;
        (arg == "--driver" ? options.use_given : options.save_given) = true;
        return true;
    }
    if (arg == "--ts") {
        if (!ParseSheet(value, options.ts, error)) return false;
        options.ts_given = true;
        return true;
    }
    error = "unknown option '" + arg + "'";
    return false;
}

// Meant for after the last argument, so that --replace may stand before or after --save-driver.
bool CheckDriverOptions(const DriverOptions& options, std::string& error) {
    if (options.replace && !options.save_given) {
        error = "--replace goes with --save-driver";
        return false;
    }
    return true;
}

DriverRun::DriverRun(const DriverOptions& options) : options_(options) {}

// Must have returned 0 before the other steps of the run. When the library is not needed library_
// stays null, which Finish takes as nothing to do.
int DriverRun::Prepare(std::ostream& err) {
    if (!options_.NeedsLibrary()) return 0;
    // An empty folder means --drivers was not given, as ParseDriverOption refuses an empty one;
    // DriverLibraryFolder then picks it with the help of the environment.
    const std::string folder = options_.folder.empty()
                                   ? DriverLibraryFolder([](const char* name) -> const char* { return std::getenv(name); })
                                   : options_.folder;
    library_ = std::make_unique<DriverLibrary>(folder);
    FileError ferr;
    // Only read: a new library is written at the end of a run that succeeds.
    if (!library_->Open(ferr)) {
        Complain(err, "the driver library: " + ferr.UserText());
        return 1;
    }
    if (options_.use_given && library_->Find(options_.use) == nullptr) {
        Complain(err, "--driver: no driver named \"" + options_.use + "\" in " + library_->Folder());
        return 2;
    }
    // Looking now spares a run whose result could not be stored; Finish still handles a name taken
    // in the meantime.
    if (options_.save_given && !options_.replace && library_->Find(options_.save) != nullptr) {
        Complain(err, TakenMessage(options_.save));
        return 2;
    }
    return 0;
}

// Both drivers are typed when both are given, --ts last, so its fields and limits are the ones
// that stay. The name looked up here must be one that Prepare has already found.
void DriverRun::TypeInto(ParameterForm& form, InputFieldsView& fields, Limits& limits) const {
    std::vector<Driver> typed;
    if (options_.use_given) typed.push_back(library_->Find(options_.use)->driver);
    if (options_.ts_given) typed.push_back(options_.ts);
    for (const Driver& d : typed) {
        TypeDriver(d, form, fields);
        // A new driver's unknown limit is no longer the old driver's.
        limits[Limit::Xmax] = d.Xmax;
        limits[Limit::Pe] = d.Pe;
    }
}

void DriverRun::PrintList(std::ostream& out, std::ostream& err) const {
    if (!options_.list) return;
    out << "name\tmaker\tfs (Hz)\tQts\tVas (dm3)\tRe (Ohm)\tSd (cm2)\tXmax (mm)\n";
    // Vas and Sd are shown through the input fields' conversions, so the units in the header above
    // must be those of the Vbx and Sd fields.
    const UnitConversion& volume = Info(InputField::Vbx).conversion;
    const UnitConversion& area = Info(InputField::Sd).conversion;
    for (const LibraryEntry& e : library_->Drivers()) {
        const Driver& d = e.driver;
        const ThieleSmall ts = ThieleSmallOf(d);
        // The cells must keep the order of the header. An Xmax of 0 or less leaves the last cell
        // empty instead of showing a zero, and the row still has its eight columns.
        out << Cell(d.name) << '\t' << Cell(d.maker) << '\t' << FormatSignificant(ts.fs, kListDigits) << '\t'
            << FormatSignificant(ts.Qts, kListDigits) << '\t' << FormatSignificant(volume.ToShown(ts.Vas), kListDigits)
            << '\t' << FormatSignificant(d.Re, kListDigits) << '\t'
            << FormatSignificant(area.ToShown(d.Sd), kListDigits) << '\t'
            << (d.Xmax > 0 ? FormatSignificant(d.Xmax, kListDigits) : "") << '\n';
    }
    for (const BrokenEntry& b : library_->Broken()) {
        FileError e;
        // A line number above 0 points into the file; otherwise the message carries only the path
        // and the reason.
        if (b.line > 0) {
            e = InvalidInput(b.path, b.line, b.reason);
        } else {
            e.message = b.reason;
            e.path = b.path;
        }
        Complain(err, "not a driver: " + e.UserText());
    }
}

bool DriverRun::CheckSave(const ParameterSet& design, const Limits& limits, std::ostream& err) const {
    if (!options_.save_given) return true;
    std::string reason;
    // CheckName has passed the new name at the parse, and Finish sets it later, so this test is
    // about the design's values.
    if (!CheckDriverValues(DriverOf(design, limits), reason)) {
        Complain(err, "--save-driver: the design's driver cannot be stored: " + reason);
        return false;
    }
    return true;
}

// The driver is stored first, and a failed store returns before WriteStart. Without --save-driver
// WriteStart still runs for a library that was opened.
int DriverRun::Finish(const ParameterSet& design, const Limits& limits, std::ostream& err) {
    if (!library_) return 0;
    if (options_.save_given) {
        Driver d = DriverOf(design, limits);
        d.name = options_.save;
        if (const LibraryEntry* old = library_->Find(d.name)) {
            // Replacing the values keeps what the user wrote about the driver.
            d.maker = old->driver.maker;
            d.note = old->driver.note;
        }
        std::string error;
        switch (library_->Store(d, options_.replace, error)) {
            case DriverLibrary::SaveStatus::Saved: break;
            case DriverLibrary::SaveStatus::NameTaken:
                // Another program saved the name since this run looked.
                Complain(err, TakenMessage(d.name));
                return 2;
            case DriverLibrary::SaveStatus::Failed:
                Complain(err, "--save-driver: " + error);
                return 1;
        }
    }
    FileError ferr;
    if (!library_->WriteStart(ferr)) {
        Complain(err, "the driver library: " + ferr.UserText());
        return 1;
    }
    return 0;
}

// The order matters: the texts go in first, then the exact values are set over them, and
// RecomputeAll comes last so that it works from the exact values.
void TypeDriver(const Driver& d, ParameterForm& form, InputFieldsView& fields) {
    for (const auto& [f, text] : DriverFieldTexts(d)) fields.WriteText(f, text);
    // A value no typed text divides down to exactly (one worked out from a
    // data sheet, say) is still the driver's own.
    ParameterSet& params = form.MutableParams();
    for (const InputField f : kDriverFields) params.Input(f) = DriverValue(d, f);
    // A Bl of exactly 0 becomes 1 before the recomputation, which therefore never starts from a
    // zero Bl.
    if (params.Bl == 0) params.Bl = 1;
    form.RecomputeAll();
}

// UsageText sets this between the step and tolerance parts, so it has to end with a line break and
// keep the common layout: options after 2 blanks, descriptions after 20.
std::string DriverUsageText() {
    return "  --drivers DIR     use the driver library in DIR instead of KORVANEL_DRIVERS,\n"
           "                    $XDG_DATA_HOME/korvanel/drivers or\n"
           "                    ~/.local/share/korvanel/drivers (one .json file per driver;\n"
           "                    a new library starts with the default design's driver,\n"
           "                    written only when the run succeeds)\n"
           "  --driver NAME     type the library driver NAME (Sd Bl Re Le Cms Mms Rms, exactly)\n"
           "                    into the fields, and its Xmax and Pe into the limits, after\n"
           "                    --param and before --limit, --ts and --set\n"
           "  --ts LIST         type a driver given by its Thiele-Small parameters, after\n"
           "                    --driver and before --set: comma-separated KEY=VALUE with\n"
           "                    fs (Hz), re (Ohm), le (mH), sd (cm2) and enough of qms, qes,\n"
           "                    qts, vas (L) and bl (N/A) to fix the rest (two of the Qs and\n"
           "                    vas; bl may stand in for vas or qes); xmax (mm) and pe (W)\n"
           "                    set those limits\n"
           "  --list-drivers    print the library, tab-separated under a header line: name,\n"
           "                    maker, fs, Qts, Vas, Re, Sd, Xmax; files that are not drivers\n"
           "                    are named on standard error with the line and the reason\n"
           "  --save-driver NAME\n"
           "                    store the resulting design's driver with its Xmax and Pe\n"
           "                    limits in the library as NAME, with the other outputs and\n"
           "                    first among them: when it fails no other file changes; a\n"
           "                    name already there is refused unless --replace (exit status\n"
           "                    2, also when another program saved that name first: of\n"
           "                    several runs saving one new name at once exactly one wins)\n"
           "  --replace         let --save-driver replace a driver of that name\n";
}

}  // namespace korvanel::cli

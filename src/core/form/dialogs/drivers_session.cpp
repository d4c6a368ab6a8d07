/*
 * Keeps a search, a selected name and the matching rows over a driver library, and carries drivers
 * between the library, the design and files. The selection is held by name and looked up on each
 * use. Saves under a new name go through SaveDriverAs, which asks before replacing. After a change
 * the rows are rebuilt, by Refresh from the library in memory or by Reload after reading it again.
 */
#include "core/form/dialogs/drivers_session.h"

#include <algorithm>
#include <string_view>

#include "core/drivers/driver_file.h"
#include "core/files/base_name.h"
#include "core/files/parameter_file.h"
#include "core/files/safe_save.h"
#include "core/form/common/typed_number.h"
#include "core/text/display_text.h"

namespace korvanel {

namespace {

constexpr const char* kNoneSelected = "Select a driver in the list first.";

// "woofer" for ".../woofer.param".
std::string NameOfFile(const std::string& path) {
    // Only the last extension goes: "a.b.param" gives "a.b". A name whose only dot comes first,
    // such as ".param", is kept whole.
    std::string name = BaseName(path);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

// The file's values come in line order, and FileLineOrder tells which input each one belongs to.
// The name is left to the caller.
Driver DriverOfParameterFile(const ParameterFileContents& contents) {
    ParameterSet design;
    const auto& order = FileLineOrder();
    for (std::size_t i = 0; i < kFileValueCount; ++i) design.Input(order[i]) = contents.values[i];
    return DriverOf(design, contents.limits);
}

}  // namespace

// Keeps references, so the library and the design must outlive the session. EnsureStarted runs
// before the first load, so a library never used is read with its default driver in it.
DriversSession::DriversSession(DriverLibrary& library, DesignEditor& design) : library_(library), design_(design) {
    FileError err;
    if (!library_.EnsureStarted(err)) load_error_ = err.UserText();
    Reload();
}

void DriversSession::Reload() {
    FileError err;
    // The first error is kept, so a failed start is not overwritten by the load that follows it.
    if (!library_.Load(err) && load_error_.empty()) load_error_ = err.UserText();
    // The selected driver may be gone after reading the library again.
    if (library_.Find(selected_) == nullptr) selected_.clear();
    Refresh();
}

// Filters the library in memory without reading the folder. The selection is not touched, so a
// selected driver can be missing from the rows.
void DriversSession::Refresh() {
    rows_.clear();
    for (const LibraryEntry& e : library_.Drivers()) {
        if (MatchesSearch(e.driver, search_)) rows_.push_back(RowOf(e.driver));
    }
}

std::string DriversSession::BrokenText() const {
    const auto& broken = library_.Broken();
    if (broken.empty()) return "";
    std::string text = broken.size() == 1 ? "1 file is not a driver: "
                                          : std::to_string(broken.size()) + " files are not drivers: ";
    for (std::size_t i = 0; i < broken.size(); ++i) {
        const BrokenEntry& b = broken[i];
        if (i > 0) text += "; ";
        text += DisplayText(BaseName(b.path)) + " (";
        if (b.line > 0) text += "line " + std::to_string(b.line) + ": ";
        text += DisplayText(b.reason) + ")";
    }
    return text;
}

std::string DriversSession::PanelText() const {
    const Driver* d = Selected();
    if (d == nullptr) return "";
    std::string text = DisplayText(d->name);
    if (!d->maker.empty()) {
        text += '\n';
        text += DisplayText(d->maker);
    }
    text += "\n\n";
    for (const PanelLine& line : Panel()) {
        text += line.name;
        text += '\t';
        text += line.value;
        text += ' ';
        text += line.unit;
        text += '\n';
    }
    if (d->note.empty()) return text;
    // A note may run over lines of its own; every other control is escaped.
    const std::string_view note = d->note;
    // `<=` lets a closing line break count: for "a\n" the passes start at 0 and 2, the second adds
    // an empty line, and start = 3 ends the loop.
    for (std::size_t start = 0; start <= note.size();) {
        const std::size_t end = std::min(note.find('\n', start), note.size());
        std::string_view line = note.substr(start, end - start);
        // Drops the CR of a CRLF break, which DisplayText would otherwise get as part of the line.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        text += '\n';
        text += DisplayText(line);
        start = end + 1;
    }
    return text;
}

void DriversSession::SetSearch(const std::string& search) {
    search_ = search;
    Refresh();
}

void DriversSession::Select(const std::string& name) { selected_ = library_.Find(name) ? name : ""; }

// Looked up on each call, so no pointer into the library is held while its entries change.
const Driver* DriversSession::Selected() const {
    const LibraryEntry* e = library_.Find(selected_);
    return e ? &e->driver : nullptr;
}

std::vector<PanelLine> DriversSession::Panel() const {
    const Driver* d = Selected();
    return d ? PanelOf(*d) : std::vector<PanelLine>{};
}

bool DriversSession::Use(std::string& error) {
    const Driver* d = Selected();
    if (d == nullptr) {
        error = kNoneSelected;
        return false;
    }
    // Starts from the design's own limits, so those other than Xmax and Pe pass through unchanged.
    Limits limits = design_.DesignLimits();
    limits[Limit::Xmax] = d->Xmax;
    limits[Limit::Pe] = d->Pe;
    // Copied because `d` points into the library, and the calls below run the design's
    // recalculation and redraw.
    const Driver driver = *d;
    // Setting limits recalculates, so equal ones are skipped.
    if (!(limits == design_.DesignLimits())) design_.SetLimits(limits);
    design_.TypeValuesAndRecalculate(DriverShownTexts(driver));
    return true;
}

bool DriversSession::SaveCurrentAs(const std::string& name, const ConfirmFn& confirm, std::string& error) {
    if (!SaveDriverAs(library_, DriverOf(design_.Design(), design_.DesignLimits()), name, confirm, error)) return false;
    selected_ = name;
    Refresh();
    return true;
}

DataSheetForm DriversSession::EditDataSheet() const {
    const Driver* d = Selected();
    return d ? DataSheetForm(*d) : DataSheetForm();
}

bool DriversSession::SaveDataSheet(const DataSheetForm& sheet, const ConfirmFn& confirm, std::string& error,
                                   std::optional<SheetField>& field) {
    Driver d;
    if (!sheet.Read(d, error, field)) return false;
    const std::string& old_name = sheet.EditedName();
    // Never true for a new sheet: its edited name is empty, and Read refuses an empty name.
    if (d.name == old_name) {
        // The driver being edited is replaced without asking.
        if (!library_.Save(d, true, error)) return false;
    } else {
        if (!SaveDriverAs(library_, d, d.name, confirm, error)) return false;
        // The old entry goes only after the new one is stored, so a failure between the two leaves
        // both rather than neither. A new sheet has no old name, and the old driver may already be
        // gone.
        if (!old_name.empty() && library_.Find(old_name) != nullptr && !library_.Delete(old_name, error)) {
            Reload();
            return false;
        }
    }
    // Set before Reload, which keeps the selection only if the library has that name.
    selected_ = d.name;
    Reload();
    return true;
}

bool DriversSession::RenameSelected(const std::string& to, std::string& error) {
    if (Selected() == nullptr) {
        error = kNoneSelected;
        return false;
    }
    if (TrimBlanks(to).empty()) {
        error = "Type a name for the driver.";
        return false;
    }
    // The same name is a success without touching the library.
    if (to == selected_) return true;
    if (!library_.Rename(selected_, to, error)) return false;
    selected_ = to;
    Refresh();
    return true;
}

bool DriversSession::DeleteSelected(const ConfirmFn& confirm, std::string& error) {
    // Cleared so that an empty error after false means the user said no.
    error.clear();
    if (Selected() == nullptr) {
        error = kNoneSelected;
        return false;
    }
    if (!confirm("Delete the driver \"" + DisplayText(selected_) + "\" from the library?")) return false;
    if (!library_.Delete(selected_, error)) return false;
    selected_.clear();
    Refresh();
    return true;
}

bool DriversSession::Import(const std::string& path, const ConfirmFn& confirm, std::string& error) {
    FileError err;
    std::string text;
    if (!ReadDriverText(path, text, err)) {
        error = err.UserText();
        return false;
    }
    Driver d;
    int line = 0;
    std::string reason;
    if (!ParseDriverFile(text, d, line, reason)) {
        // Not a driver file: a design's parameter file gives its driver.
        ParameterFileContents contents;
        FileError param_err;
        const std::size_t first = text.find_first_not_of(" \t\r\n");
        // Text that opens with a brace is taken for a driver file with a mistake, so the user gets
        // the line and reason from ParseDriverFile. Other text is tried as a parameter file, and a
        // failure there reports that loader's error.
        const bool looks_like_json = first != std::string::npos && text[first] == '{';
        if (looks_like_json || !LoadParameterFile(path, contents, param_err)) {
            error = looks_like_json ? InvalidInput(path, line, reason).UserText() : param_err.UserText();
            return false;
        }
        // Replaces `d` whole, so nothing from the failed parse remains.
        d = DriverOfParameterFile(contents);
        d.name = NameOfFile(path);
    }
    if (!SaveDriverAs(library_, d, d.name, confirm, error)) return false;
    selected_ = d.name;
    Refresh();
    return true;
}

// Changes neither the library nor the selection, so the rows need no refresh.
bool DriversSession::ExportSelected(const std::string& path, std::string& error) {
    const Driver* d = Selected();
    if (d == nullptr) {
        error = kNoneSelected;
        return false;
    }
    FileError err;
    if (!SaveFileSafely(path, FormatDriverFile(*d), err)) {
        error = err.UserText();
        return false;
    }
    return true;
}

}  // namespace korvanel

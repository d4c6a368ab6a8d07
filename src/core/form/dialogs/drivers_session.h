#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/drivers/driver_library.h"
#include "core/form/dialogs/data_sheet_form.h"
#include "core/form/common/design_editor.h"
#include "core/form/dialogs/driver_rows.h"
#include "core/form/dialogs/driver_save.h"

// One visit to the "Drivers" dialog: the library's list as searched, the
// selected driver's panel, and the actions on the library and the design.
// Every action that can fail returns false with a one-line `error` and
// changes nothing; an empty `error` means the user declined a question.
namespace korvanel {

class DriversSession {
public:
    // Reads the library (writing the default driver into one never used).
    DriversSession(DriverLibrary& library, DesignEditor& design);

    // What went wrong reading the library folder; "" when nothing did.
    const std::string& LoadError() const { return load_error_; }
    // The files in the folder that are not drivers, with their reasons, as
    // one line under the list; "" when there are none.
    std::string BrokenText() const;

    // The drivers whose name or maker hold the search, by name.
    const std::vector<DriverRow>& Rows() const { return rows_; }
    void SetSearch(const std::string& search);

    // Selects the driver of that name ("" or an unknown name: none).
    void Select(const std::string& name);
    const Driver* Selected() const;
    // The selected driver's panel, empty without one.
    std::vector<PanelLine> Panel() const;
    // The panel as the dialog shows it: the name, the maker, the values one
    // per line (name, tab, value and unit) and the note, the file's texts
    // shown as DisplayText shows them (the note keeps its line breaks).
    std::string PanelText() const;

    // Types the selected driver's values into the fields and its Xmax and Pe
    // into the design's limits (the other limits stay), and recalculates.
    bool Use(std::string& error);
    // Stores the driver the fields hold, with the design's Xmax and Pe.
    bool SaveCurrentAs(const std::string& name, const ConfirmFn& confirm, std::string& error);

    // "New from Data Sheet..." and "Edit": the form to fill in, and saving it.
    // An edited driver saved under another name leaves its old name.
    DataSheetForm NewDataSheet() const { return DataSheetForm(); }
    DataSheetForm EditDataSheet() const;
    bool SaveDataSheet(const DataSheetForm& sheet, const ConfirmFn& confirm, std::string& error,
                       std::optional<SheetField>& field);

    bool RenameSelected(const std::string& to, std::string& error);
    bool DeleteSelected(const ConfirmFn& confirm, std::string& error);
    // A driver file, or a parameter file's seven driver values (and its
    // Xmax and Pe) named after the file.
    bool Import(const std::string& path, const ConfirmFn& confirm, std::string& error);
    // The selected driver as a driver file, through the safe save.
    bool ExportSelected(const std::string& path, std::string& error);

private:
    void Reload();
    void Refresh();

    DriverLibrary& library_;
    DesignEditor& design_;
    std::string load_error_;
    std::string search_;
    std::string selected_;
    std::vector<DriverRow> rows_;
};

}  // namespace korvanel

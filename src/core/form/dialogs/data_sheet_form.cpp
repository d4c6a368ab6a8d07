/*
 * Fills a form's texts from a stored driver and turns the texts back into a driver. Filling
 * divides each SI value by ToSi's factor and reading multiplies by it, so both directions share
 * one set of units. Read walks SheetFields, writes each number through SheetValue into a
 * DataSheet, hands that to DriverFromDataSheet and stops at the first failure.
 */
#include "core/form/dialogs/data_sheet_form.h"

#include <cmath>

#include "core/drivers/thiele_small.h"
#include "core/form/common/typed_number.h"

namespace korvanel {

namespace {

// What a field's typed number is multiplied by for the sheet's SI value.
double ToSi(SheetField f) {
    // Xmax has no case, so it stays in mm. An Sd typed as 200 gives 200 * 1e-4 = 0.02 m².
    switch (f) {
        case SheetField::Vas: return 1e-3;  // L
        case SheetField::Le: return 1e-3;   // mH
        case SheetField::Sd: return 1e-4;   // cm²
        default: return 1;
    }
}

// Points into `s`, so it lasts only as long as `s`. Null marks the text fields, which Read then
// skips.
double* SheetValue(DataSheet& s, SheetField f) {
    switch (f) {
        case SheetField::Fs: return &s.fs;
        case SheetField::Qms: return &s.Qms;
        case SheetField::Qes: return &s.Qes;
        case SheetField::Qts: return &s.Qts;
        case SheetField::Vas: return &s.Vas;
        case SheetField::Re: return &s.Re;
        case SheetField::Le: return &s.Le;
        case SheetField::Sd: return &s.Sd;
        case SheetField::Bl: return &s.Bl;
        case SheetField::Xmax: return &s.Xmax;
        case SheetField::Pe: return &s.Pe;
        default: return nullptr;
    }
}

}  // namespace

// Read checks in this order, so of several bad numbers the first one here is reported.
const std::array<SheetFieldInfo, kSheetFieldCount>& SheetFields() {
    static const std::array<SheetFieldInfo, kSheetFieldCount> kFields = {{
        {SheetField::Fs, "fs", "Hz"},     {SheetField::Qms, "Qms", ""},    {SheetField::Qes, "Qes", ""},
        {SheetField::Qts, "Qts", ""},     {SheetField::Vas, "Vas", "L"},   {SheetField::Re, "Re", "Ohm"},
        {SheetField::Le, "Le", "mH"},     {SheetField::Sd, "Sd", "cm\u00b2"}, {SheetField::Bl, "Bl", "N/A"},
        {SheetField::Xmax, "Xmax", "mm"}, {SheetField::Pe, "Pe", "W"},     {SheetField::Name, "Name", ""},
        {SheetField::Maker, "Maker", ""}, {SheetField::Note, "Note", ""},
    }};
    return kFields;
}

DataSheetForm::DataSheetForm(const Driver& d) : edited_(d.name) {
    const ThieleSmall ts = ThieleSmallOf(d);
    // Le of 0.0005 H is typed as 0.0005 / 1e-3 = 0.5 mH.
    const auto set = [this](SheetField f, double si) { SetText(f, FormatRoundTrip(si / ToSi(f))); };
    set(SheetField::Fs, ts.fs);
    set(SheetField::Qms, ts.Qms);
    set(SheetField::Qes, ts.Qes);
    set(SheetField::Vas, ts.Vas);
    set(SheetField::Re, d.Re);
    set(SheetField::Le, d.Le);
    set(SheetField::Sd, d.Sd);
    // A limit of 0 leaves its field empty, as Read would refuse a typed 0.
    if (d.Xmax > 0) set(SheetField::Xmax, d.Xmax);
    if (d.Pe > 0) set(SheetField::Pe, d.Pe);
    SetText(SheetField::Name, d.name);
    SetText(SheetField::Maker, d.maker);
    SetText(SheetField::Note, d.note);
}

bool DataSheetForm::Read(Driver& out, std::string& error, std::optional<SheetField>& field) const {
    field.reset();
    DataSheet sheet;
    for (const SheetFieldInfo& info : SheetFields()) {
        double* value = SheetValue(sheet, info.id);
        // A field of blanks counts as empty and leaves its DataSheet member as initialised.
        if (value == nullptr || TrimBlanks(Text(info.id)).empty()) continue;
        double typed = 0;
        if (!ReadPositive(Text(info.id), typed)) {
            error = std::string(info.label) + " must be a positive number (or empty: not given).";
            field = info.id;
            return false;
        }
        *value = typed * ToSi(info.id);
    }
    if (TrimBlanks(Text(SheetField::Name)).empty()) {
        error = "Type a name for the driver.";
        field = SheetField::Name;
        return false;
    }
    Driver d;
    d.name = Text(SheetField::Name);
    d.maker = Text(SheetField::Maker);
    d.note = Text(SheetField::Note);
    if (!DriverFromDataSheet(sheet, d, error)) {
        error = "The data sheet does not give a driver: " + error + ".";
        return false;
    }
    // Written only after every check, so a failed read leaves the caller's driver as it was.
    out = d;
    return true;
}

}  // namespace korvanel

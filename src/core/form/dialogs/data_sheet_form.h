#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/drivers/driver.h"

// What the data-sheet dialog does: a driver typed in as data sheets give it,
// each value in the unit beside its field, an empty field for a value the
// sheet does not give. DriverFromDataSheet works out the element values.
namespace korvanel {

enum class SheetField { Fs, Qms, Qes, Qts, Vas, Re, Le, Sd, Bl, Xmax, Pe, Name, Maker, Note };
inline constexpr std::size_t kSheetFieldCount = 14;

struct SheetFieldInfo {
    SheetField id;
    std::string_view label;  // "Vas", also the field's accessible name
    std::string_view unit;   // "L"; empty for none
};
const std::array<SheetFieldInfo, kSheetFieldCount>& SheetFields();

class DataSheetForm {
public:
    // Every field empty: a new driver.
    DataSheetForm() = default;
    // A driver to edit: fs, Qms, Qes and Vas with Re, Le and Sd fix it, so
    // Qts and Bl stay empty (typing one of them means leaving out another);
    // its limits, name, maker and note.
    explicit DataSheetForm(const Driver& d);

    const std::string& Text(SheetField f) const { return texts_[static_cast<std::size_t>(f)]; }
    void SetText(SheetField f, std::string text) { texts_[static_cast<std::size_t>(f)] = std::move(text); }
    // The name of the driver being edited; "" for a new one.
    const std::string& EditedName() const { return edited_; }

    // The driver the fields give. False with `error`: for a field that is
    // not a number (or an empty name) `field` names it; for a sheet that
    // does not fix a driver `field` is empty and `error` says why.
    bool Read(Driver& out, std::string& error, std::optional<SheetField>& field) const;

private:
    std::array<std::string, kSheetFieldCount> texts_;
    std::string edited_;
};

}  // namespace korvanel

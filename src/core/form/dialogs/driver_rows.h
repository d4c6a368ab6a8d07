#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/drivers/driver.h"

// How the driver library's list and panel show a driver, and the texts that
// type its values into the main window's fields.
namespace korvanel {

enum class DriverColumn { Name, Maker, Fs, Qts, Vas, Re, Sd, Xmax };
inline constexpr std::size_t kDriverColumnCount = 8;

struct DriverColumnInfo {
    DriverColumn id;
    std::string_view title;  // "fs Hz"
    bool numeric;            // sorted by its number, not its text
};
const std::array<DriverColumnInfo, kDriverColumnCount>& DriverColumns();

struct DriverRow {
    std::string name;  // the library's key, as typed
    std::array<std::string, kDriverColumnCount> text;
    // The numeric columns' sort keys (0 for a value not known); 0 for the others.
    std::array<double, kDriverColumnCount> key{};
};
DriverRow RowOf(const Driver& d);

// Whether `search` (blanks around it ignored, any case) is part of the
// driver's name or maker; an empty search matches every driver.
bool MatchesSearch(const Driver& d, std::string_view search);

// The panel: T/S parameters, element values in the fields' display units,
// the limits; a value not known shows "-".
struct PanelLine {
    std::string name, value, unit;
    bool operator==(const PanelLine&) const = default;
};
std::vector<PanelLine> PanelOf(const Driver& d);

// The text for field f that its change handler reads back as exactly `value`
// (SI): the unit conversion of the shortest round-trip text does not always
// land on the same double, so a neighbour of the shown value is taken where
// it does. Every value a field has stored has such a text; a value computed
// elsewhere that no typed number divides down to gets the nearest one (a
// unit in the last place away).
std::string ExactFieldText(InputField f, double value);

// The driver's seven field texts in the order to type them: Bl first, as its
// change handler recomputes the derived elements from the stored Cms, Mms and
// Rms, which the later writes then replace.
std::vector<std::pair<InputField, std::string>> DriverFieldTexts(const Driver& d);

// The same seven texts as the Drivers dialog's "Use" types them: each value
// in its field's display unit as the field shows it whole (FormatFieldValue,
// six digits), so a driver worked out from a data sheet reads "10.8487" and
// not "10.8487055"; the design then computes with what its fields show.
std::vector<std::pair<InputField, std::string>> DriverShownTexts(const Driver& d);

}  // namespace korvanel

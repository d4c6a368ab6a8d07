#include "core/form/dialogs/driver_save.h"

#include "core/form/common/typed_number.h"
#include "core/text/display_text.h"

namespace korvanel {

bool SaveDriverAs(DriverLibrary& library, Driver d, const std::string& name, const ConfirmFn& confirm,
                  std::string& error) {
    error.clear();
    if (TrimBlanks(name).empty()) {
        error = "Type a name for the driver.";
        return false;
    }
    d.name = name;
    const bool taken = library.Find(name) != nullptr;
    if (taken && !confirm("A driver named \"" + DisplayText(name) + "\" is in the library. Replace it?")) return false;
    return library.Save(d, taken, error);
}

}  // namespace korvanel

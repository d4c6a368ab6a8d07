/*
 * Stores a driver under a typed name, asking before it replaces one, and asks again if the store
 * finds the name taken after all.
 */
#include "core/form/dialogs/driver_save.h"

#include "core/form/common/typed_number.h"
#include "core/text/display_text.h"

namespace korvanel {

bool SaveDriverAs(DriverLibrary& library, Driver d, const std::string& name, const ConfirmFn& confirm,
                  std::string& error) {
    // Cleared first, so that declining leaves it empty.
    error.clear();
    if (TrimBlanks(name).empty()) {
        error = "Type a name for the driver.";
        return false;
    }
    d.name = name;
    const std::string question = "A driver named \"" + DisplayText(name) + "\" is in the library. Replace it?";
    const bool taken = library.Find(name) != nullptr;
    if (taken && !confirm(question)) return false;
    // `taken` doubles as the permission to replace: it is true here only after a yes.
    const DriverLibrary::SaveStatus status = library.Store(d, taken, error);
    if (status != DriverLibrary::SaveStatus::NameTaken) return status == DriverLibrary::SaveStatus::Saved;
    // Another program saved that name since the library was read.
    error.clear();
    if (!confirm(question)) return false;
    return library.Save(d, true, error);
}

}  // namespace korvanel

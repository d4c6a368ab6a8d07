#pragma once
#include <functional>
#include <string>

#include "core/drivers/driver_library.h"

// Storing a driver in the library under a name the user typed, as the
// drivers dialog and the fit dialog both do.
namespace korvanel {

// Asks the user a yes/no question; true for yes.
using ConfirmFn = std::function<bool(const std::string& question)>;

// Saves `d` under `name` (kept as typed; a blank name is refused). A name
// already in the library is replaced only when `confirm` says so. False with
// `error` when refused or the save failed; false with an empty `error` when
// the user declined, and nothing changed.
bool SaveDriverAs(DriverLibrary& library, Driver d, const std::string& name, const ConfirmFn& confirm,
                  std::string& error);

}  // namespace korvanel
